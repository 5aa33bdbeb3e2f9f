// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tools.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QHostAddress>
#include <QHostInfo>
#include <QMessageLogger>
#include <QMimeDatabase>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <cstring>

QMap<int, QString> rsyncErrorStrings = {
    {0, QT_TRANSLATE_NOOP("QTranslator", "Success. The rsync command completed successfully without any errors.")},
    {1, QT_TRANSLATE_NOOP("QTranslator", "Syntax or usage error. There was a problem with the syntax of the rsync command or with the options specified.")},
    {2, QT_TRANSLATE_NOOP("QTranslator", "Protocol incompatibility. There was a problem with the protocol version or negotiation between the rsync client and server.")},
    {3, QT_TRANSLATE_NOOP("QTranslator", "Errors selecting input/output files, dirs. There was a problem with the source or destination file or directory specified in the rsync command.")},
    {4, QT_TRANSLATE_NOOP("QTranslator", "Requested action not supported: An attempt was made to use an unsupported action or option.")},
    {5, QT_TRANSLATE_NOOP("QTranslator", "Error starting client-server protocol.")},
    {6, QT_TRANSLATE_NOOP("QTranslator", "Daemon unable to append to log-file. The rsync daemon was unable to write to its log file.")},
    {10, QT_TRANSLATE_NOOP("QTranslator", "Error in socket I/O. There was an error with the socket input/output.")},
    {11, QT_TRANSLATE_NOOP("QTranslator", "Error in file I/O. There was an error reading or writing to a file.")},
    {12, QT_TRANSLATE_NOOP("QTranslator", "Error in rsync protocol data stream. There was an error in the rsync protocol data stream.")},
    {13, QT_TRANSLATE_NOOP("QTranslator", "Errors with program diagnostics. There was an error generating program diagnostics.")},
    {14, QT_TRANSLATE_NOOP("QTranslator", "Error in IPC code. There was an error in the inter-process communication (IPC) code.")},
    {20, QT_TRANSLATE_NOOP("QTranslator", "Received SIGUSR1 or SIGINT. The rsync process was interrupted by a signal.")},
    {21, QT_TRANSLATE_NOOP("QTranslator", "Some error returned by waitpid(). An error occurred while waiting for a child process to complete.")},
    {22, QT_TRANSLATE_NOOP("QTranslator", "Error allocating core memory buffers. There was an error allocating memory buffers.")},
    {23, QT_TRANSLATE_NOOP("QTranslator", "Partial transfer due to error. The rsync command completed with an error, but some files may have been transferred successfully.")},
    {24, QT_TRANSLATE_NOOP("QTranslator", "Partial transfer due to vanished source files. Some source files disappeared before they could be transferred.")},
};

QString rsyncErrorString(int exitCode)
{
    const QString text = rsyncErrorStrings.value(exitCode);
    return text.isEmpty() ? text : QCoreApplication::translate("QTranslator", text.toUtf8().constData());
}

QString traceHeader(const char* file, const char* function, int line)
{
    const char* base = std::strrchr(file, '/');
    return QString::fromUtf8(base ? base + 1 : file) + QStringLiteral("->") + QString::fromUtf8(function)
        + QStringLiteral(": ") + QString::number(line) + QStringLiteral(" -");
}

void info(QString debugHeader, QString message)
{
    // The "default" category, with no file, line or function: the header carries those.
    QMessageLogger(nullptr, 0, nullptr).info("%s %s", debugHeader.toUtf8().constData(), message.toUtf8().constData());
}

// What rsync and the daemon say is shown as it came, but on one line and not longer than this.
static constexpr int readableLength = 200;

static QString readableWords(std::string_view printed)
{
    QString words = decodePrinted(printed);
    for (QChar& c : words)
        if (c.category() == QChar::Other_Control)
            c = ' ';
    words = words.trimmed();
    if (words.size() > readableLength)
        words = words.left(readableLength - 1) + QChar(0x2026);
    return words;
}

static const QLatin1String optionRefusal("The server is configured to refuse ");

// rsync's words when the daemon refuses an option; the long name is "(null)" for -D.
static QString refusedPreservingOption(const QString& words)
{
    static const QRegularExpression refusal(QStringLiteral("\\A") + optionRefusal
                                            + QStringLiteral("--(\\S+) \\(-(\\S)\\)\\z"));
    // The options of -aX that keep a file's properties: without them the files still arrive.
    static const QStringList preserving{QStringLiteral("xattrs"), QStringLiteral("perms"),
                                        QStringLiteral("times"),  QStringLiteral("group"),
                                        QStringLiteral("owner"),  QStringLiteral("links"),
                                        QStringLiteral("devices"), QStringLiteral("specials"),
                                        QStringLiteral("D")};
    const QRegularExpressionMatch match = refusal.match(words);
    if (!match.hasMatch())
        return QString();
    const QString name = match.captured(1) == QLatin1String("(null)") ? match.captured(2) : match.captured(1);
    return preserving.contains(name) ? name : QString();
}

void readComplaintLine(std::string_view line, RsyncComplaint* complaint)
{
    static constexpr std::string_view daemonMark = "@ERROR: ";
    static constexpr std::string_view loginRefusal = "auth failed on module ";
    static constexpr std::string_view rsyncMarks[] = {"rsync: ", "rsync error: "};
    // rsync's password prompt has no line end of its own.
    static constexpr std::string_view prompt = "Password: ";
    if (line.substr(0, prompt.size()) == prompt)
        line.remove_prefix(prompt.size());
    if (line.substr(0, daemonMark.size()) == daemonMark) {
        complaint->loginRefused = complaint->loginRefused
            || line.substr(daemonMark.size(), loginRefusal.size()) == loginRefusal;
        if (complaint->daemonWords.isEmpty())
            complaint->daemonWords = readableWords(line.substr(daemonMark.size()));
        return;
    }
    // A module's refusal of a direction ("module is read only", "module is write only")
    // comes without the "@".
    static constexpr std::string_view moduleMark = "ERROR: ";
    static constexpr std::string_view moduleRefusal = "module is ";
    if (line.substr(0, moduleMark.size()) == moduleMark
        && line.substr(moduleMark.size(), moduleRefusal.size()) == moduleRefusal) {
        if (complaint->daemonWords.isEmpty())
            complaint->daemonWords = readableWords(line.substr(moduleMark.size()));
        complaint->writeOnly = complaint->writeOnly || line.substr(moduleMark.size(), 20) == "module is write only";
        return;
    }
    for (const std::string_view mark : rsyncMarks) {
        if (line.substr(0, mark.size()) != mark)
            continue;
        const QString words = readableWords(line.substr(mark.size()));
        if (complaint->rsyncWords.isEmpty())
            complaint->rsyncWords = words;
        complaint->optionRefused = complaint->optionRefused || words.startsWith(optionRefusal);
        if (complaint->refusedOption.isEmpty())
            complaint->refusedOption = refusedPreservingOption(words);
        return;
    }
}

