// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "modulelist.h"

#include <QStringList>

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
