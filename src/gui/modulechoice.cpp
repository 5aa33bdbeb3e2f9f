// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "modulechoice.h"

#include "connexion.h"
#include "modulelist.h"
#include "remotetree.h"
#include "trace.h"

#include <QListWidget>

ModuleChoice::ModuleChoice(QListWidget* list, Connexion& browsed, RemoteTree* tree, int restMs)
    : QObject(list)
    , list(list)
    , browsed(browsed)
    , tree(tree)
{
    setObjectName(QStringLiteral("moduleChoice"));
    keysRest.setSingleShot(true);
    keysRest.setInterval(restMs);
    connect(&keysRest, &QTimer::timeout, tree, [this] {
        if (!this->browsed.place.module.isEmpty())
            this->tree->listModule();
    });
    connect(list, &QListWidget::itemSelectionChanged, this, &ModuleChoice::highlightMoved);
}

void ModuleChoice::useCurrent()
{
    QListWidgetItem* row = list->currentItem();
    if (!row)
        return;
    // A current row that the keys reached without highlighting it (the list focused) is
    // highlighted as it is used.
    list->setCurrentItem(row);
    keysRest.stop();
    browsed.place.module = moduleNameFromRow(row->text());
    tree->listModule();
}

void ModuleChoice::addAndUse(const QString& module)
{
    list->addItem(module + QStringLiteral("\n\t"));
    list->setCurrentRow(list->count() - 1);
    useCurrent();
}

// The module highlighted, or none, becomes the one in use at once: a listing of the one left
// is given up, and its rows leave the tree.
void ModuleChoice::highlightMoved()
{
    const QList<QListWidgetItem*> highlighted = list->selectedItems();
    const QString module = highlighted.isEmpty() ? QString() : moduleNameFromRow(highlighted.first()->text());
    if (module == browsed.place.module)
        return;
    TRACE("Module highlighted: " + module);
    browsed.place.module = module;
    tree->clear();
    if (module.isEmpty())
        keysRest.stop();
    else
        keysRest.start();
}