RsyncComplaint rsyncComplaint(const QByteArray& output)
{
    RsyncComplaint complaint;
    forEachLine(output, [&](std::string_view line) { readComplaintLine(line, &complaint); });
    return complaint;
}

QString complaintLine(const RsyncComplaint& complaint)
{
    if (!complaint.daemonWords.isEmpty())
        return QCoreApplication::translate("QTranslator", "The server said: %1").arg(complaint.daemonWords);
    if (!complaint.rsyncWords.isEmpty())
        return QCoreApplication::translate("QTranslator", "rsync said: %1").arg(complaint.rsyncWords);
    return QString();
}

QString withComplaint(const QString& text, const RsyncComplaint& complaint)
{
    const QString words = complaintLine(complaint);
    return words.isEmpty() ? text : text + '\n' + words;
}

static bool isNumberInBase(const QString& text, int base, uint maximum)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        const bool digit = base == 16 ? QStringLiteral("0123456789abcdefABCDEF").contains(c) : c.isDigit() && c.unicode() < 128;
        if (!digit)
            return false;
    }
    bool ok = false;
    const uint value = text.toUInt(&ok, base);
    return ok && value <= maximum;
}

int whatIpVersion(QString server)
{
    TRACE("ipVersion of server at " + server);
    if (server.contains(':')) {
        // Every standard form of an IPv6 address: shortened, with an embedded IPv4 part or a zone.
        const QHostAddress address(server);
        if (address.protocol() != QAbstractSocket::IPv6Protocol)
            return 0;
        TRACE("Address is Ip V6");
        return 6;
    }
    const QStringList bytes = server.split('.');
    if (bytes.size() != 4)
        return 0;
    for (const QString& byte : bytes)
        if (!isNumberInBase(byte, 10, 255))
            return 0;
    TRACE("Address is ip V4");
    return 4;
}

int systemResolverIpVersion(const QString& server)
{
    const QList<QHostAddress> addresses = QHostInfo::fromName(server.trimmed()).addresses();
    auto has = [&](QAbstractSocket::NetworkLayerProtocol protocol) {
        return std::any_of(addresses.begin(), addresses.end(),
                           [&](const QHostAddress& address) { return address.protocol() == protocol; });
    };
    return has(QAbstractSocket::IPv4Protocol) ? 4 : has(QAbstractSocket::IPv6Protocol) ? 6 : 0;
}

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

QString silentServerText()
{
    return QCoreApplication::translate("QTranslator", "The server did not answer within %1 s.").arg(rsyncSilenceSeconds);
}

QString rsyncFailureCause(const RsyncComplaint& said, const QString& server, uint port, const QString& saveFolder)
{
    const QString& words = said.rsyncWords;
    // rsync takes port 0 for the daemons' own, 873.
    if (words.contains(QLatin1String("Connection refused")))
        return QCoreApplication::translate("QTranslator", "Nothing listens on port %1 of %2.")
            .arg(port == 0 ? 873 : port)
            .arg(server);
    static const QRegularExpression unknownName(
        QStringLiteral("\\Agetaddrinfo: .*: (Name or service not known|No address associated with hostname)"));
    if (unknownName.match(words).hasMatch())
        return QCoreApplication::translate("QTranslator", "No server is known by the name %1.").arg(server);
    // The receiving side is this machine: what it cannot make or find there is the save folder.
    static const QRegularExpression localWrite(
        QStringLiteral("\\A\\[[Rr]eceiver\\] (mkdir \"|mkstemp \"|ERROR: cannot stat destination \")"));
    if (!saveFolder.isEmpty() && localWrite.match(words).hasMatch())
        return unwritableSaveFolderText(saveFolder);
    return QString();
}

QString unwritableSaveFolderText(const QString& saveFolder)
{
    return QCoreApplication::translate("QTranslator", "Brevoli cannot write into the save folder %1.").arg(saveFolder);
}

QString rsyncFailureText(int exitCode, const RsyncComplaint& said, const QString& server, uint port,
                         const QString& saveFolder)
{
    const QString cause = rsyncFailureCause(said, server, port, saveFolder);
    return cause.isEmpty() ? rsyncErrorString(exitCode) : cause;
}

// Whether the character locale a child takes from this environment (as the C library
// reads it: LC_ALL, else LC_CTYPE, else LANG) is a UTF-8 one.
static bool namesUtf8CharacterLocale(const QProcessEnvironment& environment)
{
    QString locale;
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"})
        if (locale.isEmpty())
            locale = environment.value(QString::fromLatin1(variable));
    static const QRegularExpression utf8(QStringLiteral("\\.utf-?8(@|$)"), QRegularExpression::CaseInsensitiveOption);
    return utf8.match(locale).hasMatch();
}

QProcessEnvironment rsyncEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (namesUtf8CharacterLocale(environment))
        return environment;
    // LC_ALL outranks LC_CTYPE: a set one is replaced, else only the character locale changes.
    const bool allSet = !environment.value(QStringLiteral("LC_ALL")).isEmpty();
    environment.insert(allSet ? QStringLiteral("LC_ALL") : QStringLiteral("LC_CTYPE"), QStringLiteral("C.UTF-8"));
    return environment;
}

void setRsyncPassword(QProcess* process, const QString& password)
{
    QProcessEnvironment environment = rsyncEnvironment();
    environment.insert(QStringLiteral("RSYNC_PASSWORD"), password);
    process->setProcessEnvironment(environment);
}

bool looksLikeOption(const QString& server)
{
    // dig also reads "+..." as a query option and "@..." as the name server to ask.
    const QString text = server.trimmed();
    return text.startsWith('-') || text.startsWith('+') || text.startsWith('@');
}

uint ipVersionFromDigAnswer(const QString& piece, QString* address)
{
    // One answer section per query (A, then AAAA), each complete once its query's ";; Query"
    // line has come. Aliases (CNAME) and other records are passed over to the first address.
    const QLatin1String marker(";; ANSWER SECTION:");
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (int at = piece.indexOf(marker); at >= 0; at = piece.indexOf(marker, at + marker.size())) {
        const int start = at + marker.size();
        const int queryPos = piece.indexOf(QLatin1String(";; Query"), start);
        if (queryPos < 0)
            return 0;
        const QStringList records = piece.mid(start, queryPos - start).split('\n', Qt::SkipEmptyParts);
        for (const QString& record : records) {
            const QStringList fields = record.split(blanks, Qt::SkipEmptyParts);
            if (fields.size() < 5)
                continue;
            const uint version = fields[3] == QLatin1String("A") ? 4 : fields[3] == QLatin1String("AAAA") ? 6 : 0;
            if (version == 0)
                continue;
            TRACE("ip Address is => " + fields[4]);
            if (address)
                *address = fields[4];
            return version;
        }
    }
    return 0;
}

