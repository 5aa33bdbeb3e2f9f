// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "queueitem.h"

QueueItem::QueueItem(const QueueEntry& entry)
    : QListWidgetItem(nullptr, Type)
    , value(entry)
{
}

void QueueItem::setEntry(const QueueEntry& entry)
{
    value = entry;
    // The view hears of the new text.
    setData(Qt::UserRole, QVariant());
}

QVariant QueueItem::data(int role) const
{
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return queueEntryText(value);
    return QListWidgetItem::data(role);
}
