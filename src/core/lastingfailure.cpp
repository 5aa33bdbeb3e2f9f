// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lastingfailure.h"

#include "transferend.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

// What the daemon said of the module itself.
QString moduleRefusal(const TransferFacts& facts)
{
    const QString& words = facts.said.daemonWords;
    //: %1 is a module, %2 its server
    if (words == QLatin1String("module is read only"))
        return QCoreApplication::translate("QTranslator", "The module %1 on %2 does not take uploads (read only).")
            .arg(facts.module, facts.server);
    if (words == QLatin1String("module is write only"))
        return QCoreApplication::translate("QTranslator", "The module %1 on %2 does not give out files (write only).")
            .arg(facts.module, facts.server);
    if (words.startsWith(QLatin1String("Unknown module '")))
        return QCoreApplication::translate("QTranslator", "The server %1 has no module %2.").arg(facts.server, facts.module);
    return QString();
}

// rsync's line about one file: `[sender] link_stat "docs/a.txt" (in pub) failed: No such
// file or directory (2)`. A path named "(in module)" is on the daemon's side, one without on
// this computer's; the number is the system's error.
struct FileComplaint {
    QString operation;
    QString path;
    bool onServer = false;
    int error = 0;
};

bool readFileComplaint(const QString& words, FileComplaint* complaint)
{
    static const QRegularExpression shape(QStringLiteral(
        "\\A\\[(?:sender|receiver|Receiver|generator)\\] ([^\"]+) \"(.*)\"( \\(in [^)]*\\))?(?: failed)?: .* \\((\\d+)\\)\\z"));
    const QRegularExpressionMatch match = shape.match(words);
    if (!match.hasMatch())
        return false;
    complaint->operation = match.captured(1);
    complaint->path = match.captured(2);
    complaint->onServer = !match.captured(3).isEmpty();
    complaint->error = match.captured(4).toInt();
    return true;
}

// The daemon names a path of its module from the module's root, with or without a "/".
QString pathInModule(const QString& path)
{
    return path.startsWith('/') ? path.mid(1) : path;
}

QString fileFailure(const TransferFacts& facts, const FileComplaint& file)
{
    constexpr int noSuchFile = 2, permissionDenied = 13, noSpace = 28;
    if (file.error == noSpace && file.onServer)
        return QCoreApplication::translate("QTranslator", "The module %1 on %2 has no space left.")
            .arg(facts.module, facts.server);
    if (file.error == noSpace && !facts.saveFolder.isEmpty())
        return QCoreApplication::translate("QTranslator", "The save folder %1 has no space left.").arg(facts.saveFolder);
    if (file.error == noSuchFile && file.operation == QLatin1String("link_stat"))
        return file.onServer
            ? QCoreApplication::translate("QTranslator", "The server no longer has %1.").arg(pathInModule(file.path))
            : QCoreApplication::translate("QTranslator", "This computer no longer has %1.").arg(file.path);
    static const QStringList reading{QStringLiteral("send_files failed to open"), QStringLiteral("opendir")};
    if (file.error == permissionDenied && file.onServer && reading.contains(file.operation))
        return QCoreApplication::translate("QTranslator", "The server cannot read %1: permission denied.")
            .arg(pathInModule(file.path));
    return QString();
}

} // namespace

QString lastingFailureText(const TransferFacts& facts)
{
    // Of a folder that arrived in part, the files that did not are listed instead.
    if (facts.exitCode == 0 || facts.startFailed || facts.missing.count > 1)
        return QString();
    const QString refusal = moduleRefusal(facts);
    if (!refusal.isEmpty())
        return refusal;
    FileComplaint file;
    return readFileComplaint(facts.said.rsyncWords, &file) ? fileFailure(facts, file) : QString();
}
