// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef QUEUESTORAGE_H
#define QUEUESTORAGE_H

#include "queueentry.h"

#include <QVector>

class QSettings;

// The queue in the settings: an array "Queue" of values. Queues stored before as texts
// ("Downloads") are read too, their entries with port 0 (not stored) and loginKnown false.
void writeQueue(QSettings& settings, const QVector<QueueEntry>& entries);
QVector<QueueEntry> readQueue(QSettings& settings);
void removeStoredQueue(QSettings& settings);
bool hasStoredQueue(QSettings& settings);
// Whether the whole queue is held: stored beside its entries, removed with them.
void writeQueuePaused(QSettings& settings, bool paused);
bool readQueuePaused(QSettings& settings);

#endif // QUEUESTORAGE_H
