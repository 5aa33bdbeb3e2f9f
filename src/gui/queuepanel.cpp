// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "queuepanel.h"

#include "displaytext.h"
#include "progresstext.h"
#include "queueleft.h"
#include "queuemodel.h"
#include "queuerunner.h"
#include "trace.h"
#include "transfer.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QProgressBar>
#include <QStatusBar>

#include <algorithm>

static QAction* queueAction(QWidget* view, const QString& text, const QKeySequence& keys)
{
    auto* action = new QAction(text, view);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WidgetShortcut);
    action->setShortcutVisibleInContextMenu(true);
    view->addAction(action);
    return action;
}

QueuePanel::QueuePanel(const QueueWidgets& widgets, QueueRunner* runner, const QStringList& unitText,
                       std::function<void(const QModelIndex& entry)> askAboutEntry, QObject* parent)
    : QObject(parent)
    , view(widgets.view)
    , progressBar(widgets.progressBar)
    , runner(runner)
    , queue(runner->queue())
    , unitText(unitText)
    , askAboutEntry(std::move(askAboutEntry))
{
    setObjectName(QStringLiteral("queuePanel"));
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setDefaultDropAction(Qt::MoveAction);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, &QueuePanel::showMenu);
    view->installEventFilter(this);
    setupActions();
    TRACE("Hiding progress bar");
    progressBar->hide();
    left = new QLabel(widgets.statusBar);
    left->setAccessibleName(tr("What is left in the queue"));
    widgets.statusBar->addPermanentWidget(left, 1);
    // The runner tells the progress at most once per its redraw interval, the last state at once.
    connect(runner, &QueueRunner::starting, this, &QueuePanel::transferStarting);
    connect(runner, &QueueRunner::progressed, this, &QueuePanel::drawProgress);
    connect(runner, &QueueRunner::runOver, this, &QueuePanel::transferOver);
    connectQueue();
    showLeft();
}

void QueuePanel::setupActions()
{
    // Delete is read by the key filter, which knows the entries at hand.
    remove = queueAction(view, tr("Remove from queue"), QKeySequence(Qt::Key_Delete));
    connect(remove, &QAction::triggered, this, &QueuePanel::removeSelectedEntries);
    const std::pair<QString, QKeySequence> moveTexts[] = {
        {tr("Move to top"), QKeySequence(Qt::CTRL + Qt::Key_Home)},
        {tr("Move up"), QKeySequence(Qt::CTRL + Qt::Key_Up)},
        {tr("Move down"), QKeySequence(Qt::CTRL + Qt::Key_Down)},
        {tr("Move to bottom"), QKeySequence(Qt::CTRL + Qt::Key_End)}};
    for (int i = 0; i < 4; ++i) {
        moves[i] = queueAction(view, moveTexts[i].first, moveTexts[i].second);
        connect(moves[i], &QAction::triggered, this, [this, i] { moveSelectedEntries(QueueMove(i)); });
    }
    pause = new QAction(tr("Pause the queue"), this);
    resume = new QAction(tr("Resume the queue"), this);
    resume->setEnabled(false);
    connect(pause, &QAction::triggered, this, &QueuePanel::pauseQueue);
    connect(resume, &QAction::triggered, this, &QueuePanel::resumeQueue);
}

void QueuePanel::connectQueue()
{
    connect(queue, &QAbstractItemModel::rowsMoved, this, &QueuePanel::orderChanged);
    connect(queue, &QAbstractItemModel::rowsInserted, this, &QueuePanel::showLeft);
    connect(queue, &QAbstractItemModel::rowsRemoved, this, &QueuePanel::showLeft);
    connect(queue, &QueueModel::pausedChanged, this, &QueuePanel::showPaused);
}

// Delete, alone or from the keypad, removes the entries at hand; it is taken before the
// window's shortcuts.
bool QueuePanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != view || (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride))
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Delete || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QObject::eventFilter(watched, event);
    event->accept();
    if (event->type() == QEvent::KeyPress)
        removeSelectedEntries();
    return true;
}

void QueuePanel::showMenu(const QPoint& place)
{
    const bool onEntry = view->indexAt(place).isValid();
    QMenu menu(view);
    if (onEntry) {
        menu.addAction(remove);
        menu.addSeparator();
        for (QAction* move : moves)
            menu.addAction(move);
        menu.addSeparator();
    }
    menu.addAction(queue->paused() ? resume : pause);
    menu.exec(view->viewport()->mapToGlobal(place));
}

// ------------------------------------------------------------ several entries at once

QList<QPersistentModelIndex> QueuePanel::selectedRows() const
{
    QList<QPersistentModelIndex> rows;
    for (const QModelIndex& index : view->selectionModel()->selectedRows())
        rows << QPersistentModelIndex(index);
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.row() < b.row(); });
    return rows;
}

