// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "fuzzers.h"

#include "addresses.h"
#include "complaint.h"
#include "displaytext.h"
#include "lastingfailure.h"
#include "listingline.h"
#include "modulelist.h"
#include "printedtext.h"
#include "progressreader.h"
#include "progresstext.h"
#include "queueentry.h"
#include "rsynccommand.h"
#include "transferend.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

[[noreturn]] void broken(const char* check, const char* property)
{
    std::fprintf(stderr, "fuzz::%s: property does not hold: %s\n", check, property);
    std::abort();
}

#define FUZZ_CHECK(property)                  \
    do {                                      \
        if (!(property))                      \
            broken(__func__, #property);      \
    } while (false)

const QStringList& units()
{
    static const QStringList texts{QStringLiteral("B"), QStringLiteral("KB"), QStringLiteral("MB"),
                                   QStringLiteral("GB"), QStringLiteral("TB"), QStringLiteral("PB")};
    return texts;
}

bool isSizeField(const QString& text)
{
    static const QRegularExpression shape(QStringLiteral("\\A[0-9]{1,3}(,[0-9]{3})*\\z"));
    return shape.match(text).hasMatch();
}

// As the program reads a child's output: line by line, each with its line feed, the
// last one without.
QStringList linesAsRead(const QByteArray& data)
{
    QStringList lines;
    forEachLine(data, [&](std::string_view line) { lines << decodePrinted(line); });
    return lines;
}

// A size field shows the bytes in the largest unit its comma groups reach, with the
// next two digits after the locale's decimal mark: 1,234,567 is "1,23 MB " in French.
void sizeField(const QString& field)
{
    const QString digits = byteSize(field);
    FUZZ_CHECK(digits.size() == field.size() - field.count(','));
    FUZZ_CHECK(std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= '0' && c <= '9'; }));
    const int unit = qMin(field.count(',') + 1, units().size()) - 1;
    const int whole = digits.size() - 3 * unit;
    const QString number = unit == 0 ? digits : digits.left(whole) + ',' + digits.mid(whole, 2);
    FUZZ_CHECK(::displaySize(field, units(), QLocale(QLocale::French, QLocale::France))
               == number + ' ' + units()[unit] + ' ');
}

// A stored queue entry that parses is made of its parts again.
void storedEntry(const QString& text)
{
    QueueEntry entry;
    if (!parseQueueEntry(text, &entry))
        return;
    FUZZ_CHECK(queueEntryText(entry.path, entry.server, entry.service) == text);
    FUZZ_CHECK(!entry.service.contains('/'));
    FUZZ_CHECK(!entry.server.contains(QLatin1String(" => ")));
}

// The listing line's shape as a pattern: the hand-written reader must agree with it.
// The name is compared where the line is valid UTF-8, and so the name's bytes as printed
// are the captured text's.
bool matchesListingShape(const QString& line, ListingEntry* expected)
{
    static const QRegularExpression shape(QStringLiteral(
        "^\\s*([-dlcbps][-rwxsStT]{9})\\s+([0-9]{1,3}(?:,[0-9]{3})*)\\s+"
        "([0-9]{4}/[0-9]{2}/[0-9]{2})\\s+[0-9]{2}:[0-9]{2}:[0-9]{2} (.+?)[\\r\\n]*$"));
    const QRegularExpressionMatch match = shape.match(line);
    if (!match.hasMatch())
        return false;
    QString printedName = match.captured(4);
    if (match.captured(1).startsWith('l') && printedName.indexOf(QLatin1String(" -> ")) > 0)
        printedName.truncate(printedName.indexOf(QLatin1String(" -> ")));
    const QByteArray printed = printedName.toUtf8();
    expected->name = decodeEscapedName(std::string_view(printed.constData(), size_t(printed.size())));
    expected->sizeField = match.captured(2);
    expected->date = match.captured(3);
    expected->kind = match.captured(1).at(0).toLatin1();
    return !expected->name.contains('/') && !expected->name.contains(QChar(0)) && expected->name != QLatin1String("..");
}

