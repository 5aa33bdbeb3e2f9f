// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "queuemodel.h"

#include "queuestorage.h"
#include "rsynccommand.h"

#include <QCoreApplication>
#include <QSettings>


int QueueModel::rowCount(const QModelIndex& parent) const
{
    // A flat list, so only the invisible root has children.
    return parent.isValid() ? 0 : rows.size();
}

static QString rowText(const QueueEntry& entry)
{
    if (entry.state == EntryState::Failed)
        //: A queue row whose last attempt failed; %1 is the row's usual text
        return QCoreApplication::translate("QueueItem", "Failed: %1").arg(queueEntryText(entry));
    return queueEntryText(entry);
}

// A failed entry's reason, else the options its transfer runs without.
static QVariant toolTip(const QueueEntry& entry)
{
    if (entry.state == EntryState::Failed)
        return entry.failure;
    if (entry.leftOutOptions.isEmpty())
        return QVariant();
    QStringList options;
    for (const QString& option : entry.leftOutOptions)
        options << optionText(option);
    //: A queue row's tool tip; %1 lists rsync options, as "--partial-dir, --xattrs"
    return QCoreApplication::translate("QueueItem", "Transferred without %1: the server refuses it.")
        .arg(options.join(QStringLiteral(", ")));
}

QVariant QueueModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.parent().isValid() || !isRow(index.row()))
        return QVariant();
    const QueueEntry& entry = rows[index.row()];
    switch (role) {
    // Display and edit roles both give the row's text, which starts with "Failed: " for a failed
    // entry.
    case Qt::DisplayRole:
    case Qt::EditRole:
        return rowText(entry);
    case Qt::ToolTipRole:
        return toolTip(entry);
    case SizeRole:
        return entry.size;
    case StateRole:
        return int(entry.state);
    case FailureRole:
        return entry.failure;
    default:
        return QVariant();
    }
}

Qt::ItemFlags QueueModel::flags(const QModelIndex& index) const
{
    // The invalid index is the space between rows and accepts drops. Rows themselves lack
    // ItemIsDropEnabled, so nothing lands on a row.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren;
}

Qt::DropActions QueueModel::supportedDropActions() const
{
    return Qt::MoveAction;
}

bool QueueModel::moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                          const QModelIndex& destinationParent, int destinationChild)
{
    // Rejects child parents and ranges outside the list. destinationChild may equal rows.size(),
    // which means after the last row.
    if (sourceParent.isValid() || destinationParent.isValid() || count < 1 || sourceRow < 0
        || sourceRow + count > rows.size() || destinationChild < 0 || destinationChild > rows.size())
        return false;
    // Refused, as a move onto the rows themselves is.
    if (!beginMoveRows(QModelIndex(), sourceRow, sourceRow + count - 1, QModelIndex(), destinationChild))
        return false;
    const QVector<QueueEntry> moved = rows.mid(sourceRow, count);
    rows.remove(sourceRow, count);
    // destinationChild counts rows as they were before the removal. Moving rows 2 and 3 to 5 in
    // [0..5] leaves [0,1,4,5] after removal, so place is 3 and the result is [0,1,4,2,3,5].
    const int place = destinationChild > sourceRow ? destinationChild - count : destinationChild;
    for (int i = 0; i < count; ++i)
        rows.insert(place + i, moved[i]);
    endMoveRows();
    return true;
}

bool QueueModel::removeRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || count < 1 || row < 0 || row + count > rows.size())
        return false;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    rows.remove(row, count);
    endRemoveRows();
    return true;
}

QueueEntry QueueModel::entry(int row) const
{
    // QVector::value gives a default-constructed entry out of range: a waiting download naming no
    // item.
    return rows.value(row);
}

void QueueModel::setEntry(int row, const QueueEntry& entry)
{
    if (!isRow(row))
        return;
    rows[row] = entry;
    emit dataChanged(index(row), index(row));
}

void QueueModel::append(const QueueEntry& entry)
{
    beginInsertRows(QModelIndex(), rows.size(), rows.size());
    rows << entry;
    endInsertRows();
}

bool QueueModel::contains(const QueueEntry& entry) const
{
    return rows.contains(entry);
}

void QueueModel::remove(const QPersistentModelIndex& row)
{
    if (row.isValid() && row.model() == this)
        removeRows(row.row(), 1);
}

void QueueModel::markFailed(int row, const QString& failure)
{
    QueueEntry failed = entry(row);
    failed.state = EntryState::Failed;
    failed.failure = failure;
    // For a row out of range, setEntry ignores the change, so nothing is marked.
    setEntry(row, failed);
}

bool QueueModel::retry(int row)
{
    QueueEntry again = entry(row);
    // Out of range, entry() gives a default entry, which is Waiting rather than Failed, so such a
    // row is refused either way.
    if (!isRow(row) || again.state != EntryState::Failed)
        return false;
    again.state = EntryState::Waiting;
    again.failure.clear();
    setEntry(row, again);
    return true;
}

int QueueModel::next() const
{
    return nextQueueEntry(rows);
}

QueueLeft QueueModel::left(qint64 headDoneBytes) const
{
    return queueLeft(rows, headDoneBytes);
}

void QueueModel::move(const QVector<int>& selectedRows, QueueMove move, int firstMovable)
{
    QList<QPersistentModelIndex> wanted;
    // movedRows gives the old row for each new place. The persistent indexes keep pointing at
    // those entries while earlier moves shift rows. Each wanted row is at or below its place,
    // because the places above are already filled.
    for (int oldRow : movedRows(rows.size(), selectedRows, move, firstMovable))
        wanted << QPersistentModelIndex(index(oldRow));
    // The places before `place` hold their entries already: each move brings one up.
    for (int place = 0; place < wanted.size(); ++place)
        if (wanted[place].row() != place)
            moveRow(QModelIndex(), wanted[place].row(), QModelIndex(), place);
}

void QueueModel::setPaused(bool paused)
{
    // pausedChanged is emitted only when the held state actually changes.
    if (held == paused)
        return;
    held = paused;
    emit pausedChanged(held);
}

void QueueModel::restore(const QVector<QueueEntry>& entries, bool paused)
{
    setPaused(paused);
    // beginInsertRows needs last >= first, so an empty list inserts nothing. The paused state is
    // still applied before this check.
    if (entries.isEmpty())
        return;
    // Restored entries go after any entries already queued during this run.
    beginInsertRows(QModelIndex(), rows.size(), rows.size() + entries.size() - 1);
    rows += entries;
    endInsertRows();
}

void QueueModel::keepUnrestored(const QVector<QueueEntry>& entries, bool paused)
{
    // These entries stay outside rows, so they are neither shown nor started; only save writes
    // them back.
    unrestored = entries;
    unrestoredPaused = paused;
}

void QueueModel::save(QSettings& settings) const
{
    // Unrestored entries are written behind this run's rows. The stored queue is held if either
    // this queue or the unrestored one was held.
    writeQueue(settings, rows + unrestored);
    writeQueuePaused(settings, held || unrestoredPaused);
}
