// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// A stored save folder that vanished or cannot be written is said before anything is queued
// into it or started, rather than when rsync fails on it.

#include "savefolderchooser.h"

#include "connexion.h"
#include "localfolders.h"
#include "messages.h"
#include "trace.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>

// The browsed folder starts as the stored default folder and stays so until loadBrowsed() finds
// one stored for the module; folders is declared before browsed, so it is built by the time
// defaultFolder() is read.
SaveFolderChooser::SaveFolderChooser(QWidget* window, QSettings& settings, const Connexion& browsed)
    : QObject(window)
    , window(window)
    , folders(settings)
    , connexion(browsed)
    , browsed(folders.defaultFolder())
{
    setObjectName(QStringLiteral("saveFolders"));
}

bool SaveFolderChooser::loadBrowsed()
{
    const Place& place = connexion.place;
    // With no folder stored for this server and module, browsed keeps whatever it held before.
    if (!folders.has(place.server, place.module))
        return false;
    browsed = folders.folder(place.server, place.module);
    return true;
}

QString SaveFolderChooser::choose(const QString& server, const QString& module)
{
    const QString folder = QFileDialog::getExistingDirectory(
        window, tr("Choose folder where to save file"), chooserStartFolder(folders.folder(server, module)),
        QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    folders.store(server, module, folder);
    // Only a folder chosen for the module being browsed replaces the browsed folder that listings
    // compare with; a cancelled dialog returns an empty folder and leaves it as it was.
    if (!folder.isEmpty() && server == connexion.place.server && module == connexion.place.module)
        browsed = folder;
    return folder;
}

bool SaveFolderChooser::confirm(const QString& server, const QString& module)
{
    // A usable stored folder passes with no question asked.
    if (folders.usable(server, module))
        return true;
    const QString folder = folders.folder(server, module);
    TRACE("confirmSaveFolder() => the save folder " + folder + " cannot be written into");
    const auto answer = QMessageBox::question(
        window, QCoreApplication::applicationName(),
        //: %1 is the folder, %2 the server and module
        tr("The save folder %1 is missing or cannot be written into.\nYes chooses another save folder for %2; "
           "No downloads nothing into it for now.")
            .arg(folder, server + '/' + module),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    // No gives false; Yes opens the dialog, and a cancelled choice or a newly chosen folder that
    // is still unusable gives false too.
    return answer == QMessageBox::Yes && saveFolderUsable(choose(server, module));
}

bool SaveFolderChooser::chooseForBrowsed()
{
    // Folders are stored per server and module, so without a module no dialog is opened.
    if (connexion.place.module.isEmpty()) {
        warning(tr("Since the save path is linked to service, you need to select a service before you can select "
                   "a folder"));
        return false;
    }
    // True only when the dialog returned a folder.
    return !choose(connexion.place.server, connexion.place.module).isEmpty();
}
