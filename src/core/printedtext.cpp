// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "printedtext.h"

#include <QByteArray>

#include <algorithm>

QString decodePrinted(std::string_view printed)
{
    // Passing the size keeps a zero byte as a character instead of ending the text.
    return QString::fromUtf8(printed.data(), int(printed.size()));
}

QString decodeEscapedName(std::string_view printed)
{
    // Without a backslash there can be no escape, so the bytes are decoded as they are.
    if (printed.find('\\') == std::string_view::npos)
        return decodePrinted(printed);
    const auto isOctal = [](char c) { return c >= '0' && c <= '7'; };
    QByteArray name;
    name.reserve(int(printed.size()));
    for (size_t at = 0; at < printed.size(); ++at) {
        const std::string_view rest = printed.substr(at);
        // A first digit of at most 3 keeps the value within a byte. Example: "\#134" gives 1*64 +
        // 3*8 + 4 = 92.
        if (rest.size() >= 5 && rest[0] == '\\' && rest[1] == '#' && rest[2] <= '3' && isOctal(rest[2])
            && isOctal(rest[3]) && isOctal(rest[4])) {
            name += char((rest[2] - '0') * 64 + (rest[3] - '0') * 8 + (rest[4] - '0'));
            // Skips the rest of the escape; the loop's increment passes its last digit.
            at += 4;
        } else {
            name += rest[0];
        }
    }
    // Decoded only once all bytes are joined, so escaped bytes that together form one UTF-8
    // character read as that character.
    return decodePrinted(std::string_view(name.constData(), size_t(name.size())));
}

QString visibleText(QString text)
{
    // The symbols of the block "Control Pictures": U+2400 + code, and U+2421 for delete.
    for (QChar& c : text) {
        // Example: a line feed, 0x0A, becomes U+240A.
        if (c.unicode() < 0x20)
            c = QChar(0x2400 + c.unicode());
        else if (c.unicode() == 0x7f)
            c = QChar(0x2421);
    }
    return text;
}

static bool within(QChar c, ushort low, ushort high)
{
    return c.unicode() >= low && c.unicode() <= high;
}

// Where the escape sequence starting with the ESC at `at` ends: after a CSI's final byte,
// after a control string's terminator (BEL or ESC \), else after the intermediates and
// final byte of a short escape.
static int escapeSequenceEnd(const QString& text, int at)
{
    const int size = text.size();
    int next = at + 1;
    if (next >= size)
        return size;
    const QChar kind = text[next++];
    if (kind == '[') {
        while (next < size && !within(text[next], 0x40, 0x7e))
            ++next;
        // A CSI cut off before its final byte ends at the text's end.
        return std::min(next + 1, size);
    }
    if (QStringLiteral("]PX^_").contains(kind)) {
        for (; next < size; ++next) {
            if (text[next] == '\a')
                return next + 1;
            if (text[next] == '\x1b' && next + 1 < size && text[next + 1] == '\\')
                return next + 2;
        }
        // An unterminated control string takes the rest of the text.
        return size;
    }
    // A byte outside the intermediates' range is itself the final byte, already passed by the
    // increment above.
    if (!within(kind, 0x20, 0x2f))
        return next;
    while (next < size && within(text[next], 0x20, 0x2f))
        ++next;
    return std::min(next + 1, size);
}

QString plainPrintedText(std::string_view printed)
{
    const QString text = decodeEscapedName(printed);
    QString plain;
    plain.reserve(text.size());
    // `at` moves inside the loop: past a whole escape sequence, or by one character.
    for (int at = 0; at < text.size();) {
        const ushort code = text[at].unicode();
        if (code == 0x1b) {
            at = escapeSequenceEnd(text, at);
            continue;
        }
        // C0 controls, delete and C1 controls (0x80 to 0x9F) are dropped; a tab alone is kept, as
        // a blank.
        if (code == '\t')
            plain += ' ';
        else if (code >= 0x20 && code != 0x7f && !(code >= 0x80 && code < 0xa0))
            plain += text[at];
        ++at;
    }
    return plain;
}
