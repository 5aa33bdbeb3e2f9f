// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "queueleft.h"

#include <QStringList>

#include <cmath>

QueueLeft queueLeft(const QVector<QueueEntry>& entries, qint64 headDoneBytes)
{
    QueueLeft left;
    for (const QueueEntry& entry : entries) {
        // A failed entry is not fetched until it is retried.
        if (entry.state == EntryState::Failed)
            continue;
        // The head is the first entry that is not failed, so a failed first row hands that role to
        // the next one.
        const bool head = left.entries == 0;
        ++left.entries;
        // The head's done bytes are clamped to 0..size. With size 1000 and 1500 bytes done, 0
        // bytes are left, never a negative count.
        if (entry.size < 0)
            ++left.unknownSizes;
        else
            left.bytes += entry.size - (head ? qBound<qint64>(0, headDoneBytes, entry.size) : 0);
    }
    return left;
}

double speedBytesPerSecond(const QString& speed)
{
    static const QStringList units{QStringLiteral("B/s"), QStringLiteral("kB/s"), QStringLiteral("MB/s"),
                                   QStringLiteral("GB/s"), QStringLiteral("TB/s")};
    // Scanning from "TB/s" down makes "kB/s" match before its own suffix "B/s". For example,
    // "1.50MB/s" gives 1.5 times 1024 squared, which is 1572864.
    for (int i = units.size() - 1; i >= 0; --i) {
        if (!speed.endsWith(units[i]))
            continue;
        bool number = false;
        const double value = speed.chopped(units[i].size()).toDouble(&number);
        return number && value > 0 ? value * std::pow(1024.0, i) : 0;
    }
    return 0;
}
