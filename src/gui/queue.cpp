// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "listingitem.h"
#include "messages.h"
#include "password.h"
#include "queueentry.h"
#include "queuestorage.h"
#include "remotetree.h"
#include "trace.h"
#include "transferend.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPersistentModelIndex>

#include <algorithm>
#include <cstdio>

// ------------------------------------------------------------ download queue

// The questions about a local copy; false when nothing is to be queued.
bool MainWindow::acceptLocalCopy(const QString& localTarget, quint64 remoteSize)
{
    const QFileInfo local(localTarget);
    if (!local.exists())
        return true;
    if (quint64(local.size()) < remoteSize) {
        const auto answer = QMessageBox::question(
            this, QCoreApplication::applicationName(),
            tr("File is partially downloaded. Do you want to resume download ? if no, the file will be deleted "
               "from destination directory"),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel);
        if (answer == QMessageBox::No)
            QFile::remove(localTarget);
        return answer == QMessageBox::Yes;
    }
    const auto answer = QMessageBox::question(
        this, QCoreApplication::applicationName(),
        tr("File is already downloaded. Do you want to reload it ? The old file will be deleted"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return false;
    QFile::remove(localTarget);
    return true;
}

QVector<QueueEntry> MainWindow::queuedEntries() const
{
    return queue->entries();
}

void MainWindow::addToQueue(const QueueEntry& entry)
{
    queue->append(entry);
}

// Queued with the login it was listed with, which an idle queue starts it with.
void MainWindow::queueWithLogin(const QueueEntry& entry, const QString& password)
{
    addToQueue(entry);
    if (!headStarted()) {
        run.entry = entry;
        run.password = password;
    }
    startNextIfIdle();
}

// The row the stop question is for: the running transfer's, else the head of the queue.
bool MainWindow::isTransferRow(int row) const
{
    return run.row.isValid() ? run.row.row() == row : row == 0;
}

void MainWindow::autosaveQueue()
{
    if (config.autosaveCheckbox->checkState() == Qt::Checked)
        saveDownloadList();
}

void MainWindow::on_treeWidget_itemClicked(QTreeWidgetItem* item, bool downloadDir)
{
    if (treeviewClicked || !item)
        return;
    treeviewClicked = true;
    const QString path = rowPath(item);
    const quint64 remoteSize = item->text(4).toULongLong();
    const bool isDir = item->text(1) == tr("Dir");
    if (isDir && !downloadDir) {
        remoteTree->listFolder(item, path);
    } else {
        // Where the row comes from, with the login that listed it: the questions below let the
        // user choose another module.
        const Place place = connexion.place.at(path);
        const QString password = connexion.password;
        if (!saveFolders->confirm(place.server, place.module)) {
            treeviewClicked = false;
            return;
        }
        if (!saveFolders->loadBrowsed() && !saveFolders->chooseForBrowsed()) {
            std::puts("no directory selectioned, ignoring download request");
            treeviewClicked = false;
            return;
        }
        // rsync writes the item into the save folder under its own name.
        if (!acceptLocalCopy(saveFolders->browsedFolder() + '/' + item->text(0), remoteSize)) {
            treeviewClicked = false;
            return;
        }
        QueueEntry entry = downloadEntry(place);
        if (!isDir)
            entry.size = qint64(remoteSize);
        if (queue->contains(entry)) {
            warning(tr("File is already downloading"));
        } else {
            // The login that listed the row, typed or not, goes with it.
            queueWithLogin(entry, password);
            autosaveQueue();
        }
    }
    treeviewClicked = false;
}

void MainWindow::on_actionDownload_triggered()
{
    QTreeWidgetItem* item = ui->treeWidget->currentItem();
    if (item)
        on_treeWidget_itemClicked(item, true);
}

// The question of a click on a queue row, in the words of the entry's direction.
QString MainWindow::removalQuestion(const QueueEntry& entry, bool running)
{
    if (entry.direction == TransferDirection::Upload)
        return running ? tr("Do you want to stop uploading and delete this item from the queue?")
                       : tr("Do you want to delete this item from the queue?");
    return running ? tr("Do you want to stop downloading and delete this file from download queue ?")
                   : tr("Do you want to delete this file from download queue ?");
}

void MainWindow::on_listDownload_clicked(const QModelIndex& index)
{
    // Ctrl and Shift clicks choose entries; they ask nothing.
    if (QApplication::keyboardModifiers() & (Qt::ControlModifier | Qt::ShiftModifier))
        return;
    const QString title = QCoreApplication::applicationName();
    // The queue goes on while a question waits for its answer, which then applies only to
    // the entry asked about, in the state it was in: not once it was fetched, nor to the
    // transfer that came after.
    const QPersistentModelIndex entry = index;
    const quint64 running = run.number;
    if (queue->entry(entry.row()).state == EntryState::Failed) {
        askAboutFailedEntry(entry);
    } else if (isTransferRow(entry.row())) {
        const auto answer = QMessageBox::question(this, title, removalQuestion(queue->entry(entry.row()), true),
                                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        const bool same = entry.isValid() && isTransferRow(entry.row()) && running == run.number;
        if (answer == QMessageBox::Yes && same) {
            if (run.underWay())
                transfer->stop(StopReason::User);
            else
                queue->remove(entry);
        }
    } else {
        const auto answer = QMessageBox::question(this, title, removalQuestion(queue->entry(entry.row()), false),
                                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer == QMessageBox::Yes && entry.isValid() && !(run.underWay() && isTransferRow(entry.row())))
            queue->remove(entry);
    }
    autosaveQueue();
}

// ------------------------------------------------------------ what starts next

// The head of the queue is on its way: transferring, made ready, or waiting for the pause to pass.
bool MainWindow::headStarted() const
{
    return run.underWay() || startingNext || nextTransferPause.isActive();
}

void MainWindow::startNextIfIdle()
{
    if (headStarted() || transfer->stopReason() == StopReason::Quit || queue->paused())
        return;
    startingNext = true;
    for (;;) {
        const int next = queue->next();
        if (next < 0)
            break;
        const QPersistentModelIndex row = queue->index(next);
        // The row may leave the queue while its login or save folder is asked for: the
        // next one is then tried, with none of what was read for it.
        if (prepareNext(row)) {
            startingNext = false;
            // A pause asked for meanwhile holds the entry, ready, at the head.
            if (!queue->paused())
                startTransferOf(row);
            return;
        }
    }
    run.clear();
    startingNext = false;
}

// The login of an entry: the one carried over from its last attempt, the one it was listed
// with, or, for an entry restored from its text alone, the browsed one or a stored one.
void MainWindow::loginFor(QueueEntry* entry, QString* password)
{
    const bool carried = run.entry == *entry && run.entry.user == entry->user && entry->loginKnown;
    const bool browsed = daemonModule(*entry) == connexion.place.moduleKey();
    if (carried) {
        *password = run.password;
    } else if (entry->loginKnown) {
        *password = browsed && connexion.place.user == entry->user ? connexion.password
                                                              : storedPassword(entry->user, entry->server, entry->service);
    } else if (browsed && !connexion.place.user.isEmpty()) {
        entry->user = connexion.place.user;
        *password = connexion.password;
    } else if (!credentials.users(entry->server, entry->service).isEmpty()) {
        chooseLogin(*entry, &entry->user, password, std::nullopt);
    }
    entry->loginKnown = true;
    if (entry->user.isEmpty())
        password->clear();
}

// Makes the entry of a row ready: its login, its save folder, its address's version. An
// entry without a save folder is dropped, never started into the root folder. False when
// the row is gone.
bool MainWindow::prepareNext(const QPersistentModelIndex& row)
{
    QueueEntry entry = queue->entry(row.row());
    QString password;
    loginFor(&entry, &password);
    // An upload reads its local source: it has no save folder.
    const bool download = entry.direction == TransferDirection::Download;
    if (download && row.isValid() && !saveFolders->confirm(entry.server, entry.service)) {
        failSaveFolderEntries(entry);
        return false;
    }
    QString folder = download ? saveFolders->stored().folder(entry.server, entry.service) : QString();
    if (row.isValid() && download && folder.isEmpty())
        folder = saveFolders->choose(entry.server, entry.service);
    if (row.isValid() && entry.ipversion == 0)
        entry.ipversion = int(storedIpVersion(entry.server));
    if (row.isValid() && entry.ipversion == 0)
        entry.ipversion = int(validateServer(entry.server));
    if (!row.isValid())
        return false;
    if (download && folder.isEmpty()) {
        const QString text = row.data().toString();
        std::fputs("Error no save path so removing download", stdout);
        std::fflush(stdout);
        queue->remove(row);
        //: The download that was removed follows on the next line
        warning(tr("No save folder was chosen, so this download was removed from the queue:\n") + text);
        return false;
    }
    queue->setEntry(row.row(), entry);
    run.clear();
    run.entry = entry;
    run.password = password;
    run.savePath = folder;
    return true;
}

void MainWindow::startTransferOf(const QPersistentModelIndex& row)
{
    run.row = row;
    startDownloading();
}

// ------------------------------------------------------------ queue storage

void MainWindow::saveDownloadList()
{
    TRACE("saveDownloadList() => Saving download list");
    queue->save(settings);
    settings.sync();
}

// The stored queue; an entry stored as its text alone takes the port its server was listed on.
QVector<QueueEntry> MainWindow::storedQueue()
{
    QVector<QueueEntry> entries = readQueue(settings);
    for (QueueEntry& entry : entries)
        if (entry.port == 0)
            entry.port = serverPort(entry.server);
    return entries;
}

void MainWindow::loadDownloadList()
{
    TRACE("loadDownloadList() => loading download list");
    settings.sync();
    const QVector<QueueEntry> entries = storedQueue();
    if (entries.isEmpty())
        return;
    // Nothing is fetched without a save folder; the stored queue then waits for the next
    // start. Uploads need none.
    const auto firstDownload = std::find_if(entries.begin(), entries.end(), [](const QueueEntry& entry) {
        return entry.direction == TransferDirection::Download;
    });
    const QueueEntry& first = firstDownload != entries.end() ? *firstDownload : entries.first();
    if (firstDownload != entries.end() && saveFolders->stored().folder(first.server, first.service).isEmpty()
        && saveFolders->choose(first.server, first.service).isEmpty()) {
        // Kept in the store behind whatever this run queues, for the next start.
        queue->keepUnrestored(entries, readQueuePaused(settings));
        //: %1 is the server and module of the interrupted downloads
        warning(tr("No save folder was chosen for %1, so the interrupted downloads were not restored. They will "
                   "be offered again at the next start.")
                    .arg(first.server + '/' + first.service));
        return;
    }
    // A queue stored paused stays so until the user resumes it. Shown, not saved: the stored
    // queue stays as it is until its entries are in the list.
    queue->restore(entries, readQueuePaused(settings));
    startNextIfIdle();
}

void MainWindow::deleteDownloadList()
{
    TRACE("deleteDownloadList() => Deleting existing download list");
    removeStoredQueue(settings);
}
