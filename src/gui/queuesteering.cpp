// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// Steering the download queue: several entries removed at once, the order changed by the
// menu, its keys or dragging, the whole queue paused and resumed, and what is left.
#include "displaytext.h"
#include "mainwindow.h"
#include "queueleft.h"
#include "queuerunner.h"
#include "transferend.h"
#include "ui_mainwindow.h"

#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPersistentModelIndex>
#include <QStatusBar>

#include <algorithm>

// Each action is parented to the list and added to it, and with a widget shortcut context its keys
// act only while the list has focus, so the same keys elsewhere in the window are left alone.
static QAction* queueAction(QWidget* view, const QString& text, const QKeySequence& keys)
{
    auto* action = new QAction(text, view);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WidgetShortcut);
    action->setShortcutVisibleInContextMenu(true);
    view->addAction(action);
    return action;
}

// The label is created before the queue's signals are connected and before the first
// showQueueLeft, which reads it.
void MainWindow::setupQueueSteering()
{
    QListView* view = ui->listDownload;
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setDefaultDropAction(Qt::MoveAction);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, &MainWindow::showQueueMenu);
    steering.remove = queueAction(view, tr("Remove from queue"), QKeySequence(Qt::Key_Delete));
    // Delete is read by the queue's key filter, which knows the entries at hand.
    steering.remove->setShortcutContext(Qt::WidgetShortcut);
    connect(steering.remove, &QAction::triggered, this, &MainWindow::removeSelectedEntries);
    // The lambda below turns the index into QueueMove(i), so the order of these rows decides which
    // move each action makes.
    const std::pair<QString, QKeySequence> moves[] = {{tr("Move to top"), QKeySequence(Qt::CTRL + Qt::Key_Home)},
                                                      {tr("Move up"), QKeySequence(Qt::CTRL + Qt::Key_Up)},
                                                      {tr("Move down"), QKeySequence(Qt::CTRL + Qt::Key_Down)},
                                                      {tr("Move to bottom"), QKeySequence(Qt::CTRL + Qt::Key_End)}};
    for (int i = 0; i < 4; ++i) {
        steering.moves[i] = queueAction(view, moves[i].first, moves[i].second);
        connect(steering.moves[i], &QAction::triggered, this, [this, i] { moveSelectedEntries(QueueMove(i)); });
    }
    // Parented to the window rather than added to the list, these two actions have no list
    // shortcut; resume starts disabled and showQueuePaused keeps exactly one of the pair enabled.
    steering.pause = new QAction(tr("Pause the queue"), this);
    steering.resume = new QAction(tr("Resume the queue"), this);
    steering.resume->setEnabled(false);
    connect(steering.pause, &QAction::triggered, this, &MainWindow::pauseQueue);
    connect(steering.resume, &QAction::triggered, this, &MainWindow::resumeQueue);
    // A stretch of 1 lets the line take the status bar's spare width.
    steering.left = new QLabel(this);
    steering.left->setAccessibleName(tr("What is left in the queue"));
    statusBar()->addPermanentWidget(steering.left, 1);
    // rowsMoved comes from drags and from the menu's moves alike; inserts and removals only change
    // what is left.
    connect(queue, &QAbstractItemModel::rowsMoved, this, &MainWindow::queueOrderChanged);
    connect(queue, &QAbstractItemModel::rowsInserted, this, &MainWindow::showQueueLeft);
    connect(queue, &QAbstractItemModel::rowsRemoved, this, &MainWindow::showQueueLeft);
    connect(queue, &QueueModel::pausedChanged, this, &MainWindow::showQueuePaused);
    // Each progress report redraws the line, so the time estimate follows the current speed.
    connect(this, &MainWindow::progressSignal, this, &MainWindow::showQueueLeft);
    showQueueLeft();
}

void MainWindow::showQueueMenu(const QPoint& place)
{
    // Off an entry there is no row to act on, so only pausing or resuming is offered.
    const bool onEntry = ui->listDownload->indexAt(place).isValid();
    QMenu menu(ui->listDownload);
    if (onEntry) {
        menu.addAction(steering.remove);
        menu.addSeparator();
        for (QAction* move : steering.moves)
            menu.addAction(move);
        menu.addSeparator();
    }
    // Only the action that changes the queue's present state is offered.
    menu.addAction(queue->paused() ? steering.resume : steering.pause);
    menu.exec(ui->listDownload->viewport()->mapToGlobal(place));
}

// ------------------------------------------------------------ several entries at once

QList<QPersistentModelIndex> MainWindow::selectedQueueRows() const
{
    // Persistent indexes keep pointing at their entries while earlier rows are removed or moved;
    // the sort puts them in row order, which the selection model does not promise.
    QList<QPersistentModelIndex> rows;
    for (const QModelIndex& index : ui->listDownload->selectionModel()->selectedRows())
        rows << QPersistentModelIndex(index);
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.row() < b.row(); });
    return rows;
}

