#include "fuzzers.h"

#include "tools.h"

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
// next two digits after a comma: 1,234,567 is "1,23 MB ".
void sizeField(const QString& field)
{
    const QString digits = byteSize(field);
    FUZZ_CHECK(digits.size() == field.size() - field.count(','));
    FUZZ_CHECK(std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= '0' && c <= '9'; }));
    const int unit = qMin(field.count(',') + 1, units().size()) - 1;
    const int whole = digits.size() - 3 * unit;
    const QString number = unit == 0 ? digits : digits.left(whole) + ',' + digits.mid(whole, 2);
    FUZZ_CHECK(::displaySize(field, units()) == number + ' ' + units()[unit] + ' ');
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
bool matchesListingShape(const QString& line, ListingEntry* expected)
{
    static const QRegularExpression shape(QStringLiteral(
        "^\\s*([-dlcbps][-rwxsStT]{9})\\s+([0-9]{1,3}(?:,[0-9]{3})*)\\s+"
        "([0-9]{4}/[0-9]{2}/[0-9]{2})\\s+[0-9]{2}:[0-9]{2}:[0-9]{2} (.+?)[\\r\\n]*$"));
    const QRegularExpressionMatch match = shape.match(line);
    if (!match.hasMatch())
        return false;
    expected->name = match.captured(4);
    if (match.captured(1).startsWith('l') && expected->name.indexOf(QLatin1String(" -> ")) > 0)
        expected->name.truncate(expected->name.indexOf(QLatin1String(" -> ")));
    expected->sizeField = match.captured(2);
    expected->date = match.captured(3);
    expected->isDir = match.captured(1).startsWith('d');
    return !expected->name.contains('/') && expected->name != QLatin1String("..");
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
    FUZZ_CHECK(entry.name == expected.name && entry.sizeField == expected.sizeField
               && entry.date == expected.date && entry.isDir == expected.isDir);
    FUZZ_CHECK(!entry.name.isEmpty() && !entry.name.contains('/') && entry.name != QLatin1String(".."));
    FUZZ_CHECK(!entry.name.contains('\n') && line.contains(entry.name));
    FUZZ_CHECK(isSizeField(entry.sizeField));
    FUZZ_CHECK(date.match(entry.date).hasMatch());
    FUZZ_CHECK(entry.isDir == line.trimmed().startsWith('d'));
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
    // The address comes from the answer section.
    const QLatin1String marker(";; ANSWER SECTION:");
    const int answer = piece.indexOf(marker);
    const int query = piece.indexOf(QLatin1String(";; Query"));
    const int at = piece.indexOf(address, answer + marker.size());
    FUZZ_CHECK(answer >= 0 && at >= answer + marker.size() && at + address.size() <= query);
}

void moduleLine(const QByteArray& data)
{
    for (const QString& line : linesAsRead(data)) {
        QString row;
        if (!moduleRowFromLine(line, &row))
            continue;
        const QString name = moduleNameFromRow(row);
        // Only a name padded to 15 bytes comes before the tab of a module row.
        FUZZ_CHECK(line.contains('\t') && line.section('\t', 0, 0).toUtf8().size() >= 15);
        FUZZ_CHECK(!name.isEmpty() && name == name.trimmed() && !name.contains('\t'));
        FUZZ_CHECK(row.startsWith(name + QStringLiteral("\n\t")) && row.count('\n') == 1);
    }
}

void listingLine(const QByteArray& data)
{
    forEachLine(data, listingLineAsPrinted);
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

void progress(const QByteArray& data)
{
    static const QRegularExpression percent(QStringLiteral("\\A([0-9]{1,3})%\\z"));
    static const QRegularExpression blank(QStringLiteral("\\s"));
    // The program hands over the lines that hold a percent sign.
    for (const QString& line : QString::fromUtf8(data).split('\n', Qt::SkipEmptyParts)) {
        if (!line.contains('%'))
            continue;
        const QStringList fields = line.simplified().split(' ');
        const QList<ProgressUpdate> updates = parseProgress(line);
        for (int i = 0; i < updates.size(); ++i) {
            FUZZ_CHECK(!updates[i].speed.isEmpty() && !updates[i].speed.contains(blank));
            const QRegularExpressionMatch shown = percent.match(fields.value(4 * i + 1));
            FUZZ_CHECK(!shown.hasMatch() || updates[i].percent == shown.captured(1).toInt());
        }
    }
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

const std::vector<Target>& targets()
{
    static const std::vector<Target> all{
        {"dig_answer", digAnswer},     {"module_line", moduleLine}, {"listing_line", listingLine},
        {"display_size", displaySize}, {"progress", progress},      {"queue_entry", queueEntry},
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