QStringList digArguments(const QString& server)
{
    const QString name = server.trimmed();
    return {name, QStringLiteral("A"), name, QStringLiteral("AAAA")};
}

bool moduleRowFromLine(const QString& line, QString* row)
{
    const QStringList parts = line.split('\t');
    // The daemon pads names to 15 bytes before the tab; a motd line holding a tab has no such padding.
    if (parts.size() < 2 || parts[0].toUtf8().size() < 15)
        return false;
    // A blank inside a name belongs to it.
    const QString name = parts[0].trimmed();
    if (name.isEmpty())
        return false;
    *row = name + QStringLiteral("\n\t") + QString(parts[1]).remove('\n');
    return true;
}

QString moduleNameFromRow(const QString& row)
{
    return row.section('\n', 0, 0);
}

// "%" first, so that the escapes of the others stay as they are.
static const QList<QPair<QString, QString>> userNameEscapes{
    {QStringLiteral("%"), QStringLiteral("%25")}, {QStringLiteral("/"), QStringLiteral("%2F")},
    {QStringLiteral("\\"), QStringLiteral("%5C")}, {QStringLiteral("@"), QStringLiteral("%40")}};

QString userNameKey(QString user)
{
    for (const auto& escape : userNameEscapes)
        user.replace(escape.first, escape.second);
    return user;
}

QString userNameFromKey(QString key)
{
    for (auto escape = userNameEscapes.crbegin(); escape != userNameEscapes.crend(); ++escape)
        key.replace(escape->second, escape->first);
    return key;
}

QString decodePrinted(std::string_view printed)
{
    return QString::fromUtf8(printed.data(), int(printed.size()));
}

QString decodeEscapedName(std::string_view printed)
{
    if (printed.find('\\') == std::string_view::npos)
        return decodePrinted(printed);
    const auto isOctal = [](char c) { return c >= '0' && c <= '7'; };
    QByteArray name;
    name.reserve(int(printed.size()));
    for (size_t at = 0; at < printed.size(); ++at) {
        const std::string_view rest = printed.substr(at);
        if (rest.size() >= 5 && rest[0] == '\\' && rest[1] == '#' && rest[2] <= '3' && isOctal(rest[2])
            && isOctal(rest[3]) && isOctal(rest[4])) {
            name += char((rest[2] - '0') * 64 + (rest[3] - '0') * 8 + (rest[4] - '0'));
            at += 4;
        } else {
            name += rest[0];
        }
    }
    return decodePrinted(std::string_view(name.constData(), size_t(name.size())));
}

QString visibleText(QString text)
{
    // The symbols of the block "Control Pictures": U+2400 + code, and U+2421 for delete.
    for (QChar& c : text) {
        if (c.unicode() < 0x20)
            c = QChar(0x2400 + c.unicode());
        else if (c.unicode() == 0x7f)
            c = QChar(0x2421);
    }
    return text;
}

namespace {

// A cursor over the bytes of one listing line, for the fields of its fixed shape.
class LineCursor
{
public:
    explicit LineCursor(std::string_view line) : text(line), at(0) {}

    size_t position() const { return at; }
    std::string_view from(size_t start) const { return text.substr(start, at - start); }
    std::string_view rest() const { return text.substr(at); }

    // At least one blank (as \s reads them: space, tab, line feed, vertical tab, form feed, return).
    bool blanks()
    {
        const size_t start = at;
        while (at < text.size() && isBlank(text[at]))
            ++at;
        return at > start;
    }
    bool digits(int count)
    {
        for (int i = 0; i < count; ++i, ++at)
            if (at >= text.size() || !isDigit(text[at]))
                return false;
        return true;
    }
    bool character(char wanted)
    {
        if (at >= text.size() || text[at] != wanted)
            return false;
        ++at;
        return true;
    }
    bool oneOf(std::string_view allowed)
    {
        if (at >= text.size() || allowed.find(text[at]) == std::string_view::npos)
            return false;
        ++at;
        return true;
    }
    // 1 to 3 digits, then groups of "," and 3 digits.
    bool sizeGroups()
    {
        int count = 0;
        while (count < 3 && at < text.size() && isDigit(text[at]))
            ++at, ++count;
        if (count == 0)
            return false;
        while (at + 3 < text.size() && text[at] == ',' && isDigit(text[at + 1]) && isDigit(text[at + 2])
               && isDigit(text[at + 3]))
            at += 4;
        return true;
    }

private:
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

    std::string_view text;
    size_t at;
};

// The name runs to the end of the line, without the line end; it holds no line feed.
bool nameOfRest(std::string_view rest, std::string_view* name)
{
    size_t end = rest.size();
    while (end > 0 && (rest[end - 1] == '\r' || rest[end - 1] == '\n'))
        --end;
    // A name is one character at least, even a carriage return.
    end = std::max<size_t>(end, 1);
    if (rest.empty() || rest.substr(0, end).find('\n') != std::string_view::npos)
        return false;
    *name = rest.substr(0, end);
    return true;
}

} // namespace

// Read by hand, from the bytes as printed, rather than by a pattern on a decoded line:
// long listings have a hundred thousand lines.
// The shape: permissions, a size with "," groups, date, time, then the name as printed.
bool parseListingLine(std::string_view line, ListingEntry* entry)
{
    LineCursor cursor(line);
    cursor.blanks();
    const char kind = cursor.position() < line.size() ? line[cursor.position()] : '\0';
    if (!cursor.oneOf("-dlcbps"))
        return false;
    for (int i = 0; i < 9; ++i)
        if (!cursor.oneOf("-rwxsStT"))
            return false;
    if (!cursor.blanks())
        return false;
    const size_t sizeAt = cursor.position();
    if (!cursor.sizeGroups())
        return false;
    const std::string_view sizeField = cursor.from(sizeAt);
    if (!cursor.blanks())
        return false;
    const size_t dateAt = cursor.position();
    if (!cursor.digits(4) || !cursor.character('/') || !cursor.digits(2) || !cursor.character('/')
        || !cursor.digits(2))
        return false;
    const std::string_view date = cursor.from(dateAt);
    if (!cursor.blanks() || !cursor.digits(2) || !cursor.character(':') || !cursor.digits(2)
        || !cursor.character(':') || !cursor.digits(2) || !cursor.character(' '))
        return false;
    std::string_view printedName;
    if (!nameOfRest(cursor.rest(), &printedName))
        return false;
    if (kind == 'l') {
        const size_t arrow = printedName.find(" -> ");
        if (arrow > 0 && arrow != std::string_view::npos)
            printedName = printedName.substr(0, arrow);
    }
    const QString name = decodeEscapedName(printedName);
    if (name.contains('/') || name.contains(QChar(0)) || name == QLatin1String(".."))
        return false;
    entry->name = name;
    entry->sizeField = QString::fromLatin1(sizeField.data(), int(sizeField.size()));
    entry->date = QString::fromLatin1(date.data(), int(date.size()));
    entry->isDir = kind == 'd';
    return true;
}

