// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "filterhint.h"

#include <KTreeWidgetSearchLine>
#include <QCoreApplication>
#include <QLabel>
#include <QTreeWidget>

FilterHint::FilterHint(KTreeWidgetSearchLine* searchLine, QLabel* hint)
    : QObject(hint)
    , searchLine(searchLine)
    , hint(hint)
{
    // Hidden until a search finds nothing; parented to the label, this object is destroyed with
    // it.
    hint->hide();
    rowsChanged.setSingleShot(true);
    rowsChanged.setInterval(0);
    connect(&rowsChanged, &QTimer::timeout, this, &FilterHint::update);
    connect(searchLine, &KTreeWidgetSearchLine::searchUpdated, this, &FilterHint::update);
    const QAbstractItemModel* rows = searchLine->treeWidget()->model();
    // Each row change only restarts the zero-interval single-shot timer, so a burst of inserts,
    // removals or resets while a folder is listed leads to one update once control returns to the
    // event loop.
    const auto later = [this] { rowsChanged.start(); };
    connect(rows, &QAbstractItemModel::rowsInserted, this, later);
    connect(rows, &QAbstractItemModel::rowsRemoved, this, later);
    connect(rows, &QAbstractItemModel::modelReset, this, later);
}

void FilterHint::update()
{
    const QString text = searchLine->text();
    const QTreeWidget* tree = searchLine->treeWidget();
    // The scan stops at the first visible top-level row; with empty text it never runs, so the
    // hint stays hidden.
    bool anyShown = false;
    // The filter shows the folders that hold a match: the top level tells.
    for (int row = 0; !text.isEmpty() && !anyShown && row < tree->topLevelItemCount(); ++row)
        anyShown = !tree->topLevelItem(row)->isHidden();
    // For example, the text "abc" with every top-level row hidden shows the hint, while empty text
    // never does.
    const bool nothingShown = !text.isEmpty() && !anyShown;
    if (nothingShown)
        hint->setText(QCoreApplication::translate("MainWindow", "No name in the opened folders matches “%1”. Open a "
                                                                "folder to search in it.")
                          .arg(text));
    hint->setVisible(nothingShown);
}