// How long the valid UTF-8 sequence at the start of `text` is; 0 when there is none.
int utf8SequenceLength(std::string_view text)
{
    for (int length = 1; length <= 4 && size_t(length) <= text.size(); ++length) {
        const QByteArray sequence(text.data(), length);
        if (QString::fromUtf8(sequence).toUtf8() == sequence)
            return length;
    }
    return 0;
}

// A name's bytes as rsync prints them in a listing: "\#" and three octal digits for a
// control character other than the tab, for each byte of an invalid UTF-8 sequence, and
// for a backslash that the reader would otherwise take for such an escape.
QByteArray printedLikeRsync(const QByteArray& name)
{
    const std::string_view text(name.constData(), size_t(name.size()));
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    QByteArray printed;
    for (size_t at = 0; at < text.size();) {
        const unsigned char byte = text[at];
        const std::string_view rest = text.substr(at);
        const bool escapeLike = rest.size() >= 5 && rest[0] == '\\' && rest[1] == '#' && isDigit(rest[2])
            && isDigit(rest[3]) && isDigit(rest[4]);
        const int length = utf8SequenceLength(rest);
        if ((byte < 0x20 && byte != '\t') || length == 0 || escapeLike) {
            printed += QByteArray("\\#") + QByteArray::number(byte, 8).rightJustified(3, '0');
            ++at;
        } else {
            printed += QByteArray(rest.data(), length);
            at += size_t(length);
        }
    }
    return printed;
}

// A real name, printed in a listing line, read back as a row (the real name, shown with
// visible control characters) and sent back as a queue entry and a transfer path.
void nameRoundTrip(const QByteArray& realName)
{
    if (realName.isEmpty() || realName.contains('/') || realName.contains('\0') || realName == "..")
        return;
    const QByteArray line = "-rw-r--r--              2 2026/12/16 17:36:33 " + printedLikeRsync(realName) + '\n';
    ListingEntry entry;
    FUZZ_CHECK(parseListingLine(std::string_view(line.constData(), size_t(line.size())), &entry));
    FUZZ_CHECK(entry.name == QString::fromUtf8(realName));
    const QString shown = visibleText(entry.name);
    FUZZ_CHECK(shown.size() == entry.name.size());
    FUZZ_CHECK(std::none_of(shown.begin(), shown.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; }));
    QueueEntry queued;
    FUZZ_CHECK(parseQueueEntry(queueEntryText(entry.name, QStringLiteral("127.0.0.1"), QStringLiteral("pub")), &queued));
    FUZZ_CHECK(queued.path == entry.name);
    TransferRequest request;
    request.hostPart = QStringLiteral("127.0.0.1");
    request.service = queued.service;
    request.path = queued.path;
    request.savePath = QStringLiteral("/tmp");
    FUZZ_CHECK(transferArguments(request).contains(daemonAddress(request.hostPart, QStringLiteral("pub/") + entry.name)));
}

// One line as rsync printed it.
void listingLineAsPrinted(std::string_view printed)
{
    static const QRegularExpression date(QStringLiteral("\\A[0-9]{4}/[0-9]{2}/[0-9]{2}\\z"));
    const QString line = decodePrinted(printed);
    ListingEntry entry;
    ListingEntry expected;
    const bool accepted = parseListingLine(printed, &entry);
    FUZZ_CHECK(accepted == matchesListingShape(line, &expected));
    if (!accepted)
        return;
    const bool validUtf8 = line.toUtf8() == QByteArray(printed.data(), int(printed.size()));
    FUZZ_CHECK((entry.name == expected.name || !validUtf8) && entry.sizeField == expected.sizeField
               && entry.date == expected.date && entry.kind == expected.kind);
    FUZZ_CHECK(!entry.name.isEmpty() && !entry.name.contains('/') && entry.name != QLatin1String(".."));
    FUZZ_CHECK(!entry.name.contains(QChar(0)));
    FUZZ_CHECK(isSizeField(entry.sizeField));
    FUZZ_CHECK(date.match(entry.date).hasMatch());
    FUZZ_CHECK(entry.isDir() == line.trimmed().startsWith('d') && QString("-dlpscb").contains(QLatin1Char(entry.kind)));
    sizeField(entry.sizeField);
}

} // namespace