QString displaySize(const QString& sizeField, const QStringList& unitText, const QLocale& locale)
{
    // Called once per listed row: built in one string, without splitting into groups.
    const int groups = sizeField.count(',') + 1;
    const QString& unit = unitText[qMin(groups, int(unitText.size())) - 1];
    QString text;
    text.reserve(sizeField.size() + unit.size() + 3);
    if (groups == 1) {
        text += sizeField;
    } else {
        // Beyond the largest unit, all leading groups stay in front of the decimal mark.
        const int leading = groups > unitText.size() ? groups - unitText.size() + 1 : 1;
        int at = 0;
        for (int separators = 0; separators < leading && at < sizeField.size(); ++at) {
            if (sizeField[at] == ',')
                ++separators;
            else
                text += sizeField[at];
        }
        text += locale.decimalPoint();
        // Two digits of the group after the decimal mark.
        for (int digits = 0; digits < 2 && at < sizeField.size() && sizeField[at] != ','; ++digits, ++at)
            text += sizeField[at];
    }
    text += ' ';
    text += unit;
    text += ' ';
    return text;
}

QString displayDate(const QString& rsyncDate, const QLocale& locale)
{
    // Read by hand: called once per listed row.
    const auto number = [&rsyncDate](int from, int digits) {
        int value = 0;
        for (int at = from; at < from + digits; ++at) {
            const QChar c = rsyncDate[at];
            if (c < '0' || c > '9')
                return -1;
            value = value * 10 + (c.unicode() - '0');
        }
        return value;
    };
    if (rsyncDate.size() != 10 || rsyncDate[4] != '/' || rsyncDate[7] != '/')
        return rsyncDate;
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    const QDate date(year, month, day);
    return year > 0 && month > 0 && day > 0 && date.isValid() ? locale.toString(date, QLocale::ShortFormat)
                                                              : rsyncDate;
}

QString byteSize(const QString& sizeField)
{
    return QString(sizeField).remove(',');
}

QString lastPathComponent(QString path)
{
    if (path.endsWith('/'))
        path.chop(1);
    return path.section('/', -1);
}

QString queueEntryText(const QString& path, const QString& server, const QString& service)
{
    return path + QStringLiteral(" => ") + server + '/' + service;
}

bool parseQueueEntry(const QString& text, QueueEntry* entry)
{
    const int slash = text.lastIndexOf('/');
    if (slash < 0)
        return false;
    const QString rest = text.left(slash);
    const int arrow = rest.lastIndexOf(QLatin1String(" => "));
    if (arrow < 0)
        return false;
    entry->service = text.mid(slash + 1);
    entry->server = rest.mid(arrow + 4);
    entry->path = rest.left(arrow);
    return true;
}

// The server as a row shows it, with its port when it is not 873.
static QString serverText(const QueueEntry& entry)
{
    if (entry.port == 873)
        return entry.server;
    // An IPv6 address is bracketed, so that its port stands apart.
    const QString host = entry.server.contains(':') ? '[' + entry.server + ']' : entry.server;
    return host + ':' + QString::number(entry.port);
}

QString daemonModule(const QueueEntry& entry)
{
    return daemonModule(entry.server, entry.port, entry.service);
}

QString daemonModule(const QString& server, uint port, const QString& service)
{
    return server + ':' + QString::number(port) + '/' + service;
}

QString uploadTargetText(const QueueEntry& entry)
{
    QString target = entry.path;
    if (!target.isEmpty() && !target.endsWith('/'))
        target += '/';
    return serverText(entry) + '/' + entry.service + '/' + target;
}

QString queueEntryText(const QueueEntry& entry)
{
    if (entry.direction == TransferDirection::Upload)
        //: A queue row: %1 is the local file or folder, %2 the server, module and folder it goes to
        return QCoreApplication::translate("MainWindow", "Upload %1 to %2").arg(entry.localSource, uploadTargetText(entry));
    return queueEntryText(entry.path, serverText(entry), entry.service);
}

bool operator==(const QueueEntry& one, const QueueEntry& other)
{
    return one.direction == other.direction && one.path == other.path && one.localSource == other.localSource
        && one.server == other.server && one.port == other.port && one.service == other.service;
}

int nextQueueEntry(const QVector<QueueEntry>& entries)
{
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].state == EntryState::Waiting)
            return i;
    return -1;
}

static const QString queueArray = QStringLiteral("Queue");
static const QString oldQueueGroup = QStringLiteral("Downloads");

static QString stateName(EntryState state)
{
    return state == EntryState::Paused ? QStringLiteral("paused")
        : state == EntryState::Failed  ? QStringLiteral("failed")
                                       : QStringLiteral("waiting");
}

static EntryState stateFromName(const QString& name)
{
    return name == QLatin1String("paused") ? EntryState::Paused
        : name == QLatin1String("failed")  ? EntryState::Failed
                                           : EntryState::Waiting;
}

static const QString queuePausedKey = QStringLiteral("QueuePaused");

void removeStoredQueue(QSettings& settings)
{
    settings.remove(queueArray);
    settings.remove(oldQueueGroup);
    settings.remove(queuePausedKey);
}

void writeQueuePaused(QSettings& settings, bool paused)
{
    if (paused)
        settings.setValue(queuePausedKey, true);
    else
        settings.remove(queuePausedKey);
}

bool readQueuePaused(QSettings& settings)
{
    return settings.value(queuePausedKey, false).toBool();
}

QVector<int> movedRows(int count, QVector<int> selected, QueueMove move, int firstMovable)
{
    QVector<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::sort(selected.begin(), selected.end());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    selected.erase(std::remove_if(selected.begin(), selected.end(),
                                  [&](int row) { return row < firstMovable || row >= count; }),
                   selected.end());
    if (selected.isEmpty())
        return order;
    const auto isSelected = [&](int row) { return std::binary_search(selected.begin(), selected.end(), row); };
    if (move == QueueMove::ToTop || move == QueueMove::ToBottom) {
        QVector<int> others;
        for (int row = firstMovable; row < count; ++row)
            if (!isSelected(row))
                others << row;
        const QVector<int> tail = move == QueueMove::ToTop ? selected + others : others + selected;
        std::copy(tail.begin(), tail.end(), order.begin() + firstMovable);
        return order;
    }
    // One place up (or down), each selected row past the unselected neighbour it has; a
    // block already at the edge stays.
    const bool up = move == QueueMove::Up;
    for (int step = 0; step < count - firstMovable; ++step) {
        const int at = up ? firstMovable + step : count - 1 - step;
        const int neighbour = up ? at - 1 : at + 1;
        if (neighbour < firstMovable || neighbour >= count)
            continue;
        if (isSelected(order[at]) && !isSelected(order[neighbour]))
            std::swap(order[at], order[neighbour]);
    }
    return order;
}

