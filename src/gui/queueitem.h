// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef QUEUEITEM_H
#define QUEUEITEM_H

#include "queueentry.h"
#include "visibletextdelegate.h"

#include <QListWidgetItem>

// One row of the download queue: it holds its entry's value, and its text is drawn from it.
class QueueItem : public QListWidgetItem
{
public:
    enum { Type = QListWidgetItem::UserType + 1 };
    // The entry's size in bytes, where the listing gave it.
    static constexpr int SizeRole = Qt::UserRole + 1;

    explicit QueueItem(const QueueEntry& entry);

    const QueueEntry& entry() const { return value; }
    void setEntry(const QueueEntry& entry);
    QVariant data(int role) const override;

private:
    QueueEntry value;
};

// Draws a queue row's text followed by its entry's size, where it is known.
class QueueItemDelegate : public VisibleTextDelegate
{
public:
    using VisibleTextDelegate::VisibleTextDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

#endif // QUEUEITEM_H
