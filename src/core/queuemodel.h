// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef QUEUEMODEL_H
#define QUEUEMODEL_H

#include "queueentry.h"
#include "queueleft.h"
#include "queueorder.h"

#include <QAbstractListModel>
#include <QVector>

class QSettings;

// The transfer queue: its entries in the order they are fetched, whether it is held, and a
// stored queue that was not restored, kept behind them in the store. Rows are moved, never
// taken out and put back, so that persistent indexes (the running row, a waiting question's)
// follow their entries.
class QueueModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        // The entry's size in bytes, where the listing gave it.
        SizeRole = Qt::UserRole + 1,
        // The entry's EntryState, as an int.
        StateRole,
        // Why its last attempt failed, for a failed entry.
        FailureRole,
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Rows are dragged; drops land between rows only.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDropActions() const override;
    bool moveRows(const QModelIndex& sourceParent, int sourceRow, int count, const QModelIndex& destinationParent,
                  int destinationChild) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

    const QVector<QueueEntry>& entries() const { return rows; }
    // A default entry for a row out of range.
    QueueEntry entry(int row) const;
    void setEntry(int row, const QueueEntry& entry);
    void append(const QueueEntry& entry);
    bool contains(const QueueEntry& entry) const;
    // Nothing for a row that has left the queue.
    void remove(const QPersistentModelIndex& row);
    // The entry stays, passed over, until it is retried or removed.
    void markFailed(int row, const QString& failure);
    // A failed entry waits again; false when the row holds none.
    bool retry(int row);
    // The row to start next; -1 when none waits.
    int next() const;
    QueueLeft left(qint64 headDoneBytes) const;
    // Rows before `firstMovable` keep their places; one row move each.
    void move(const QVector<int>& selectedRows, QueueMove move, int firstMovable);

    bool paused() const { return held; }
    void setPaused(bool paused);

    // Restored from the store: these entries are queued, held or not.
    void restore(const QVector<QueueEntry>& entries, bool paused);
    // A stored queue not restored now is written back behind this run's entries, held as it was.
    void keepUnrestored(const QVector<QueueEntry>& entries, bool paused);
    void save(QSettings& settings) const;

signals:
    void pausedChanged(bool paused);

private:
    bool isRow(int row) const { return row >= 0 && row < rows.size(); }

    QVector<QueueEntry> rows;
    bool held = false;
    QVector<QueueEntry> unrestored;
    bool unrestoredPaused = false;
};

#endif // QUEUEMODEL_H
