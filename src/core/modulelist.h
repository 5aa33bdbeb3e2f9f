// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef MODULELIST_H
#define MODULELIST_H

// The lines of a daemon's module list.

#include <QString>

// A module-list line as a list row (name, line feed, tab, comment); false for lines
// without a tab after a name padded to 15 bytes (motd, blank lines).
bool moduleRowFromLine(const QString& line, QString* row);
QString moduleNameFromRow(const QString& row);

#endif // MODULELIST_H