namespace fuzz {

void digAnswer(const QByteArray& data)
{
    const QString piece = QString::fromUtf8(data);
    QString address;
    const uint version = ipVersionFromDigAnswer(piece, &address);
    FUZZ_CHECK(version == 0 || version == 4 || version == 6);
    FUZZ_CHECK(ipVersionFromDigAnswer(piece) == version);
    if (version == 0)
        return;
    static const QRegularExpression blank(QStringLiteral("\\s"));
    FUZZ_CHECK(!address.isEmpty() && !address.contains(blank));
    // The address comes from an answer section, before that answer's query line.
    const QLatin1String marker(";; ANSWER SECTION:");
    bool inAnswer = false;
    for (int answer = piece.indexOf(marker); answer >= 0 && !inAnswer; answer = piece.indexOf(marker, answer + 1)) {
        const int query = piece.indexOf(QLatin1String(";; Query"), answer);
        const int at = piece.indexOf(address, answer + marker.size());
        inAnswer = at >= 0 && query >= 0 && at + address.size() <= query;
    }
    FUZZ_CHECK(inAnswer);
}

static bool hasControls(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() < 0x20 || c.unicode() == 0x7f || (c.unicode() >= 0x80 && c.unicode() < 0xa0);
    });
}

void moduleLine(const QByteArray& data)
{
    const QStringList lines = linesAsRead(data);
    const ModuleList list = moduleListFromLines(lines);
    // The greeting shows no control character but the line feeds between its lines.
    FUZZ_CHECK(!hasControls(QString(list.greeting).remove('\n')));
    FUZZ_CHECK(list.greeting.isEmpty() || lines.contains(QStringLiteral("\n")) || lines.contains(QString()));
    FUZZ_CHECK(list.rows.size() <= lines.size());
    for (const QString& row : list.rows) {
        const QString name = moduleNameFromRow(row);
        FUZZ_CHECK(!name.isEmpty() && name == name.trimmed() && !name.contains('\t'));
        FUZZ_CHECK(row.startsWith(name + QStringLiteral("\n\t")) && row.count('\n') == 1);
        FUZZ_CHECK(!hasControls(row.section(QStringLiteral("\n\t"), 1)));
    }
    for (const QString& line : lines) {
        QString row;
        // Only a name padded to 15 bytes comes before the tab of a module row.
        if (moduleRowFromLine(line, &row))
            FUZZ_CHECK(line.contains('\t') && line.section('\t', 0, 0).toUtf8().size() >= 15);
    }
}

void listingLine(const QByteArray& data)
{
    forEachLine(data, listingLineAsPrinted);
    nameRoundTrip(data);
}

void displaySize(const QByteArray& data)
{
    const QString text = QString::fromUtf8(data);
    const QString shown = ::displaySize(text, units());
    FUZZ_CHECK(std::any_of(units().begin(), units().end(),
                           [&](const QString& unit) { return shown.endsWith(' ' + unit + ' '); }));
    FUZZ_CHECK(!byteSize(text).contains(','));
    if (isSizeField(text))
        sizeField(text);
}

// Read whole, and in reads of the lengths the first bytes give: the same progress either way.
void progress(const QByteArray& data)
{
    QByteArray whole = data;
    TransferProgress once;
    readTransferOutput(&whole, &once);
    QByteArray pending;
    TransferProgress cut;
    for (int at = 0, read = 0; at < data.size(); at += read) {
        read = 1 + uchar(data[at % qMax(1, qMin(8, int(data.size())))]) % 64;
        pending += data.mid(at, read);
        readTransferOutput(&pending, &cut);
        FUZZ_CHECK(!pending.contains('\n') && !pending.contains('\r'));
        FUZZ_CHECK(cut.filesDone >= 0 && cut.filesDone <= cut.filesKnown);
        FUZZ_CHECK(cut.bytesDone >= 0 && cut.currentBytes >= 0);
        FUZZ_CHECK(cut.currentPercent >= 0 && cut.currentPercent <= 100);
    }
    FUZZ_CHECK(pending == whole);
    FUZZ_CHECK(cut.filesDone == once.filesDone && cut.filesKnown == once.filesKnown);
    FUZZ_CHECK(cut.bytesDone == once.bytesDone && cut.currentBytes == once.currentBytes);
    FUZZ_CHECK(cut.currentName == once.currentName && cut.folder == once.folder);
    const ProgressDisplay shown = progressDisplay(cut, 1500, units());
    FUZZ_CHECK(shown.percent >= 0 && shown.percent <= 100);
    FUZZ_CHECK(!shown.text.contains('\n'));
}