QueueLeft queueLeft(const QVector<QueueEntry>& entries, qint64 headDoneBytes)
{
    QueueLeft left;
    for (const QueueEntry& entry : entries) {
        // A failed entry is not fetched until it is retried.
        if (entry.state == EntryState::Failed)
            continue;
        const bool head = left.entries == 0;
        ++left.entries;
        if (entry.size < 0)
            ++left.unknownSizes;
        else
            left.bytes += entry.size - (head ? qBound<qint64>(0, headDoneBytes, entry.size) : 0);
    }
    return left;
}

double speedBytesPerSecond(const QString& speed)
{
    static const QStringList units{QStringLiteral("B/s"), QStringLiteral("kB/s"), QStringLiteral("MB/s"),
                                   QStringLiteral("GB/s"), QStringLiteral("TB/s")};
    for (int i = units.size() - 1; i >= 0; --i) {
        if (!speed.endsWith(units[i]))
            continue;
        bool number = false;
        const double value = speed.chopped(units[i].size()).toDouble(&number);
        return number && value > 0 ? value * std::pow(1024.0, i) : 0;
    }
    return 0;
}

void writeQueue(QSettings& settings, const QVector<QueueEntry>& entries)
{
    removeStoredQueue(settings);
    settings.beginWriteArray(queueArray, entries.size());
    for (int i = 0; i < entries.size(); ++i) {
        const QueueEntry& entry = entries[i];
        settings.setArrayIndex(i);
        settings.setValue(QStringLiteral("path"), entry.path);
        settings.setValue(QStringLiteral("server"), entry.server);
        settings.setValue(QStringLiteral("port"), entry.port);
        settings.setValue(QStringLiteral("module"), entry.service);
        settings.setValue(QStringLiteral("ipversion"), entry.ipversion);
        settings.setValue(QStringLiteral("user"), entry.user);
        settings.setValue(QStringLiteral("loginKnown"), entry.loginKnown);
        const bool upload = entry.direction == TransferDirection::Upload;
        settings.setValue(QStringLiteral("direction"), upload ? QStringLiteral("upload") : QStringLiteral("download"));
        if (upload)
            settings.setValue(QStringLiteral("local"), entry.localSource);
        settings.setValue(QStringLiteral("state"), stateName(entry.state));
        settings.setValue(QStringLiteral("size"), entry.size);
        settings.setValue(QStringLiteral("failure"), entry.failure);
    }
    settings.endArray();
}

// Whether a stored entry can be run: a download names its item, an upload its local
// source (its target may be the module's root); both name a server and module.
static bool readDirection(QSettings& settings, QueueEntry* entry)
{
    const QString direction = settings.value(QStringLiteral("direction")).toString();
    if (direction == QLatin1String("upload")) {
        entry->direction = TransferDirection::Upload;
        entry->localSource = settings.value(QStringLiteral("local")).toString();
        if (entry->localSource.isEmpty())
            return false;
    } else if (direction != QLatin1String("download") || entry->path.isEmpty()) {
        return false;
    }
    return !entry->server.isEmpty() && !entry->service.isEmpty();
}

// Entries without a path (or local source), server or module, or of another direction, are left out.
static QVector<QueueEntry> readQueueArray(QSettings& settings)
{
    QVector<QueueEntry> entries;
    const int size = settings.beginReadArray(queueArray);
    for (int i = 0; i < size; ++i) {
        settings.setArrayIndex(i);
        QueueEntry entry;
        entry.path = settings.value(QStringLiteral("path")).toString();
        entry.server = settings.value(QStringLiteral("server")).toString();
        entry.service = settings.value(QStringLiteral("module")).toString();
        const uint port = settings.value(QStringLiteral("port")).toUInt();
        entry.port = port <= 65535 ? port : 0;
        const int ipversion = settings.value(QStringLiteral("ipversion")).toInt();
        entry.ipversion = ipversion == 4 || ipversion == 6 ? ipversion : 0;
        entry.user = settings.value(QStringLiteral("user")).toString();
        entry.loginKnown = settings.value(QStringLiteral("loginKnown"), false).toBool();
        entry.state = stateFromName(settings.value(QStringLiteral("state")).toString());
        bool sizeRead = false;
        const qint64 size = settings.value(QStringLiteral("size")).toLongLong(&sizeRead);
        entry.size = sizeRead && size >= 0 ? size : -1;
        if (entry.state == EntryState::Failed)
            entry.failure = settings.value(QStringLiteral("failure")).toString();
        if (readDirection(settings, &entry))
            entries << entry;
    }
    settings.endArray();
    return entries;
}

// Rows that cannot be read (cut short, missing) are left out; the others keep their order.
static QVector<QueueEntry> readQueueTexts(QSettings& settings)
{
    QVector<QueueEntry> entries;
    settings.beginGroup(oldQueueGroup);
    const int rows = settings.value(QStringLiteral("rows")).toInt();
    for (int i = 0; i < rows; ++i) {
        QueueEntry entry;
        if (parseQueueEntry(settings.value(QString::number(i)).toString(), &entry)) {
            entry.port = 0;
            entry.loginKnown = false;
            entries << entry;
        }
    }
    settings.endGroup();
    return entries;
}

QVector<QueueEntry> readQueue(QSettings& settings)
{
    return settings.childGroups().contains(queueArray) ? readQueueArray(settings) : readQueueTexts(settings);
}

bool hasStoredQueue(QSettings& settings)
{
    return !readQueue(settings).isEmpty();
}

QString startFailureText()
{
    return QCoreApplication::translate("QTranslator", "rsync could not be started: it is missing or cannot be run.");
}

bool serverEndedTransfer(int exitCode, const RsyncComplaint& said)
{
    if (exitCode != 12 && exitCode != 20)
        return false;
    // "[sender]" or "[sender=3.x]": the daemon's side reported its own end.
    static const QRegularExpression sender(QStringLiteral("\\[sender[]=]"));
    return said.rsyncWords.contains(sender) || said.rsyncWords.startsWith(QLatin1String("connection unexpectedly closed"));
}

QString serverEndedText()
{
    return QCoreApplication::translate("QTranslator", "The server ended the transfer or the connection to it was lost.");
}

