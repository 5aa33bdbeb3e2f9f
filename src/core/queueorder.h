// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef QUEUEORDER_H
#define QUEUEORDER_H

#include <QVector>

enum class QueueMove { ToTop, Up, Down, ToBottom };
// The queue's order after moving the selected rows, as the old row of each new place.
// Rows before `firstMovable` (the running entry) keep their places; the selected rows keep
// their order among themselves.
QVector<int> movedRows(int count, QVector<int> selected, QueueMove move, int firstMovable);

#endif // QUEUEORDER_H