void queueEntry(const QByteArray& data)
{
    storedEntry(QString::fromUtf8(data));
    const QList<QByteArray> parts = data.split('\0');
    if (parts.size() != 3)
        return;
    const QString path = QString::fromUtf8(parts[0]);
    const QString server = QString::fromUtf8(parts[1]);
    const QString service = QString::fromUtf8(parts[2]);
    const QString text = queueEntryText(path, server, service);
    storedEntry(text);
    // Parts come back as they went in unless the module holds a "/" or the server a " => ".
    const QString arrow = QStringLiteral(" => ");
    if (service.contains('/') || (arrow + server).lastIndexOf(arrow) != 0)
        return;
    QueueEntry entry;
    FUZZ_CHECK(parseQueueEntry(text, &entry));
    FUZZ_CHECK(entry.path == path && entry.server == server && entry.service == service);
}

void complaint(const QByteArray& data)
{
    const RsyncComplaint said = rsyncComplaint(data);
    bool daemonSpoke = false;
    bool rsyncSpoke = false;
    bool loginRefused = false;
    forEachLine(data, [&](std::string_view line) {
        if (line.substr(0, 10) == "Password: ")
            line.remove_prefix(10);
        // A module's refusal of a direction comes without the "@".
        daemonSpoke = daemonSpoke || line.substr(0, 8) == "@ERROR: " || line.substr(0, 17) == "ERROR: module is ";
        rsyncSpoke = rsyncSpoke || line.substr(0, 7) == "rsync: " || line.substr(0, 13) == "rsync error: ";
        loginRefused = loginRefused || line.substr(0, 30) == "@ERROR: auth failed on module ";
    });
    FUZZ_CHECK(said.loginRefused == loginRefused);
    FUZZ_CHECK(daemonSpoke || said.daemonWords.isEmpty());
    FUZZ_CHECK(rsyncSpoke || (said.rsyncWords.isEmpty() && !said.optionRefused));
    // Only an option Brevoli gives on its own account is ever left out, named as rsync named it.
    FUZZ_CHECK(said.refusedOption.isEmpty()
               || (said.optionRefused && ownOptions().contains(said.refusedOption)
                   && data.contains(said.refusedOption.size() == 1 ? "(-" + said.refusedOption.toUtf8() + ')'
                                                                   : "refuse --" + said.refusedOption.toUtf8())));
    for (const QString& words : {said.daemonWords, said.rsyncWords}) {
        FUZZ_CHECK(words.size() <= 200 && words == words.trimmed());
        FUZZ_CHECK(std::none_of(words.begin(), words.end(), [](QChar c) { return c.category() == QChar::Other_Control; }));
    }
    // The box shows the daemon's words before rsync's, on one line.
    const QString line = complaintLine(said);
    FUZZ_CHECK(line.isEmpty() == (said.daemonWords.isEmpty() && said.rsyncWords.isEmpty()));
    FUZZ_CHECK(line.isEmpty() || line.endsWith(said.daemonWords.isEmpty() ? said.rsyncWords : said.daemonWords));
    FUZZ_CHECK(!line.contains('\n'));
    // Files that did not arrive: a few of rsync's own lines, each on one line.
    const MissingFiles missing = missingFiles(data);
    FUZZ_CHECK(missing.firstLines.size() == qMin(missing.count, 5));
    for (const QString& kept : missing.firstLines)
        FUZZ_CHECK(!kept.contains('\n') && kept == kept.trimmed());
}

