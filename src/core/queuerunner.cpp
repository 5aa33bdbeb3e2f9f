// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "queuerunner.h"

#include "credentials.h"
#include "knownservers.h"
#include "password.h"
#include "queuemodel.h"
#include "queuestorage.h"
#include "savefolders.h"
#include "trace.h"
#include "transfer.h"

#include <QSettings>

#include <algorithm>
#include <cstdio>

void CurrentRun::clear()
{
    TRACE("clear() => clear object 'downloading'");
    *this = CurrentRun();
}

QueueRunner::QueueRunner(QueueModel* queue, Transfer* transfer, QueueQuestions* questions, QSettings& settings,
                         Credentials& credentials, QObject* parent)
    : QObject(parent)
    , entries(queue)
    , rsync(transfer)
    , questions(questions)
    , settings(settings)
    , credentials(credentials)
{
    connect(rsync, &Transfer::ended, this, &QueueRunner::transferEnded);
    connect(rsync, &Transfer::progressed, this, &QueueRunner::progressChanged);
    nextTransferPause.setSingleShot(true);
    connect(&nextTransferPause, &QTimer::timeout, this, &QueueRunner::startNextIfIdle);
    progressRedraw.setSingleShot(true);
    progressRedraw.setInterval(progressRedrawMs);
    // A coarse timer may fire a twentieth early: the rate is a bound, not an average.
    progressRedraw.setTimerType(Qt::PreciseTimer);
    connect(&progressRedraw, &QTimer::timeout, this, [this] {
        if (progressUntold)
            showProgress();
    });
}

void QueueRunner::queueWithLogin(const QueueEntry& entry, const QString& password)
{
    entries->append(entry);
    if (!headStarted()) {
        current.entry = entry;
        current.password = password;
    }
    startNextIfIdle();
}

// ------------------------------------------------------------ what starts next

// The head of the queue is on its way: transferring, made ready, or waiting for the pause to pass.
bool QueueRunner::headStarted() const
{
    return current.underWay() || startingNext || nextTransferPause.isActive();
}

void QueueRunner::startNextIfIdle()
{
    if (headStarted() || rsync->stopReason() == StopReason::Quit || entries->paused())
        return;
    startingNext = true;
    for (;;) {
        const int next = entries->next();
        if (next < 0)
            break;
        const QPersistentModelIndex row = entries->index(next);
        // The row may leave the queue while its login or save folder is asked for: the
        // next one is then tried, with none of what was read for it.
        if (prepareNext(row)) {
            startingNext = false;
            // A pause asked for meanwhile holds the entry, ready, at the head.
            if (!entries->paused()) {
                current.row = row;
                startCurrent();
            }
            return;
        }
    }
    current.clear();
    startingNext = false;
}

// The login of an entry: the one carried over from its last attempt, the one it was listed
// with, or, for an entry restored from its text alone, the browsed one or a stored one.
void QueueRunner::loginFor(QueueEntry* entry, QString* password)
{
    const bool carried = current.entry == *entry && current.entry.user == entry->user && entry->loginKnown;
    const std::optional<Login> browsed = questions->browsedLogin(*entry);
    if (carried) {
        *password = current.password;
    } else if (entry->loginKnown) {
        const bool browsedUser = browsed && browsed->user == entry->user;
        *password = browsedUser ? browsed->password : storedPassword(entry->user, entry->server, entry->service);
    } else if (browsed && !browsed->user.isEmpty()) {
        entry->user = browsed->user;
        *password = browsed->password;
    } else if (!credentials.users(entry->server, entry->service).isEmpty()) {
        questions->chooseLogin(*entry, &entry->user, password, std::nullopt);
    }
    entry->loginKnown = true;
    if (entry->user.isEmpty())
        password->clear();
}

// Makes the entry of a row ready: its login, its save folder, its address's version. An
// entry without a save folder is dropped, never started into the root folder. False when
// the row is gone.
bool QueueRunner::prepareNext(const QPersistentModelIndex& row)
{
    QueueEntry entry = entries->entry(row.row());
    QString password;
    loginFor(&entry, &password);
    // An upload reads its local source: it has no save folder.
    const bool download = entry.direction == TransferDirection::Download;
    if (download && row.isValid() && !questions->confirmSaveFolder(entry.server, entry.service)) {
        failSaveFolderEntries(entry);
        return false;
    }
    const QString folder = download ? saveFolderFor(row, entry) : QString();
    if (row.isValid() && entry.ipversion == 0)
        entry.ipversion = int(storedIpVersion(settings, entry.server));
    if (row.isValid() && entry.ipversion == 0)
        entry.ipversion = int(questions->findIpVersion(entry.server));
    if (!row.isValid())
        return false;
    if (download && folder.isEmpty()) {
        const QString text = row.data().toString();
        std::fputs("Error no save path so removing download", stdout);
        std::fflush(stdout);
        entries->remove(row);
        questions->tellNoSaveFolder(text);
        return false;
    }
    entries->setEntry(row.row(), entry);
    current.clear();
    current.entry = entry;
    current.password = password;
    current.savePath = folder;
    return true;
}

// The stored one, else one chosen now while the row is still queued.
QString QueueRunner::saveFolderFor(const QPersistentModelIndex& row, const QueueEntry& entry)
{
    const QString folder = SaveFolders(settings).folder(entry.server, entry.service);
    if (row.isValid() && folder.isEmpty())
        return questions->chooseSaveFolder(entry.server, entry.service);
    return folder;
}