// An end that asks the user: why it failed, and whether the login was refused.
static TransferEnd failedEnd(const TransferFacts& facts, TransferEnd end)
{
    end.kind = facts.said.loginRefused ? TransferEnd::AskLogin : TransferEnd::Failed;
    if (facts.startFailed)
        end.reason = startFailureText();
    else if (serverEndedTransfer(facts.exitCode, facts.said))
        end.reason = serverEndedText();
    else
        end.reason = rsyncFailureText(facts.exitCode, facts.said, facts.server, facts.port, facts.saveFolder);
    // rsync's partial-transfer codes: some files refused or vanished.
    if (!facts.startFailed && (facts.exitCode == 23 || facts.exitCode == 24))
        end.missingFiles = missingFilesText(facts.missing);
    return end;
}

TransferEnd classifyTransferEnd(const TransferFacts& facts)
{
    TransferEnd end;
    // Quitting decides about the queue: nothing is done with the end.
    if (facts.stop == StopReason::Quit) {
        end.kind = TransferEnd::Left;
        return end;
    }
    // A pause keeps the entry at the head, its partial file with it.
    if (facts.stop == StopReason::Pause) {
        end.kind = TransferEnd::Paused;
        return end;
    }
    const bool stopped = facts.stop == StopReason::User;
    const QString& option = facts.said.refusedOption;
    if (facts.exitCode != 0 && !stopped && !option.isEmpty() && !facts.refusedBefore.contains(option)) {
        end.kind = TransferEnd::RunAgainWithoutOption;
        return end;
    }
    const bool failed = facts.exitCode != 0 || facts.startFailed;
    end.crashed = facts.crashed;
    // rsync's code 20: it received SIGINT or SIGUSR1, as a stop sends it, unless the
    // signal reached the daemon's side.
    if (stopped || (facts.exitCode == 20 && !serverEndedTransfer(facts.exitCode, facts.said)))
        end.notice = TransferEnd::StoppedByUser;
    else if (failed || facts.crashed)
        end.notice = TransferEnd::FailedNotice;
    if (stopped)
        end.kind = TransferEnd::Stopped;
    else if (failed && facts.exitCode == 20 && facts.quitting)
        end.kind = TransferEnd::Left;
    else if (failed)
        return failedEnd(facts, end);
    else
        end.kind = facts.crashed ? TransferEnd::Broken : TransferEnd::Done;
    return end;
}

QString progressBarText(const QString& fileName, const QString& speed)
{
    //: Percentage on the progress bar: %p is replaced by the number
    return fileName + QStringLiteral("   ") + QCoreApplication::translate("MainWindow", "%p%")
        + QStringLiteral("\t ") + speed;
}

QStringList ipVersionArgument(int ipversion)
{
    if (ipversion == 4 || ipversion == 6)
        return {'-' + QString::number(ipversion)};
    return {};
}

QString daemonAddress(const QString& host, const QString& pathInModule)
{
    // The daemon reads the path after the module as an argument of its own: with a leading
    // "-" as an option, and with "*", "?" or "[" as a pattern that matches other names. Such
    // a path is made literal with "./" in front and a backslash before each pattern character
    // (and before a backslash, which a pattern also reads as an escape).
    const QString hostPart = '[' + host + QStringLiteral("]::");
    const int slash = pathInModule.indexOf('/');
    if (slash < 0)
        return hostPart + pathInModule;
    QString path = pathInModule.mid(slash + 1);
    static const QRegularExpression patternCharacter(QStringLiteral("[*?[]"));
    static const QRegularExpression escaped(QStringLiteral("([*?[\\\\])"));
    if (path.contains(patternCharacter))
        path.replace(escaped, QStringLiteral("\\\\1"));
    if (path.startsWith('-'))
        path.prepend(QStringLiteral("./"));
    return hostPart + pathInModule.left(slash + 1) + path;
}

QStringList presenceTestArguments(int ipversion, uint port, const QString& server, const QString& service)
{
    return ipVersionArgument(ipversion) + QStringList{QStringLiteral("--contimeout=10"), QStringLiteral("-nq"),
        QStringLiteral("--port=") + QString::number(port), daemonAddress(server, service)};
}

QString moduleListHost(int ipversion, const QString& server)
{
    if (ipversion == 6)
        return '[' + server + ']';
    // A name of unknown version is left to rsync to resolve.
    return server.trimmed();
}

QStringList moduleListArguments(int ipversion, uint port, const QString& server)
{
    return ipVersionArgument(ipversion) + QStringList{QStringLiteral("--contimeout=20"),
        QStringLiteral("--port=") + QString::number(port), moduleListHost(ipversion, server) + QStringLiteral("::")};
}

QStringList listingArguments(int ipversion, uint port, const QString& userAtServer, const QString& path)
{
    return ipVersionArgument(ipversion) + QStringList{QStringLiteral("--contimeout=20"),
        QStringLiteral("--port=") + QString::number(port), daemonAddress(userAtServer, path)};
}

QStringList transferArguments(const TransferRequest& request)
{
    QStringList arguments;
    if (!request.bandwidthLimit.isEmpty())
        arguments << QStringLiteral("--bwlimit=") + request.bandwidthLimit;
    if (request.ipversion == 4 || request.ipversion == 6)
        arguments << '-' + QString::number(request.checkedIpversion);
    arguments << QStringLiteral("--port") << QString::number(request.port) << QStringLiteral("-aXP");
    for (const QString& option : request.refusedOptions)
        arguments << QStringLiteral("--no-") + option;
    if (request.direction == TransferDirection::Upload) {
        QString target = request.path;
        if (!target.isEmpty() && !target.endsWith('/'))
            target += '/';
        arguments << QStringLiteral("--") << literalLocalName(request.localSource)
                  << daemonAddress(request.hostPart, request.service + '/' + target);
        return arguments;
    }
    arguments << daemonAddress(request.hostPart, request.service + '/' + request.path) << request.savePath + '/';
    return arguments;
}

QString literalLocalName(const QString& name)
{
    // A relative name could start with "-" or hold a ":" that makes it a remote address;
    // "./" in front makes it a path. A trailing "/" would send a folder's content alone.
    QString literal = name.startsWith('/') ? name : QStringLiteral("./") + name;
    while (literal.size() > 1 && literal.endsWith('/'))
        literal.chop(1);
    return literal;
}

bool saveFolderUsable(const QString& folder)
{
    const QFileInfo info(folder);
    return !folder.isEmpty() && info.isDir() && info.isWritable();
}

QString chooserStartFolder(const QString& folder)
{
    if (!QDir::isAbsolutePath(folder))
        return QDir::homePath();
    QString start = QDir::cleanPath(folder);
    while (!QFileInfo(start).isDir() && start != QLatin1String("/"))
        start = QFileInfo(start).path();
    return start;
}

// ------------------------------------------------- a transfer's progress

