// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "queueitem.h"

#include <QCoreApplication>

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
    const bool failed = value.state == EntryState::Failed;
    if ((role == Qt::DisplayRole || role == Qt::EditRole) && failed)
        //: A queue row whose last attempt failed; %1 is the row's usual text
        return QCoreApplication::translate("QueueItem", "Failed: %1").arg(queueEntryText(value));
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return queueEntryText(value);
    if (role == SizeRole)
        return value.size;
    if (role == Qt::ToolTipRole && failed)
        return value.failure;
    return QListWidgetItem::data(role);
}

void QueueItemDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    VisibleTextDelegate::initStyleOption(option, index);
    bool known = false;
    const qint64 size = index.data(QueueItem::SizeRole).toLongLong(&known);
    if (known && size >= 0)
        option->text += QStringLiteral("   (") + option->locale.formattedDataSize(size) + ')';
}
