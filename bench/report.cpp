// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "report.h"

#include <QFile>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Rows and failed checks collect here in the order they come and live until the program ends;
// printTable and failedChecks read them.
std::vector<Row> table;
QStringList failures;

} // namespace

QString ms(double value)
{
    // Fewer decimals as the value grows: 150.4 gives "150 ms", 12.34 gives "12.3 ms", 3.456 gives
    // "3.46 ms".
    return value >= 100 ? QString::number(value, 'f', 0) + QStringLiteral(" ms")
                        : QString::number(value, 'f', value >= 10 ? 1 : 2) + QStringLiteral(" ms");
}

QString mib(double kb)
{
    // Kilobytes to MiB with one decimal: 2048 gives "2.0 MiB".
    return QString::number(kb / 1024.0, 'f', 1) + QStringLiteral(" MiB");
}

void note(const QString& text)
{
    std::printf("# %s\n", qPrintable(text));
    // Flushed at once so that the line shows even while the output is piped and the benchmark is
    // still running.
    std::fflush(stdout);
}

void addRow(const Row& row)
{
    table.push_back(row);
    // A reference row ends with nothing, the others with met or NOT MET.
    note(QStringLiteral("%1: Brevoli %2, rsync alone %3, ratio %4 (target %5) %6 %7")
             .arg(row.work, row.brevoli, row.rsync, row.ratio, row.target, row.memory,
                  row.reference ? QString() : row.met ? QStringLiteral("met") : QStringLiteral("NOT MET")));
}

void check(bool condition, const QString& what)
{
    if (!condition) {
        failures << what;
        note(QStringLiteral("CHECK FAILED: ") + what);
    }
}

QString loadAverage()
{
    QFile load(QStringLiteral("/proc/loadavg"));
    load.open(QIODevice::ReadOnly);
    return QString::fromUtf8(load.readAll()).trimmed();
}

void printTable()
{
    const QStringList headers{QStringLiteral("work"), QStringLiteral("Brevoli"), QStringLiteral("rsync alone"),
                              QStringLiteral("ratio"), QStringLiteral("target"), QStringLiteral("met"),
                              QStringLiteral("peak memory (Brevoli / rsync alone)")};
    std::vector<QStringList> lines{headers};
    for (const Row& row : table)
        lines.push_back({row.work, row.brevoli, row.rsync, row.ratio, row.target,
                         row.reference ? QStringLiteral("-") : row.met ? QStringLiteral("yes") : QStringLiteral("NO"),
                         row.memory});
    // Each column is as wide as its longest cell, the header included.
    std::vector<int> widths(headers.size(), 0);
    for (const QStringList& line : lines)
        for (int i = 0; i < line.size(); ++i)
            widths[i] = std::max(widths[i], int(line[i].size()));
    std::printf("\n");
    for (size_t l = 0; l < lines.size(); ++l) {
        QString text = QStringLiteral("|");
        for (int i = 0; i < lines[l].size(); ++i)
            text += ' ' + lines[l][i].leftJustified(widths[i]) + QStringLiteral(" |");
        std::printf("%s\n", qPrintable(text));
        if (l == 0) {
            QString rule = QStringLiteral("|");
            for (int width : widths)
                rule += QString(width + 2, '-') + '|';
            std::printf("%s\n", qPrintable(rule));
        }
    }
    std::fflush(stdout);
}

// A reference to the list itself, so it also reflects checks that fail after the call.
const QStringList& failedChecks()
{
    return failures;
}
