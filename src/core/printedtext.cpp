// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "printedtext.h"

#include <QByteArray>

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
