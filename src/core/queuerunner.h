// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef QUEUERUNNER_H
#define QUEUERUNNER_H

#include "queueentry.h"
#include "queueleft.h"
#include "queuequestions.h"
#include "transferend.h"

#include <QHash>
#include <QObject>
#include <QPersistentModelIndex>
#include <QStringList>
#include <QTimer>
#include <QVector>

class Credentials;
class QSettings;
class QueueModel;
class Transfer;

// The queue row the transfer runs, and the login it runs with.
struct CurrentRun {
    QueueEntry entry;
    QString savePath;
    QString password;
    // Its row in the queue; invalid once the row has left it.
    QPersistentModelIndex row;
    // The transfer's run number from its start until its end is handled, 0 otherwise: an
    // answer about one run applies to no other.
    quint64 number = 0;

    bool underWay() const { return number != 0; }
    // Back to no run at all.
    void clear();
};

// Runs the queue, one entry at a time, in its order: makes the next entry ready (its
// login, save folder and address's IP version), starts it after a pause, and decides what
// its end means for its row. Questions go through QueueQuestions. Nothing starts while the
// queue is paused.
class QueueRunner : public QObject
{
    Q_OBJECT
public:
    QueueRunner(QueueModel* queue, Transfer* transfer, QueueQuestions* questions, QSettings& settings,
                Credentials& credentials, QObject* parent = nullptr);

    QueueModel* queue() const { return entries; }
    Transfer* transfer() const { return rsync; }

    // Queued with the login it was listed with, which an idle queue starts it with.
    void queueWithLogin(const QueueEntry& entry, const QString& password);
    // Starts the next waiting entry when no transfer runs or is about to: every change that
    // may let one start asks here.
    void startNextIfIdle();
    // Runs that entry at once into the save folder, as the transfer of `row` (none: of no row).
    void run(const QueueEntry& entry, const QString& savePath, const QString& password,
             const QPersistentModelIndex& row = QPersistentModelIndex());

    // A transfer runs, or its end is being handled.
    bool isRunning() const { return current.underWay(); }
    // Tells one run from the next: an answer given about one applies to no other. 0 when none runs.
    quint64 runNumber() const { return current.number; }
    // The running entry's row; invalid once it left the queue.
    QPersistentModelIndex runningRow() const { return current.row; }
    // The running entry, while isRunning().
    const QueueEntry& runningEntry() const { return current.entry; }
    // The row a stop is for: the running transfer's, else the head of the queue.
    bool isTransferRow(int row) const;
    // Stops the running transfer; after a quit nothing starts any more.
    void stop(StopReason reason);
    // The failed entry of that row: retried, removed or left as it is, as the person says.
    void askAboutFailed(const QPersistentModelIndex& row);

    bool paused() const;
    // The running transfer stops and its entry stays at the head with its partial file.
    void pause();
    // The head is fetched again; rsync takes up its partial file where it stopped.
    void resume();
    // What is left, of the running entry only the part not done yet.
    QueueLeft left(int runningPercent) const;

    // However fast rsync prints, its progress is told at most once per interval.
    static constexpr int progressRedrawMs = 250;
    int pauseBetweenTransfersMs() const { return pauseMs; }
    void setPauseBetweenTransfersMs(int ms) { pauseMs = ms; }

    void save();
    // The stored queue, restored when its first download has a save folder.
    void restore();
    // The stored queue is kept in the store, behind whatever this run queues.
    void keepStoredForLater();
    void deleteStored();
    // Saves the queue when the person chose to have it saved at each change.
    void autosave();

signals:
    // A transfer is about to start: its progress starts at nothing.
    void starting(const QueueEntry& entry);
    // The running transfer's progress changed; told at most once per progressRedrawMs, and
    // at once when it ends.
    void progressed();
    // The end of a run was handled: its row left the queue, failed, or waits to run again.
    void runOver();
    // An entry arrived, told from the event loop once its end was handled.
    void transferred(const QueueEntry& entry);

private:
    bool headStarted() const;
    void loginFor(QueueEntry* entry, QString* password);
    bool prepareNext(const QPersistentModelIndex& row);
    QString saveFolderFor(const QPersistentModelIndex& row, const QueueEntry& entry);
    void startCurrent();
    void progressChanged();
    void showProgress();
    QVector<QueueEntry> storedQueue();
    // End handling (queuerunend.cpp).
    void transferEnded(TransferFacts facts);
    bool askRetry(const TransferEnd& end, const RsyncComplaint& said);
    void rememberReplacedLogin();
    void endTransfer(bool runAgain, const QString& failure = QString());
    void runAgainWithoutRefusedOption(const RsyncComplaint& said);
    void markFailed(const QPersistentModelIndex& row, const QueueEntry& entry, const QString& failure);
    void failSaveFolderEntries(const QueueEntry& ofModule);

    QueueModel* const entries;
    Transfer* const rsync;
    QueueQuestions* const questions;
    QSettings& settings;
    Credentials& credentials;
    CurrentRun current;
    // Options of Brevoli's own that a daemon's module refuses, by server, port and module: its
    // transfers run without them.
    QHash<QString, QStringList> refusedOptions;
    // The pause before the head of the queue starts, run from the event loop.
    QTimer nextTransferPause;
    int pauseMs = 2000;
    // An entry is being made ready to start (its login, its save folder are asked for).
    bool startingNext = false;
    QTimer progressRedraw;
    // The progress changed since it was last told.
    bool progressUntold = false;
};

#endif // QUEUERUNNER_H
