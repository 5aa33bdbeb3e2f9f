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

#include <functional>

class QAction;
class QLabel;
class QListView;
class QProgressBar;
class QStatusBar;
class QueueModel;
class QueueRunner;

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
    // `unitText`: the size units, from bytes up, the progress shows amounts in. `askAboutEntry`:
    // the question a click on a row asks about it.
    QueuePanel(const QueueWidgets& widgets, QueueRunner* runner, const QStringList& unitText,
               std::function<void(const QModelIndex& entry)> askAboutEntry, QObject* parent);

    // For the tray's menu as well.
    QAction* pauseAction() const { return pause; }
    QAction* resumeAction() const { return resume; }
    const QLabel* leftLine() const { return left; }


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
    // A transfer is about to start: the bar shows nothing of the one before.
    void transferStarting();
    void drawProgress();
    // Its row is done with: the bar hides, and the line tells what is left now.
    void transferOver();

    QListView* const view;
    QProgressBar* const progressBar;
    QueueRunner* const runner;
    QueueModel* const queue;
    const QStringList unitText;
    const std::function<void(const QModelIndex&)> askAboutEntry;
    QAction* remove = nullptr;
    QAction* moves[4] = {};
    QAction* pause = nullptr;
    QAction* resume = nullptr;
    QLabel* left = nullptr;
    // The queue's rows are being moved one by one: the end of each move is not an order change.
    bool reordering = false;
};

#endif // QUEUEPANEL_H
