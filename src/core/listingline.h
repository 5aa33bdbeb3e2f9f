// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef LISTINGLINE_H
#define LISTINGLINE_H

// The lines of a folder's listing.

#include <QString>

#include <string_view>

struct ListingEntry {
    QString name;
    QString sizeField; // as rsync printed it, with "," between groups
    QString date;
    char kind = '-'; // as the permissions' first letter: '-' file, 'd' folder, 'l' link, 'p' 's' 'c' 'b' special
    bool isDir() const { return kind == 'd'; }
    bool isSpecial() const { return kind == 'p' || kind == 's' || kind == 'c' || kind == 'b'; }
};
// Only lines of the listing's shape become entries; names (escapes decoded) with "/"
// or a zero byte, or equal to "..", are refused. The name "." (the listed folder
// itself) is returned as is.
// `line` is one line as rsync printed it (UTF-8), with or without its line end.
bool parseListingLine(std::string_view line, ListingEntry* entry);
// The size field's digits alone.
QString byteSize(const QString& sizeField);
// The last name of a listed path, a folder's trailing "/" aside.
QString lastPathComponent(QString path);

#endif // LISTINGLINE_H