void MainWindow::removeSelectedEntries()
{
    const QList<QPersistentModelIndex> rows = selectedQueueRows();
    // Zero or one selected row goes to the single-entry question; with nothing selected the
    // current row is used, and with no current row nothing happens.
    if (rows.size() <= 1) {
        const QModelIndex entry = rows.isEmpty() ? ui->listDownload->currentIndex() : QModelIndex(rows[0]);
        if (entry.isValid())
            on_listDownload_clicked(entry);
        return;
    }
    // A run number of 0 means nothing runs; comparing it again tells whether the transfer found is
    // still the same run.
    const quint64 running = runner->runNumber();
    const auto holdsRunning = [&] {
        return running != 0 && std::any_of(rows.begin(), rows.end(), [&](const auto& row) {
                   return row.isValid() && runner->isTransferRow(row.row()) && running == runner->runNumber();
               });
    };
    // The check is repeated after the box because the event loop runs while it is open: if the
    // transfer asked about ends meanwhile, a Yes no longer stops anything.
    const bool askedWithRunning = holdsRunning();
    const QMessageBox::StandardButton answer = askRemoveEntries(rows.size(), askedWithRunning);
    // Cancel always keeps everything; No keeps everything only in the two-button box, while with a
    // running entry it means remove the others and let that one finish.
    if (answer == QMessageBox::Cancel || (answer == QMessageBox::No && !askedWithRunning))
        return;
    // The answer applies to the entries asked about that are still queued; a stop, to the
    // transfer that ran when it was asked, if it still runs.
    const bool stopRunning = askedWithRunning && answer == QMessageBox::Yes && holdsRunning();
    // The running entry's row is never removed here, even on Yes; it is only stopped below.
    for (const QPersistentModelIndex& row : rows)
        if (row.isValid() && !(runner->isRunning() && runner->isTransferRow(row.row())))
            queue->remove(row);
    if (stopRunning)
        runner->stop(StopReason::User);
    // The new queue is saved once, after all removals.
    runner->autosave();
}

QMessageBox::StandardButton MainWindow::askRemoveEntries(int count, bool withRunning)
{
    const QString title = QCoreApplication::applicationName();
    // The default button removes nothing: No without a running entry, Cancel with one.
    if (!withRunning)
        return QMessageBox::question(this, title, tr("Do you want to delete these %1 files from download queue ?").arg(count),
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return QMessageBox::question(
        this, title,
        tr("Do you want to delete these %1 files from download queue ?\nOne of them is downloading: Yes stops it "
           "too, No lets it finish.")
            .arg(count),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel);
}

// ------------------------------------------------------------ order

// The running entry's row: nothing moves above it while it runs.
int MainWindow::firstMovableRow() const
{
    // For example, with the running entry at row 0 moves start at row 1; with nothing running the
    // whole list is movable.
    return runner->isRunning() && runner->runningRow().isValid() ? runner->runningRow().row() + 1 : 0;
}

void MainWindow::moveSelectedEntries(QueueMove move)
{
    QVector<int> selected;
    for (const QPersistentModelIndex& row : selectedQueueRows())
        selected << row.row();
    // The flag stops each rowsMoved that the move emits from running queueOrderChanged in the
    // middle of it; it is run once at the end instead.
    reorderingQueue = true;
    queue->move(selected, move, firstMovableRow());
    reorderingQueue = false;
    if (!selected.isEmpty())
        ui->listDownload->scrollTo(selectedQueueRows().first());
    queueOrderChanged();
}

void MainWindow::queueOrderChanged()
{
    if (reorderingQueue)
        return;
    // A drop above the running entry puts it back first.
    const QPersistentModelIndex running = runner->runningRow();
    // For example, a drag that leaves the running entry at row 1 moves it back to row 0; the flag
    // keeps that move from calling this method again.
    if (runner->isRunning() && running.isValid() && running.row() > 0) {
        reorderingQueue = true;
        queue->move({running.row()}, QueueMove::ToTop, 0);
        reorderingQueue = false;
    }
    ui->listDownload->viewport()->update();
    // The order is saved after every change, dragged or moved by the menu.
    runner->autosave();
    showQueueLeft();
}

// ------------------------------------------------------------ pause and resume

void MainWindow::pauseQueue()
{
    // The actions are not toggled here: the queue's pausedChanged reaches showQueuePaused.
    runner->pause();
}

void MainWindow::resumeQueue()
{
    runner->resume();
}

void MainWindow::showQueuePaused()
{
    steering.pause->setEnabled(!queue->paused());
    steering.resume->setEnabled(queue->paused());
    showQueueLeft();
}

// ------------------------------------------------------------ what is left

QString MainWindow::queueLeftText() const
{
    // An empty queue gives an empty line unless it is paused.
    if (queue->rowCount() == 0)
        return queue->paused() ? tr("Queue paused") : QString();
    // Of the running entry, the part rsync reported as done is no longer left.
    const QueueLeft left = runner->left(ui->progressBar->value());
    //: %1 is a number of files, %2 an amount of bytes, such as “12.50 MiB”
    QString text = tr("Files left: %1 (%2)").arg(left.entries).arg(QLocale().formattedDataSize(left.bytes));
    if (left.unknownSizes > 0)
        text += ' ' + tr("(%1 of unknown size)").arg(left.unknownSizes);
    // The speed is 0 when nothing runs, which leaves the estimate out.
    const double speed =
        runner->isRunning() ? speedBytesPerSecond(QString::fromStdString(transfer->progress().speed)) : 0;
    // A paused queue shows no estimate; otherwise, for example, 12,000,000 bytes left at 1,000,000
    // bytes per second gives 12 seconds, the cast dropping any fraction.
    if (queue->paused())
        text += QStringLiteral(" — ") + tr("Queue paused");
    else if (speed > 0)
        //: %1 is a time as hours:minutes:seconds
        text += QStringLiteral(" — ") + tr("about %1 at the current speed").arg(durationText(qint64(left.bytes / speed)));
    return text;
}

// Also the tray icon's tool tip, which shows the same line: with each new progress too.
void MainWindow::showQueueLeft()
{
    // The text is worked out once and given to both the label and the tray's tool tip.
    const QString left = queueLeftText();
    steering.left->setText(left);
    showTrayToolTip(left);
}
