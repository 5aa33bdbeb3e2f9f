// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "listingitem.h"
#include "localcopy.h"
#include "messages.h"
#include "queueentry.h"
#include "queuerunner.h"
#include "remotetree.h"
#include "transferend.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPersistentModelIndex>

#include <cstdio>

// ------------------------------------------------------------ download queue

// An older copy of the remote file is here: the newer one is fetched on Yes, and replaces it
// once it is whole.
static bool fetchNewerCopy(QWidget* parent, const QString& localTarget, quint64 remoteSize)
{
    const QFileInfo local(localTarget);
    const QLocale locale;
    //: %1 is a file name, %2 and %4 sizes in bytes, %3 the older copy's date
    const QString text = MainWindow::tr("An older copy of %1 is in the save folder (%2 bytes, %3). Do you want to "
                                        "fetch the newer one (%4 bytes)? It replaces the older copy once it is whole.")
                             .arg(local.fileName(), locale.toString(local.size()),
                                  locale.toString(local.lastModified(), QLocale::ShortFormat),
                                  locale.toString(remoteSize));
    return QMessageBox::question(parent, QCoreApplication::applicationName(), text, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No)
        == QMessageBox::Yes;
}

// The questions about a local copy; false when nothing is to be queued.
static bool acceptLocalCopy(QWidget* parent, const QString& localTarget, quint64 remoteSize)
{
    switch (localCopyOf(localTarget, remoteSize)) {
    case LocalCopy::None:
        return true;
    case LocalCopy::Partial: {
        const auto answer = QMessageBox::question(
            parent, QCoreApplication::applicationName(),
            MainWindow::tr("File is partially downloaded. Do you want to resume download ? if no, the file will be "
                           "deleted from destination directory"),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel);
        if (answer == QMessageBox::No)
            removePartialCopy(localTarget);
        return answer == QMessageBox::Yes;
    }
    case LocalCopy::Older:
        return fetchNewerCopy(parent, localTarget, remoteSize);
    case LocalCopy::Whole:
        break;
    }
    const auto answer = QMessageBox::question(
        parent, QCoreApplication::applicationName(),
        MainWindow::tr("File is already downloaded. Do you want to reload it ? The old file will be deleted"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return false;
    QFile::remove(localTarget);
    return true;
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
    } else if (isSpecialRow(item)) {
        //: %1 is the name of a named pipe, socket or device on the server, %2 its type as the Type column shows it
        warning(tr("%1 is a special file on the server (%2), not a file with content: there is nothing to download, "
                   "so nothing was saved.").arg(item->text(0), item->text(1)));
    } else {
        // Where the row comes from, with the login that listed it: the questions below let the
        // user choose another module.
        const Connexion* shown = remoteTree->shown();
        if (!shown) {
            treeviewClicked = false;
            return;
        }
        const Place place = shown->place.at(path);
        const QString password = shown->password;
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
        if (!acceptLocalCopy(this, saveFolders->browsedFolder() + '/' + item->text(0), remoteSize)) {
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
            runner->queueWithLogin(entry, password);
            runner->autosave();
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
static QString removalQuestion(const QueueEntry& entry, bool running)
{
    if (entry.direction == TransferDirection::Upload)
        return running ? MainWindow::tr("Do you want to stop uploading and delete this item from the queue?")
                       : MainWindow::tr("Do you want to delete this item from the queue?");
    return running ? MainWindow::tr("Do you want to stop downloading and delete this file from download queue ?")
                   : MainWindow::tr("Do you want to delete this file from download queue ?");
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
    const quint64 running = runner->runNumber();
    if (queue->entry(entry.row()).state == EntryState::Failed) {
        runner->askAboutFailed(entry);
    } else if (runner->isTransferRow(entry.row())) {
        const auto answer = QMessageBox::question(this, title, removalQuestion(queue->entry(entry.row()), true),
                                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        const bool same = entry.isValid() && runner->isTransferRow(entry.row()) && running == runner->runNumber();
        if (answer == QMessageBox::Yes && same) {
            if (runner->isRunning())
                runner->stop(StopReason::User);
            else
                queue->remove(entry);
        }
    } else {
        const auto answer = QMessageBox::question(this, title, removalQuestion(queue->entry(entry.row()), false),
                                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        const bool nowRunning = runner->isRunning() && runner->isTransferRow(entry.row());
        if (answer == QMessageBox::Yes && entry.isValid() && !nowRunning)
            queue->remove(entry);
    }
    runner->autosave();
}
