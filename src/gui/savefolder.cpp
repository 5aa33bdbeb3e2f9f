// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's side of the save folders: the action that chooses the browsed module's, and
// the queue's entries of a module whose folder stayed unusable.

#include "mainwindow.h"

#include "complaint.h"
#include "queueentry.h"
#include "savefolderchooser.h"

void MainWindow::failSaveFolderEntries(const QueueEntry& ofModule)
{
    const QString failure = unwritableSaveFolderText(saveFolders->stored().folder(ofModule.server, ofModule.service));
    for (int row = 0; row < queue->rowCount(); ++row) {
        const QueueEntry entry = queue->entry(row);
        if (daemonModule(entry) == daemonModule(ofModule) && entry.state == EntryState::Waiting)
            markFailed(queue->index(row), entry, failure);
    }
}

bool MainWindow::on_DefaultSaveFolder_triggered()
{
    return saveFolders->chooseForBrowsed();
}