namespace {

// Reads a run of characters of `allowed` from the front of *text.
template <typename Allowed>
std::string_view takeRun(std::string_view* text, Allowed allowed)
{
    size_t end = 0;
    while (end < text->size() && allowed((*text)[end]))
        ++end;
    const std::string_view run = text->substr(0, end);
    text->remove_prefix(end);
    return run;
}

// Objects, not functions: each run reader is made for its class of characters and inlined.
constexpr auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
constexpr auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
constexpr auto isDigitOrComma = [](char c) { return isDigit(c) || c == ','; };
constexpr auto isPrinted = [](char c) { return static_cast<unsigned char>(c) > ' '; };

// Digits, with rsync's "," between groups; false beyond 18 digits or without any.
bool readCount(std::string_view digits, qint64* value)
{
    qint64 number = 0;
    int seen = 0;
    for (const char c : digits) {
        if (c == ',')
            continue;
        if (!isDigit(c) || ++seen > 18)
            return false;
        number = number * 10 + (c - '0');
    }
    *value = number;
    return seen > 0;
}

bool takeWord(std::string_view* text, std::string_view word)
{
    if (text->substr(0, word.size()) != word)
        return false;
    text->remove_prefix(word.size());
    return true;
}

// "(xfr#N, to-chk=K/M)" or "(xfr#N, ir-chk=K/M)".
bool readCounters(std::string_view text, ProgressPiece* update)
{
    qint64 transferred = 0;
    if (!takeWord(&text, "(xfr#") || !readCount(takeRun(&text, isDigit), &transferred) || !takeWord(&text, ", "))
        return false;
    const bool listComplete = takeWord(&text, "to-chk=");
    if (!listComplete && !takeWord(&text, "ir-chk="))
        return false;
    qint64 toCheck = 0;
    qint64 known = 0;
    if (!readCount(takeRun(&text, isDigit), &toCheck) || !takeWord(&text, "/")
        || !readCount(takeRun(&text, isDigit), &known) || !takeWord(&text, ")") || toCheck > known)
        return false;
    update->completes = true;
    update->toCheck = toCheck;
    update->known = known;
    update->listComplete = listComplete;
    return true;
}

// An update that says nothing of a file's end: what it tells, the next update tells anew.
bool withoutCounters(std::string_view update)
{
    return update.find('(') == std::string_view::npos;
}

// Reads an update of the bar into *progress; false, and nothing changed, if it cannot be read.
bool applyUpdate(std::string_view piece, TransferProgress* progress)
{
    ProgressPiece update;
    if (!parseProgressPiece(piece, &update))
        return false;
    progress->changed = true;
    progress->currentPercent = update.percent;
    progress->speed.assign(update.speed);
    if (!update.completes) {
        progress->currentBytes = update.bytes;
        return true;
    }
    progress->bytesDone += update.bytes;
    progress->currentBytes = 0;
    progress->filesDone = update.known - update.toCheck;
    progress->filesKnown = update.known;
    progress->listComplete = update.listComplete;
    progress->folder = progress->folder || update.known > 1;
    return true;
}

// "receiving file list" when fetching, "sending file list" when uploading, either maybe incremental.
bool announcesFileList(std::string_view piece)
{
    return piece == "receiving file list" || piece == "receiving incremental file list"
        || piece == "sending file list" || piece == "sending incremental file list";
}

// One piece of the output, between two line ends or carriage returns.
void readTransferPiece(std::string_view piece, TransferProgress* progress)
{
    // Before the file list only the daemon's greeting comes.
    if (!progress->fileListStarted) {
        progress->fileListStarted = !progress->afterCarriageReturn && announcesFileList(piece);
        return;
    }
    std::string_view rest = piece;
    takeRun(&rest, isBlank);
    if (rest.empty())
        return;
    if (progress->afterCarriageReturn) {
        applyUpdate(piece, progress);
        return;
    }
    // A name: rsync prints it on a line of its own.
    progress->currentName.assign(piece);
    progress->currentBytes = 0;
    progress->currentPercent = 0;
    progress->speed.clear();
    progress->changed = true;
}

QString currentNameText(const TransferProgress& progress)
{
    return visibleText(decodeEscapedName(progress.currentName));
}

// Bytes as the listing shows sizes, in the unit its thousands groups reach.
QString byteCountText(qint64 bytes, const QStringList& unitText, const QLocale& locale)
{
    QString field = QString::number(qMax<qint64>(bytes, 0));
    for (int at = field.size() - 3; at > 0; at -= 3)
        field.insert(at, ',');
    return displaySize(field, unitText, locale).trimmed();
}

QString folderProgressText(const TransferProgress& progress, qint64 elapsedMs, const QStringList& unitText,
                           const QLocale& locale)
{
    const QString separator = QStringLiteral(" · ");
    const qint64 fetched = progress.bytesDone + progress.currentBytes;
    QString text = progressSummary(progress, locale) + separator + byteCountText(fetched, unitText, locale);
    if (elapsedMs > 0)
        //: Speed of a folder's transfer, after the amount per second (as in "1.20 MB/s")
        text += separator + QCoreApplication::translate("MainWindow", "%1/s")
                                .arg(byteCountText(fetched * 1000 / elapsedMs, unitText, locale));
    // The rate of the entries checked so far, over those left, once rsync knows them all.
    if (progress.listComplete && progress.filesDone > 0 && elapsedMs >= 1000) {
        const qint64 left = progress.filesKnown - progress.filesDone;
        //: Time left of a folder's transfer, in minutes and seconds
        text += separator + QCoreApplication::translate("MainWindow", "%1 left")
                                .arg(durationText(elapsedMs * left / progress.filesDone / 1000));
    }
    return text + QStringLiteral("   ") + currentNameText(progress);
}

// rsync's complaints about single files that were not sent; attributes that could not be
// set leave the file in place.
bool namesMissingFile(const QString& line)
{
    static const QStringList attributeWords{QStringLiteral("failed to set "), QStringLiteral("xattr"),
                                            QStringLiteral("_acl"), QStringLiteral("chown")};
    const bool fileComplaint = (line.startsWith(QLatin1String("rsync: ")) && line.contains('"'))
        || line.startsWith(QLatin1String("file has vanished: "));
    return fileComplaint
        && std::none_of(attributeWords.begin(), attributeWords.end(),
                        [&line](const QString& word) { return line.contains(word); });
}

} // namespace

bool parseProgressPiece(std::string_view piece, ProgressPiece* update)
{
    ProgressPiece read;
    takeRun(&piece, isBlank);
    if (!readCount(takeRun(&piece, isDigitOrComma), &read.bytes) || takeRun(&piece, isBlank).empty())
        return false;
    const std::string_view percent = takeRun(&piece, isDigit);
    if (percent.empty() || percent.size() > 3 || !takeWord(&piece, "%") || takeRun(&piece, isBlank).empty())
        return false;
    for (const char digit : percent)
        read.percent = read.percent * 10 + (digit - '0');
    read.percent = qMin(read.percent, 100);
    read.speed = takeRun(&piece, isPrinted);
    if (read.speed.empty() || takeRun(&piece, isBlank).empty() || takeRun(&piece, isPrinted).empty())
        return false;
    // The counters come after the time, on a file's last update only.
    takeRun(&piece, isBlank);
    if (!piece.empty())
        readCounters(piece, &read);
    *update = read;
    return true;
}

