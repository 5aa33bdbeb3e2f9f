// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef PRINTEDTEXT_H
#define PRINTEDTEXT_H

// What a child prints: its lines, its text and the names in it.

#include <QByteArray>
#include <QString>

#include <string_view>

// Text as a child printed it (UTF-8), a zero byte included.
QString decodePrinted(std::string_view printed);
// Each line of the output, its line feed included (a last piece may have none), as a
// view into it.
template<typename Use>
void forEachLine(const QByteArray& output, Use use)
{
    const std::string_view text(output.constData(), size_t(output.size()));
    for (size_t start = 0; start < text.size();) {
        const size_t lineFeed = text.find('\n', start);
        const size_t end = lineFeed == std::string_view::npos ? text.size() : lineFeed + 1;
        use(text.substr(start, end - start));
        start = end;
    }
}

// A name as rsync prints it: "\#" and three octal digits stand for one byte (one it
// does not show as it is, or a backslash that would read as such an escape).
QString decodeEscapedName(std::string_view printed);
// Text a daemon printed for a person to read (its greeting, a module's comment): escapes
// decoded, terminal control sequences and other control characters left out, a tab as a
// blank.
QString plainPrintedText(std::string_view printed);
// A name as a row shows it: control characters as their visible symbols.
QString visibleText(QString text);

#endif // PRINTEDTEXT_H