void QueuePanel::removeSelectedEntries()
{
    const QList<QPersistentModelIndex> rows = selectedRows();
    if (rows.size() <= 1) {
        const QModelIndex entry = rows.isEmpty() ? view->currentIndex() : QModelIndex(rows[0]);
        if (entry.isValid())
            askAboutEntry(entry);
        return;
    }
    const quint64 running = runner->runNumber();
    const auto holdsRunning = [&] {
        return running != 0 && std::any_of(rows.begin(), rows.end(), [&](const auto& row) {
                   return row.isValid() && runner->isTransferRow(row.row()) && running == runner->runNumber();
               });
    };
    const bool askedWithRunning = holdsRunning();
    const QMessageBox::StandardButton answer = askRemoveEntries(rows.size(), askedWithRunning);
    if (answer == QMessageBox::Cancel || (answer == QMessageBox::No && !askedWithRunning))
        return;
    // The answer applies to the entries asked about that are still queued; a stop, to the
    // transfer that ran when it was asked, if it still runs.
    const bool stopRunning = askedWithRunning && answer == QMessageBox::Yes && holdsRunning();
    for (const QPersistentModelIndex& row : rows)
        if (row.isValid() && !(runner->isRunning() && runner->isTransferRow(row.row())))
            queue->remove(row);
    if (stopRunning)
        runner->stop(StopReason::User);
    runner->autosave();
}

QMessageBox::StandardButton QueuePanel::askRemoveEntries(int count, bool withRunning)
{
    const QString title = QCoreApplication::applicationName();
    if (!withRunning)
        return QMessageBox::question(view->window(), title,
                                     tr("Do you want to delete these %1 files from download queue ?").arg(count),
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return QMessageBox::question(
        view->window(), title,
        tr("Do you want to delete these %1 files from download queue ?\nOne of them is downloading: Yes stops it "
           "too, No lets it finish.")
            .arg(count),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel);
}

// ------------------------------------------------------------ order

// The running entry's row: nothing moves above it while it runs.
int QueuePanel::firstMovableRow() const
{
    const QPersistentModelIndex running = runner->runningRow();
    return runner->isRunning() && running.isValid() ? running.row() + 1 : 0;
}

void QueuePanel::moveSelectedEntries(QueueMove move)
{
    QVector<int> selected;
    for (const QPersistentModelIndex& row : selectedRows())
        selected << row.row();
    reordering = true;
    queue->move(selected, move, firstMovableRow());
    reordering = false;
    if (!selected.isEmpty())
        view->scrollTo(selectedRows().first());
    orderChanged();
}

void QueuePanel::orderChanged()
{
    if (reordering)
        return;
    // A drop above the running entry puts it back first.
    const QPersistentModelIndex running = runner->runningRow();
    if (runner->isRunning() && running.isValid() && running.row() > 0) {
        reordering = true;
        queue->move({running.row()}, QueueMove::ToTop, 0);
        reordering = false;
    }
    view->viewport()->update();
    runner->autosave();
    showLeft();
}

// ------------------------------------------------------------ pause and resume

// The running transfer stops and its entry stays at the head with its partial file;
// nothing starts until the queue is resumed.
void QueuePanel::pauseQueue()
{
    runner->pause();
}

// The head is fetched again; rsync takes up its partial file where it stopped.
void QueuePanel::resumeQueue()
{
    runner->resume();
}

void QueuePanel::showPaused()
{
    pause->setEnabled(!queue->paused());
    resume->setEnabled(queue->paused());
    showLeft();
}

// ------------------------------------------------------------ what is left

QString QueuePanel::leftText() const
{
    if (queue->rowCount() == 0)
        return queue->paused() ? tr("Queue paused") : QString();
    // Of the running entry, the part rsync reported as done is no longer left.
    const QueueLeft left = runner->left(progressBar->value());
    //: %1 is a number of files, %2 an amount of bytes, such as “12.50 MiB”
    QString text = tr("Files left: %1 (%2)").arg(left.entries).arg(QLocale().formattedDataSize(left.bytes));
    if (left.unknownSizes > 0)
        text += ' ' + tr("(%1 of unknown size)").arg(left.unknownSizes);
    const double speed =
        runner->isRunning() ? speedBytesPerSecond(QString::fromStdString(runner->transfer()->progress().speed)) : 0;
    if (queue->paused())
        text += QStringLiteral(" — ") + tr("Queue paused");
    else if (speed > 0)
        //: %1 is a time as hours:minutes:seconds
        text += QStringLiteral(" — ") + tr("about %1 at the current speed").arg(durationText(qint64(left.bytes / speed)));
    return text;
}

void QueuePanel::showLeft()
{
    const QString leftNow = leftText();
    left->setText(leftNow);
    emit trayToolTipChanged(trayToolTip(leftNow));
}

QString QueuePanel::trayToolTip(const QString& leftNow) const
{
    QStringList lines;
    if (runner->isRunning())
        lines << trayToolTipText(runner->transfer()->entry(), runner->transfer()->progress());
    if (!leftNow.isEmpty())
        lines << leftNow;
    return lines.join('\n');
}

// ------------------------------------------------------------ progress

void QueuePanel::transferStarting()
{
    progressBar->setFormat(progressBarText(QString(), QString()));
    progressBar->setValue(0);
    progressBar->show();
}

void QueuePanel::transferOver()
{
    progressBar->hide();
    showLeft();
}

// The line of what is left and the tray's tool tip follow the bar.
void QueuePanel::drawProgress()
{
    const Transfer& transfer = *runner->transfer();
    const ProgressDisplay shown = progressDisplay(transfer.progress(), transfer.elapsedMs(), unitText);
    // The bar is drawn once, from the event loop, with its new value and text: a new value
    // alone would have it drawn at once, and the text once more after.
    progressBar->setUpdatesEnabled(false);
    progressBar->setValue(shown.percent);
    progressBar->setFormat(shown.text);
    progressBar->setUpdatesEnabled(true);
    showLeft();
    emit progressDrawn(shown.percent, shown.text);
}
