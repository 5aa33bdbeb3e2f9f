// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef BENCH_REPORT_H
#define BENCH_REPORT_H

// The results: a line for each as it comes, the table at the end, and the checks that failed.
#include <QString>
#include <QStringList>

struct Row {
    QString work;
    QString brevoli;
    QString rsync;
    QString ratio;
    QString target;
    QString memory;
    bool met = true;
    bool reference = false; // no target: shown for comparison
};

// A time or a size as the rows show it.
QString ms(double value);
QString mib(double kb);
// A line printed at once, as a comment of the output.
void note(const QString& text);
// A row of the table, noted at once too.
void addRow(const Row& row);
// A condition that must hold for the results to count; noted when it does not.
void check(bool condition, const QString& what);
// The checks that failed so far.
const QStringList& failedChecks();
QString loadAverage();
void printTable();

#endif // BENCH_REPORT_H