void transferEnd(const QByteArray& data)
{
    for (const int exitCode : {1, 5, 10, 11, 12, 23, 24}) {
        for (const bool folder : {false, true}) {
            TransferFacts facts;
            facts.exitCode = exitCode;
            facts.said = rsyncComplaint(data);
            facts.missing = folder ? missingFiles(data) : MissingFiles();
            facts.server = QStringLiteral("127.0.0.1");
            facts.module = QStringLiteral("pub");
            facts.saveFolder = folder ? QStringLiteral("/srv/dl") : QString();
            const QString lasting = lastingFailureText(facts);
            const TransferEnd end = classifyTransferEnd(facts);
            // A failure for good says why on one line, and asks nothing; a refused option is
            // left out first.
            const bool runAgain = end.kind == TransferEnd::RunAgainWithoutOption;
            FUZZ_CHECK(runAgain || (end.kind == TransferEnd::FailedForGood) == !lasting.isEmpty());
            FUZZ_CHECK(end.kind != TransferEnd::FailedForGood || (end.reason == lasting && end.missingFiles.isEmpty()));
            FUZZ_CHECK(!lasting.contains('\n') && lasting == lasting.trimmed());
            // A refused login or option is asked about or run again; several missing files are listed.
            FUZZ_CHECK(lasting.isEmpty() || (!facts.said.loginRefused && facts.missing.count <= 1));
            FUZZ_CHECK(lasting.isEmpty() || end.notice == TransferEnd::FailedNotice);
        }
    }
}

// How rsync reads an argument that names a daemon: "[" host "]" then "::", the host neither
// empty nor holding "/" (rsync reads anything else as a local path or a remote shell); a NUL
// would end the argument.
bool readsAsDaemon(const QString& argument)
{
    const int close = argument.indexOf(']');
    return argument.startsWith('[') && close > 1 && !argument.left(close).contains('/')
        && argument.mid(close + 1).startsWith(QLatin1String("::")) && !argument.contains(QChar(0));
}

void serverAddress(const QByteArray& data)
{
    // A typed server, a login and a module, separated by NUL bytes.
    const QList<QByteArray> parts = data.split('\0');
    const QString typed = QString::fromUtf8(parts.value(0));
    const QString user = QString::fromUtf8(parts.value(1));
    const QString module = QString::fromUtf8(parts.value(2));
    const QString server = plainServer(typed);
    FUZZ_CHECK(plainServer(server) == server);
    // Only blanks, and the brackets of an IPv6 address, are taken away.
    if (server != typed.trimmed())
        FUZZ_CHECK(typed.trimmed() == '[' + server + ']' && whatIpVersion(server) == 6);
    const QString host = user.isEmpty() ? server : user + '@' + server;
    const QString prefix = daemonPrefix(host);
    FUZZ_CHECK(prefix.isEmpty() || (prefix == '[' + host + QStringLiteral("]::") && readsAsDaemon(prefix)));
    const QStringList built[] = {moduleListArguments(0, 873, server), presenceTestArguments(6, 873, host, module),
                                 listingArguments(4, 873, host, module + '/')};
    for (const QStringList& arguments : built)
        FUZZ_CHECK(arguments.isEmpty() || readsAsDaemon(arguments.last()));
    TransferRequest upload;
    upload.hostPart = host;
    upload.service = module;
    upload.direction = TransferDirection::Upload;
    upload.localSource = QStringLiteral("/tmp/sent");
    const QStringList arguments = transferArguments(upload);
    FUZZ_CHECK(arguments.isEmpty() || readsAsDaemon(arguments.last()));
    FUZZ_CHECK(arguments.isEmpty() == (prefix.isEmpty() || module.isEmpty() || module.startsWith('/')));
}

const std::vector<Target>& targets()
{
    static const std::vector<Target> all{
        {"dig_answer", digAnswer},     {"module_line", moduleLine}, {"listing_line", listingLine},
        {"display_size", displaySize}, {"progress", progress},      {"queue_entry", queueEntry},
        {"complaint", complaint},      {"transfer_end", transferEnd}, {"server_address", serverAddress},
    };
    return all;
}

Check target(const char* name)
{
    for (const Target& target : targets())
        if (std::strcmp(target.name, name) == 0)
            return target.check;
    return nullptr;
}

} // namespace fuzz
