// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// The module list's own menu (right click, the Menu key or Shift+F10) and its Delete key:
// forgetting a module's saved login, taking back a hidden module.
#include "mainwindow.h"
#include "modulelist.h"
#include "settingskeys.h"
#include "trace.h"
#include "ui_mainwindow.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPersistentModelIndex>

void MainWindow::setupModuleMenu()
{
    ui->listWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->listWidget, &QWidget::customContextMenuRequested, this, &MainWindow::showModuleMenu);
}

// A module the user added by name for the server listed now.
bool MainWindow::isHiddenModule(const QString& module)
{
    return settings.contains(settingskey::hiddenModule(connexion.place.server, module));
}

void MainWindow::showModuleMenu(const QPoint& place)
{
    QListWidgetItem* row = ui->listWidget->itemAt(place);
    if (!row)
        return;
    // The list may be listed anew while the menu is open: only the row it was opened on counts.
    const QPersistentModelIndex held = ui->listWidget->model()->index(ui->listWidget->row(row), 0);
    const QString module = moduleNameFromRow(row->text());
    QMenu menu(ui->listWidget);
    QAction* forget = menu.addAction(tr("Forget the saved login"));
    forget->setEnabled(!credentials.users(connexion.place.server, module).isEmpty());
    QAction* remove = isHiddenModule(module) ? menu.addAction(tr("Remove this hidden module")) : nullptr;
    QAction* chosen = menu.exec(ui->listWidget->viewport()->mapToGlobal(place));
    if (!chosen || !held.isValid())
        return;
    if (chosen == forget)
        forgetSavedLogin(module);
    else if (chosen == remove)
        removeHiddenModule(ui->listWidget->item(held.row()));
}

// The users stored for the module and their keychain entries; an entry named by the user
// alone is shared with other modules and stays.
void MainWindow::forgetSavedLogin(const QString& module)
{
    const QString server = connexion.place.server;
    const QStringList users = credentials.users(server, module);
    if (users.isEmpty())
        return;
    //: %1 is the user name (or names), %2 the module
    const auto answer = QMessageBox::question(
        this, QCoreApplication::applicationName(),
        tr("Forget the saved login of %1 for the module %2? Brevoli will ask for it again.")
            .arg(users.join(QStringLiteral(", ")), module),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    credentials.forget(users, server, module);
    // The login of the module browsed now is no longer lent to its transfers.
    if (connexion.place.server == server && connexion.place.module == module) {
        connexion.place.user.clear();
        connexion.password.clear();
    }
}

void MainWindow::removeHiddenModule(QListWidgetItem* row)
{
    if (!row)
        return;
    const QString module = moduleNameFromRow(row->text());
    TRACE("Removing hidden module " + module);
    settings.remove(settingskey::hiddenModule(connexion.place.server, module));
    settings.sync();
    delete ui->listWidget->takeItem(ui->listWidget->row(row));
}

// The Menu key and Shift+F10 open the menu on the current module; Delete takes back a
// hidden one. False for any other key.
bool MainWindow::moduleKey(const QKeyEvent* key)
{
    QListWidgetItem* row = ui->listWidget->currentItem();
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    const bool menuKey = (key->key() == Qt::Key_Menu && modifiers == Qt::NoModifier)
        || (key->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
    const bool deleteKey = key->key() == Qt::Key_Delete && modifiers == Qt::NoModifier;
    if (!row || !(menuKey || deleteKey))
        return false;
    if (menuKey) {
        showModuleMenu(ui->listWidget->visualItemRect(row).center());
        return true;
    }
    if (!isHiddenModule(moduleNameFromRow(row->text())))
        return false;
    removeHiddenModule(row);
    return true;
}
