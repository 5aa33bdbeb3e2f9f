// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef MODULELIST_H
#define MODULELIST_H

// The lines of a daemon's module list.

#include <QString>
#include <QStringList>

// A module-list line as a list row (name, line feed, tab, comment as plain text); false
// for lines without a tab after a name padded to 15 bytes.
bool moduleRowFromLine(const QString& line, QString* row);
QString moduleNameFromRow(const QString& row);

struct ModuleList {
    QString greeting; // the daemon's greeting as plain text, its lines joined by line feeds
    QStringList rows;
};
// The module-list request's whole output, as lines. A daemon ends its greeting with an
// empty line and a module line is never empty: the modules are the lines after the last
// empty line, or all of them when there is none.
ModuleList moduleListFromLines(const QStringList& lines);

#endif // MODULELIST_H
