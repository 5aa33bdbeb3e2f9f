// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "listingline.h"

#include "printedtext.h"

#include <algorithm>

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
    entry->kind = kind;
    return true;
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
