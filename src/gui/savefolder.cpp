// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// A module's save folder: stored, chosen, and checked. One that vanished or cannot be
// written is said before anything is queued into it or started, rather than when rsync
// fails on it.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "complaint.h"
#include "localfolders.h"
#include "messages.h"
#include "queueentry.h"
#include "settingskeys.h"
#include "trace.h"

#include <QFileDialog>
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

QString MainWindow::storedSaveFolder(const QString& server, const QString& service)
{
    return settings.value(settingskey::saveFolder(server, service)).toString();
}

// The browsed module's save folder, when one is stored for it.
bool MainWindow::loadSavedFolder(const QString& server, const QString& service)
{
    const QString key = settingskey::saveFolder(server, service);
    if (!settings.contains(key))
        return false;
    saveFolder = settings.value(key).toString();
    return true;
}

// The folder chosen, stored for the module; empty when none was chosen.
QString MainWindow::chooseSaveFolder(const QString& server, const QString& service)
{
    const QString folder = QFileDialog::getExistingDirectory(
        this, tr("Choose folder where to save file"), chooserStartFolder(storedSaveFolder(server, service)),
        QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (!folder.isEmpty() && !service.isEmpty() && !server.isEmpty()) {
        settings.setValue(settingskey::saveFolder(server, service), folder);
        settings.sync();
    }
    // The browsed module's folder is the one its listings compare their rows with.
    if (!folder.isEmpty() && server == connexion.place.server && service == connexion.place.module)
        saveFolder = folder;
    return folder;
}

bool MainWindow::on_DefaultSaveFolder_triggered()
{
    if (connexion.place.module.isEmpty()) {
        warning(tr("Since the save path is linked to service, you need to select a service before you can select "
                   "a folder"));
        return false;
    }
    return !chooseSaveFolder(connexion.place.server, connexion.place.module).isEmpty();
}