namespace {

// The line ends and carriage returns of a text, in order. Each kind is looked for with
// memchr, which reads many characters at a time.
class PieceEnds
{
public:
    explicit PieceEnds(std::string_view text)
        : text(text)
        , lineEnd(find('\n', 0))
        , carriageReturn(find('\r', 0))
    {
    }

    // The next end, or npos.
    size_t next()
    {
        if (lineEnd < carriageReturn) {
            const size_t end = lineEnd;
            lineEnd = find('\n', end + 1);
            return end;
        }
        const size_t end = carriageReturn;
        if (end != std::string_view::npos)
            carriageReturn = find('\r', end + 1);
        return end;
    }

private:
    size_t find(char c, size_t from) const
    {
        if (from >= text.size())
            return std::string_view::npos;
        const void* at = std::memchr(text.data() + from, c, text.size() - from);
        return at ? size_t(static_cast<const char*>(at) - text.data()) : std::string_view::npos;
    }

    std::string_view text;
    size_t lineEnd;
    size_t carriageReturn;
};

// Of updates in a row, separated by '\r', the last that can be read is applied.
void applyLastReadable(std::string_view updates, TransferProgress* progress)
{
    for (;;) {
        const size_t cut = updates.rfind('\r');
        if (applyUpdate(cut == std::string_view::npos ? updates : updates.substr(cut + 1), progress)
            || cut == std::string_view::npos)
            return;
        updates = updates.substr(0, cut);
    }
}

} // namespace

void readTransferOutput(QByteArray* pending, TransferProgress* progress)
{
    const std::string_view text(pending->constData(), size_t(pending->size()));
    PieceEnds ends(text);
    size_t start = 0;
    // Updates of a file's bar that a later one of the same read replaces are only read if
    // what follows them is no update after all.
    size_t heldFrom = std::string_view::npos;
    size_t heldTo = 0;
    const auto applyHeld = [&] {
        if (heldFrom != std::string_view::npos)
            applyLastReadable(text.substr(heldFrom, heldTo - heldFrom), progress);
        heldFrom = std::string_view::npos;
    };
    for (size_t end = ends.next(); end != std::string_view::npos; end = ends.next()) {
        const std::string_view piece = text.substr(start, end - start);
        const bool update = progress->fileListStarted && progress->afterCarriageReturn;
        if (update && text[end] == '\r' && withoutCounters(piece)) {
            heldFrom = std::min(heldFrom, start);
            heldTo = end;
        } else if (update && heldFrom != std::string_view::npos && applyUpdate(piece, progress)) {
            heldFrom = std::string_view::npos;
        } else {
            applyHeld();
            readTransferPiece(piece, progress);
        }
        progress->afterCarriageReturn = text[end] == '\r';
        start = end + 1;
    }
    applyHeld();
    pending->remove(0, int(start));
}

ProgressDisplay progressDisplay(const TransferProgress& progress, qint64 elapsedMs, const QStringList& unitText,
                                const QLocale& locale)
{
    ProgressDisplay display;
    if (!progress.folder) {
        display.percent = progress.currentPercent;
        display.text = progressBarText(currentNameText(progress), QString::fromStdString(progress.speed));
        return display;
    }
    display.percent = progress.filesKnown > 0 ? int(progress.filesDone * 100 / progress.filesKnown) : 0;
    display.text = folderProgressText(progress, elapsedMs, unitText, locale);
    return display;
}

QString progressSummary(const TransferProgress& progress, const QLocale& locale)
{
    if (!progress.folder)
        //: How far the transfer of one file is
        return QCoreApplication::translate("MainWindow", "%1%").arg(progress.currentPercent);
    const QString done = locale.toString(progress.filesDone);
    const QString known = locale.toString(progress.filesKnown);
    if (progress.listComplete)
        //: Files of a folder's transfer: done of all
        return QCoreApplication::translate("MainWindow", "%1 of %2 files").arg(done, known);
    //: Files of a folder's transfer: done of those rsync has found so far
    return QCoreApplication::translate("MainWindow", "%1 of %2 files found so far").arg(done, known);
}

QString transferredName(const QueueEntry& entry)
{
    return entry.direction == TransferDirection::Upload ? entry.localSource : entry.path;
}

QString trayToolTipText(const QueueEntry& entry, const TransferProgress& progress, const QLocale& locale)
{
    //: Tray icon's tool tip: the item being downloaded, then how far it is
    QString text = QCoreApplication::translate("MainWindow", "Downloading %1\n%2");
    if (entry.direction == TransferDirection::Upload)
        //: Tray icon's tool tip: the local file or folder being uploaded, then how far it is
        text = QCoreApplication::translate("MainWindow", "Uploading %1\n%2");
    return text.arg(visibleText(transferredName(entry)), progressSummary(progress, locale));
}

QString durationText(qint64 seconds)
{
    const auto twoDigits = [](qint64 value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    if (seconds < 3600)
        return QString::number(seconds / 60) + ':' + twoDigits(seconds % 60);
    return QString::number(seconds / 3600) + ':' + twoDigits(seconds / 60 % 60) + ':' + twoDigits(seconds % 60);
}

MissingFiles missingFiles(const QByteArray& errors, int keptLines)
{
    MissingFiles missing;
    forEachLine(errors, [&](std::string_view printed) {
        const QString line = visibleText(decodePrinted(printed).trimmed());
        if (!namesMissingFile(line))
            return;
        ++missing.count;
        if (missing.firstLines.size() < keptLines)
            missing.firstLines << line;
    });
    return missing;
}

QString missingFilesText(const MissingFiles& missing)
{
    if (missing.count == 0)
        return QString();
    QString text;
    if (missing.count == 1)
        //: Followed by rsync's own line about that file
        text = QCoreApplication::translate("MainWindow", "1 file of the folder did not arrive:");
    else
        //: Followed by rsync's own lines about the first few of those files
        text = QCoreApplication::translate("MainWindow", "%1 files of the folder did not arrive:").arg(missing.count);
    for (const QString& line : missing.firstLines)
        text += '\n' + line;
    const int more = missing.count - missing.firstLines.size();
    if (more > 0)
        //: After the first few files that did not arrive: how many others did not
        text += '\n' + QCoreApplication::translate("MainWindow", "and %1 more").arg(more);
    return text;
}
