// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's side of the save folders: the action that chooses the browsed module's.

#include "mainwindow.h"

#include "savefolderchooser.h"

bool MainWindow::on_DefaultSaveFolder_triggered()
{
    return saveFolders->chooseForBrowsed();
}
