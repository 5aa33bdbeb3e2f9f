// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef QUEUELEFT_H
#define QUEUELEFT_H

#include "queueentry.h"

#include <QString>
#include <QVector>

// What is left: entries, the bytes of those whose size is known, and the time at a speed.
// Failed entries are not; the head, whose done bytes are taken off, is the first of the others.
struct QueueLeft {
    int entries = 0;
    qint64 bytes = 0;
    int unknownSizes = 0;
};
QueueLeft queueLeft(const QVector<QueueEntry>& entries, qint64 headDoneBytes);
// rsync's speed text ("1.23MB/s", "512.00kB/s") in bytes per second; 0 when it is no speed.
// rsync's k, M and G are steps of 1024: a copy at --bwlimit=500 shows about "500.00kB/s".
double speedBytesPerSecond(const QString& speed);

#endif // QUEUELEFT_H
