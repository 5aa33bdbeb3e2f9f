// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "modulemenu.h"

#include "connexion.h"
#include "credentials.h"
#include "modulelist.h"
#include "settingskeys.h"
#include "trace.h"

#include <QKeyEvent>
#include <QCoreApplication>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPersistentModelIndex>
#include <QSettings>

ModuleMenu::ModuleMenu(QListWidget* list, QSettings& settings, Credentials& credentials, Connexion& browsed)
    : QObject(list)
    , list(list)
    , settings(settings)
    , credentials(credentials)
    , browsed(browsed)
{
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this, &ModuleMenu::showAt);
    // Before the window's keys, which make Return open the module.
    list->installEventFilter(this);
}

// A module the user added by name for the server listed now.
bool ModuleMenu::isHidden(const QString& module) const
{
    return settings.contains(settingskey::hiddenModule(browsed.place.server, module));
}

void ModuleMenu::showAt(const QPoint& place)
{
    QListWidgetItem* row = list->itemAt(place);
    if (!row)
        return;
    // The list may be listed anew while the menu is open: only the row it was opened on counts.
    const QPersistentModelIndex held = list->model()->index(list->row(row), 0);
    const QString module = moduleNameFromRow(row->text());
    QMenu menu(list);
    QAction* forget = menu.addAction(tr("Forget the saved login"));
    forget->setEnabled(!credentials.users(browsed.place.server, module).isEmpty());
    QAction* remove = isHidden(module) ? menu.addAction(tr("Remove this hidden module")) : nullptr;
    QAction* chosen = menu.exec(list->viewport()->mapToGlobal(place));
    if (!chosen || !held.isValid())
        return;
    if (chosen == forget)
        forgetSavedLogin(module);
    else if (chosen == remove)
        removeHidden(list->item(held.row()));
}

// The users stored for the module and their keychain entries; an entry named by the user
// alone is shared with other modules and stays.
void ModuleMenu::forgetSavedLogin(const QString& module)
{
    const QString server = browsed.place.server;
    const QStringList users = credentials.users(server, module);
    if (users.isEmpty())
        return;
    //: %1 is the user name (or names), %2 the module
    const auto answer = QMessageBox::question(
        list->window(), QCoreApplication::applicationName(),
        tr("Forget the saved login of %1 for the module %2? Brevoli will ask for it again.")
            .arg(users.join(QStringLiteral(", ")), module),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    credentials.forget(users, server, module);
    // The login of the module browsed now is no longer lent to its transfers.
    if (browsed.place.server == server && browsed.place.module == module) {
        browsed.place.user.clear();
        browsed.password.clear();
    }
}

void ModuleMenu::removeHidden(QListWidgetItem* row)
{
    if (!row)
        return;
    const QString module = moduleNameFromRow(row->text());
    TRACE("Removing hidden module " + module);
    settings.remove(settingskey::hiddenModule(browsed.place.server, module));
    settings.sync();
    // The module in use goes: none is in use after it, rather than the next row, which would
    // be listed, and its login asked for, unasked.
    if (row->isSelected())
        list->setCurrentItem(nullptr);
    delete list->takeItem(list->row(row));
}

bool ModuleMenu::eventFilter(QObject* watched, QEvent* event)
{
    return watched == list && event->type() == QEvent::KeyPress && keyPressed(static_cast<QKeyEvent*>(event));
}

// The Menu key and Shift+F10 open the menu on the current module; Delete takes back a
// hidden one. False for any other key.
bool ModuleMenu::keyPressed(const QKeyEvent* key)
{
    QListWidgetItem* row = list->currentItem();
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    const bool menuKey = (key->key() == Qt::Key_Menu && modifiers == Qt::NoModifier)
        || (key->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
    const bool deleteKey = key->key() == Qt::Key_Delete && modifiers == Qt::NoModifier;
    if (!row || !(menuKey || deleteKey))
        return false;
    if (menuKey) {
        showAt(list->visualItemRect(row).center());
        return true;
    }
    if (!isHidden(moduleNameFromRow(row->text())))
        return false;
    removeHidden(row);
    return true;
}
