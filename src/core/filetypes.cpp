// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "filetypes.h"

#include <QCoreApplication>
#include <QFile>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {
// What the MIME database's patterns look at in a name beyond a plain "*.ext" suffix.
struct NamePatterns {
    QHash<QChar, QStringList> tailsByLastChar; // longer literal endings such as ".tar.gz", lower case
    QRegularExpression others;                   // whole names, prefixes, other wildcards
};
}

// The glob index of the shared MIME database ("weight:type:pattern[:flags]" lines) is
// read directly: asking the database for every type's patterns costs a quarter second.
static QStringList globPatterns(const QMimeDatabase& database)
{
    QStringList patterns;
    const QStringList indexes = QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
                                                          QStringLiteral("mime/globs2"));
    for (const QString& path : indexes) {
        QFile index(path);
        if (!index.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        while (!index.atEnd()) {
            const QString line = QString::fromUtf8(index.readLine()).trimmed();
            if (!line.startsWith('#'))
                patterns << line.section(':', 2, 2);
        }
    }
    if (indexes.isEmpty())
        for (const QMimeType& type : database.allMimeTypes())
            patterns += type.globPatterns();
    patterns.removeAll(QString());
    return patterns;
}

static NamePatterns namePatterns(const QMimeDatabase& database)
{
    static const QRegularExpression plainSuffix(QStringLiteral("^\\*\\.[^*?.]*$"));
    static const QRegularExpression literalTail(QStringLiteral("^\\*[^*?\\[]+$"));
    NamePatterns patterns;
    // Every alternative is anchored at both ends (an anchored start lets the pattern be
    // tried at the start of a name only); the first one matches nothing.
    QStringList alternatives{QStringLiteral("\\A(?!)")};
    for (const QString& pattern : globPatterns(database)) {
        if (plainSuffix.match(pattern).hasMatch())
            continue;
        if (literalTail.match(pattern).hasMatch()) {
            const QString tail = pattern.mid(1).toLower();
            patterns.tailsByLastChar[tail.back()] << tail;
        } else {
            alternatives << QStringLiteral("(?:") + QRegularExpression::wildcardToRegularExpression(pattern) + ')';
        }
    }
    patterns.others = QRegularExpression(alternatives.join('|'), QRegularExpression::CaseInsensitiveOption);
    patterns.others.optimize();
    return patterns;
}

// The type depends on the name only. Lookups are cached by the ending that decides them
// (the suffix, or a longer known ending such as ".svg.gz"), since a folder of many files
// would otherwise spend most of its listing time in the MIME database. Names that a
// whole-name or prefix pattern could match are looked up one by one.
QString getFileType(QString filename)
{
    static QMimeDatabase database;
    static const NamePatterns patterns = namePatterns(database);
    static QHash<QString, QString> typeByEnding;
    const auto lookUp = [](const QString& name) {
        return database.mimeTypeForFile(name, QMimeDatabase::MatchExtension).name().section('/', 0, 0);
    };
    const int dot = filename.lastIndexOf('.');
    // A dot file's leading dot starts no suffix.
    if (filename.isEmpty() || dot == 0 || patterns.others.match(filename).hasMatch())
        return lookUp(filename);
    int ending = dot > 0 ? filename.size() - dot : 0;
    for (const QString& tail : patterns.tailsByLastChar.value(filename.back().toLower()))
        if (tail.size() > ending && filename.endsWith(tail, Qt::CaseInsensitive))
            ending = tail.size();
    if (ending >= filename.size())
        return lookUp(filename);
    const QString key = filename.right(ending);
    auto known = typeByEnding.constFind(key);
    if (known != typeByEnding.constEnd())
        return known.value();
    const QString type = lookUp(filename);
    typeByEnding.insert(key, type);
    return type;
}

// The top-level MIME types a file name can have, in the window's translation context.
static const char* const fileTypeNames[] = {
    //: Kind of file in the Type column: programs and data of other kinds (PDF, archives…)
    QT_TRANSLATE_NOOP("MainWindow", "application"),
    //: Kind of file in the Type column
    QT_TRANSLATE_NOOP("MainWindow", "audio"),
    //: Kind of file in the Type column: chemical data
    QT_TRANSLATE_NOOP("MainWindow", "chemical"),
    //: Kind of file in the Type column: a font file
    QT_TRANSLATE_NOOP("MainWindow", "font"),
    //: Kind of file in the Type column
    QT_TRANSLATE_NOOP("MainWindow", "image"),
    //: Kind of file in the Type column: special file-system entries
    QT_TRANSLATE_NOOP("MainWindow", "inode"),
    //: Kind of file in the Type column: e-mail and news messages
    QT_TRANSLATE_NOOP("MainWindow", "message"),
    //: Kind of file in the Type column: 3D models
    QT_TRANSLATE_NOOP("MainWindow", "model"),
    //: Kind of file in the Type column: messages of several parts
    QT_TRANSLATE_NOOP("MainWindow", "multipart"),
    //: Kind of file in the Type column
    QT_TRANSLATE_NOOP("MainWindow", "text"),
    //: Kind of file in the Type column
    QT_TRANSLATE_NOOP("MainWindow", "video"),
};

QHash<QString, QString> fileTypeTexts()
{
    QHash<QString, QString> texts;
    for (const char* name : fileTypeNames)
        texts.insert(QLatin1String(name), QCoreApplication::translate("MainWindow", name));
    return texts;
}
