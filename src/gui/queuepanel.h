// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef QUEUEPANEL_H
#define QUEUEPANEL_H

#include "queueorder.h"
#include "transferend.h"

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPersistentModelIndex>
#include <QStringList>
#include <QTimer>

#include <functional>

class QAction;
class QLabel;
class QListView;
class QProgressBar;
class QStatusBar;
class QueueModel;
class Transfer;

// What the queue panel reads of the queue's run, and asks of it.
struct QueueRunHooks {
    // The number of the run under way, 0 when none: an answer about one run applies to no other.
    std::function<quint64()> runNumber;
    // The running entry's row; invalid when there is none or it left the queue.
    std::function<QPersistentModelIndex()> runningRow;
    // Whether a stop is about that row: the running entry's, else the head of the queue.
    std::function<bool(int row)> isTransferRow;
    // Of the running transfer, else of the last one: its entry, progress and time.
    std::function<const Transfer&()> transfer;
    std::function<void(StopReason)> stop;
    // Nothing starts any more: the pause before the next transfer is cut short.
    std::function<void()> holdNext;
    std::function<void()> startNext;
    // The question a click on a row asks about it.
    std::function<void(const QModelIndex& entry)> askAboutEntry;
    // The queue's entries or their order changed: kept where the user wants them kept.
    std::function<void()> queueChanged;
};

// The widgets of the window's form that show the queue.
struct QueueWidgets {
    QListView* view;
    QProgressBar* progressBar;
    // Holds the line that says what is left.
    QStatusBar* statusBar;
};

// The download queue as the window shows it: the list's actions and menu, several entries
// removed at once, the order changed by the menu, its keys or dragging, the whole queue
// paused and resumed, the line that says what is left, and the running transfer's progress.
class QueuePanel : public QObject
{
    Q_OBJECT

public:
    // The progress is drawn with the latest state at most once per interval, however fast
    // rsync prints.
    static constexpr int progressRedrawMs = 250;

    // `unitText`: the size units, from bytes up, the progress shows amounts in.
    QueuePanel(const QueueWidgets& widgets, QueueModel* queue, const QStringList& unitText, QueueRunHooks run,
               QObject* parent);

    // For the tray's menu as well.
    QAction* pauseAction() const { return pause; }
    QAction* resumeAction() const { return resume; }
    const QLabel* leftLine() const { return left; }

    // A transfer is about to start: the bar shows nothing of the one before.
    void transferStarting();
    void transferProgressed();
    // Its last state is drawn at once.
    void transferEnding();
    // Its row is done with: the bar hides, and the line tells what is left now.
    void transferOver();

signals:
    // The bar was drawn with that percent and text.
    void progressDrawn(int percent, const QString& text);
    // The tray icon's tool tip: the running transfer and how far it is, then what is left.
    void trayToolTipChanged(const QString& toolTip);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupActions();
    void connectQueue();
    void showMenu(const QPoint& place);
    QList<QPersistentModelIndex> selectedRows() const;
    void removeSelectedEntries();
    QMessageBox::StandardButton askRemoveEntries(int count, bool withRunning);
    int firstMovableRow() const;
    void moveSelectedEntries(QueueMove move);
    void orderChanged();
    void pauseQueue();
    void resumeQueue();
    void showPaused();
    QString leftText() const;
    void showLeft();
    QString trayToolTip(const QString& leftNow) const;
    void drawProgress();

    QListView* const view;
    QProgressBar* const progressBar;
    QueueModel* const queue;
    const QStringList unitText;
    const QueueRunHooks run;
    QAction* remove = nullptr;
    QAction* moves[4] = {};
    QAction* pause = nullptr;
    QAction* resume = nullptr;
    QLabel* left = nullptr;
    // The queue's rows are being moved one by one: the end of each move is not an order change.
    bool reordering = false;
    QTimer progressRedraw;
    // The transfer's progress changed since it was last drawn.
    bool progressUndrawn = false;
};

#endif // QUEUEPANEL_H
