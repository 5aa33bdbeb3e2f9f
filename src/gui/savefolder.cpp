// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// A module's save folder that vanished or cannot be written is said before anything is
// queued into it or started, rather than when rsync fails on it.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "complaint.h"
#include "localfolders.h"
#include "queueentry.h"
#include "trace.h"

#include <QMessageBox>

bool MainWindow::confirmSaveFolder(const QString& server, const QString& service)
{
    const QString folder = storedSaveFolder(server, service);
    if (folder.isEmpty() || saveFolderUsable(folder))
        return true;
    TRACE("confirmSaveFolder() => the save folder " + folder + " cannot be written into");
    const auto answer = QMessageBox::question(
        this, QCoreApplication::applicationName(),
        //: %1 is the folder, %2 the server and module
        tr("The save folder %1 is missing or cannot be written into.\nYes chooses another save folder for %2; "
           "No downloads nothing into it for now.")
            .arg(folder, server + '/' + service),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    return answer == QMessageBox::Yes && saveFolderUsable(chooseSaveFolder(server, service));
}

void MainWindow::failSaveFolderEntries(const QueueEntry& ofModule)
{
    const QString failure = unwritableSaveFolderText(storedSaveFolder(ofModule.server, ofModule.service));
    for (int row = 0; row < ui->listDownload->count(); ++row) {
        const QueueEntry entry = rowEntry(row);
        if (daemonModule(entry) == daemonModule(ofModule) && entry.state == EntryState::Waiting)
            markFailed(ui->listDownload->model()->index(row, 0), entry, failure);
    }
}