void QueueRunner::run(const QueueEntry& entry, const QString& savePath, const QString& password,
                      const QPersistentModelIndex& row)
{
    current.clear();
    current.entry = entry;
    current.savePath = savePath;
    current.password = password;
    current.row = row;
    startCurrent();
}

void QueueRunner::startCurrent()
{
    emit starting(current.entry);
    TransferOptions options;
    options.bandwidthLimit = questions->bandwidthLimit();
    options.refusedOptions = refusedOptions.value(daemonModule(current.entry));
    // Its row says what it runs without.
    current.entry.leftOutOptions = options.refusedOptions;
    if (current.row.isValid()) {
        QueueEntry shown = entries->entry(current.row.row());
        shown.leftOutOptions = options.refusedOptions;
        entries->setEntry(current.row.row(), shown);
    }
    progressRedraw.stop();
    progressUntold = false;
    rsync->start(current.entry, current.savePath, current.password, options);
    current.number = rsync->runs();
    questions->tellStarted(current.entry);
}

// However fast rsync prints, the progress is told at most once per progressRedrawMs.
void QueueRunner::progressChanged()
{
    progressUntold = true;
    if (!progressRedraw.isActive())
        showProgress();
}

void QueueRunner::showProgress()
{
    progressUntold = false;
    progressRedraw.start();
    emit progressed();
}

// ------------------------------------------------------------ steering

bool QueueRunner::isTransferRow(int row) const
{
    return current.row.isValid() ? current.row.row() == row : row == 0;
}

void QueueRunner::stop(StopReason reason)
{
    // The transfer stopped for a quit ends without a question and starts nothing.
    if (reason == StopReason::Quit)
        nextTransferPause.stop();
    rsync->stop(reason);
}

void QueueRunner::askAboutFailed(const QPersistentModelIndex& row)
{
    const QueueQuestions::FailedEntryChoice choice = questions->askAboutFailed(entries->entry(row.row()));
    // The answer is for the entry asked about, as long as it is still failed.
    if (!row.isValid() || entries->entry(row.row()).state != EntryState::Failed)
        return;
    if (choice == QueueQuestions::FailedEntryChoice::Remove) {
        entries->remove(row);
    } else if (choice == QueueQuestions::FailedEntryChoice::Retry) {
        entries->retry(row.row());
        startNextIfIdle();
    }
}

bool QueueRunner::paused() const
{
    return entries->paused();
}

void QueueRunner::pause()
{
    if (entries->paused())
        return;
    TRACE("pauseQueue() => holding the queue");
    entries->setPaused(true);
    nextTransferPause.stop();
    if (current.underWay())
        rsync->stop(StopReason::Pause);
    autosave();
}

void QueueRunner::resume()
{
    if (!entries->paused())
        return;
    TRACE("resumeQueue() => the queue goes on");
    entries->setPaused(false);
    autosave();
    startNextIfIdle();
}

QueueLeft QueueRunner::left(int runningPercent) const
{
    const qint64 headSize = current.row.isValid() ? entries->entry(current.row.row()).size : 0;
    const qint64 headDone = current.underWay() && headSize > 0 ? headSize * runningPercent / 100 : 0;
    return entries->left(headDone);
}

// ------------------------------------------------------------ storage

void QueueRunner::save()
{
    TRACE("saveDownloadList() => Saving download list");
    entries->save(settings);
    settings.sync();
}

// The stored queue; an entry stored as its text alone takes the port its server was listed on.
QVector<QueueEntry> QueueRunner::storedQueue()
{
    QVector<QueueEntry> stored = readQueue(settings);
    for (QueueEntry& entry : stored)
        if (entry.port == 0)
            entry.port = questions->serverPort(entry.server);
    return stored;
}

void QueueRunner::restore()
{
    TRACE("loadDownloadList() => loading download list");
    settings.sync();
    const QVector<QueueEntry> stored = storedQueue();
    if (stored.isEmpty())
        return;
    // Nothing is fetched without a save folder; the stored queue then waits for the next
    // start. Uploads need none.
    const auto firstDownload = std::find_if(stored.begin(), stored.end(), [](const QueueEntry& entry) {
        return entry.direction == TransferDirection::Download;
    });
    if (firstDownload != stored.end()
        && SaveFolders(settings).folder(firstDownload->server, firstDownload->service).isEmpty()
        && questions->chooseSaveFolder(firstDownload->server, firstDownload->service).isEmpty()) {
        // Kept in the store behind whatever this run queues, for the next start.
        entries->keepUnrestored(stored, readQueuePaused(settings));
        questions->tellQueueNotRestored(*firstDownload);
        return;
    }
    // A queue stored paused stays so until the user resumes it. Shown, not saved: the stored
    // queue stays as it is until its entries are in the list.
    entries->restore(stored, readQueuePaused(settings));
    startNextIfIdle();
}

void QueueRunner::keepStoredForLater()
{
    entries->keepUnrestored(storedQueue(), readQueuePaused(settings));
}

void QueueRunner::deleteStored()
{
    TRACE("deleteDownloadList() => Deleting existing download list");
    removeStoredQueue(settings);
}

void QueueRunner::autosave()
{
    if (questions->autosaves())
        save();
}
