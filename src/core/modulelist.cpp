// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "modulelist.h"

#include "printedtext.h"

#include <algorithm>

static QString plainText(const QString& printed)
{
    const QByteArray bytes = printed.toUtf8();
    return plainPrintedText(std::string_view(bytes.constData(), size_t(bytes.size())));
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
    *row = name + QStringLiteral("\n\t") + plainText(parts[1]);
    return true;
}

QString moduleNameFromRow(const QString& row)
{
    return row.section('\n', 0, 0);
}

static bool isEmptyLine(const QString& line)
{
    return line.isEmpty() || line == QLatin1String("\n");
}

ModuleList moduleListFromLines(const QStringList& lines)
{
    const auto lastEmpty = std::find_if(lines.crbegin(), lines.crend(), isEmptyLine);
    const int firstModuleLine = int(lines.crend() - lastEmpty);
    ModuleList list;
    QStringList greeting;
    for (int at = 0; at < firstModuleLine - 1; ++at)
        greeting << plainText(lines[at]);
    list.greeting = greeting.join('\n').trimmed();
    for (int at = firstModuleLine; at < lines.size(); ++at) {
        QString row;
        if (moduleRowFromLine(lines[at], &row))
            list.rows << row;
    }
    return list;
}
