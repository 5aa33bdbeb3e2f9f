// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// The window as a newcomer first sees it, and a form that stays where it is while
// transfers come and go.
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "filetypes.h"

#include <QHeaderView>
#include <QProgressBar>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>

namespace {
// What a listing typically shows: a name as long as most, a size and a date.
const QString typicalName = QStringLiteral("getting-started.tar.gz");
const QString typicalSize = QStringLiteral("999.99 MB");
const QString typicalDate = QStringLiteral("2026/12/31 23:59:59");

int textWidth(const QFontMetrics& metrics, const QStringList& texts)
{
    int widest = 0;
    for (const QString& text : texts)
        widest = qMax(widest, metrics.horizontalAdvance(text));
    return widest + 2 * metrics.averageCharWidth();
}
} // namespace

// Type, Size and Date take what their texts need; the width they take.
static int fitOtherColumns(QTreeWidget* tree, const QStringList& typeTexts)
{
    QHeaderView* header = tree->header();
    const QFontMetrics rows(tree->font());
    const QFontMetrics titles(header->font());
    const QStringList samples[] = {typeTexts, {typicalSize}, {typicalDate}};
    int taken = 0;
    for (int column = 1; column <= 3; ++column) {
        header->resizeSection(column, qMax(textWidth(rows, samples[column - 1]),
                                           textWidth(titles, {tree->headerItem()->text(column)})));
        taken += header->sectionSize(column);
    }
    return taken;
}

// What the window and the tree show before their stored layout exists: the tool bar with
// all its actions, and in the tree a typical name, its size and date whole, the Path column
// taking the width the others leave. What was stored stays as it was left.
void MainWindow::fitFirstWindow(bool geometryRestored, bool columnsRestored)
{
    if (geometryRestored && columnsRestored)
        return;
    QTreeWidget* tree = ui->treeWidget;
    QHeaderView* header = tree->header();
    const int others = columnsRestored ? header->sectionSize(1) + header->sectionSize(2) + header->sectionSize(3)
                                       : fitOtherColumns(tree, fileTypeTexts().values());
    const int pathColumn = tree->indentation() + style()->pixelMetric(QStyle::PM_SmallIconSize)
        + textWidth(QFontMetrics(tree->font()), {typicalName});
    const int margins = 2 * style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    const int treeChrome = 2 * tree->frameWidth() + tree->verticalScrollBar()->sizeHint().width();
    int listWidth = ui->splitter->sizes().value(0);
    if (listWidth <= 0)
        listWidth = ui->listWidget->sizeHint().width();
    const int beside = margins + listWidth + ui->splitter->handleWidth();
    if (!geometryRestored) {
        int wanted = qMax(width(), qMax(beside + treeChrome + pathColumn + others,
                                        ui->toolBar->sizeHint().width() + margins));
        if (const QScreen* shown = screen())
            wanted = qMin(wanted, shown->availableGeometry().width());
        ui->splitter->setSizes({listWidth, wanted - beside});
        resize(wanted, height());
    }
    if (!columnsRestored)
        header->resizeSection(0, qMax(pathColumn, width() - beside - treeChrome - others));
}

// The progress bar keeps its place while no transfer runs: the lists above it stay put.
void MainWindow::keepLayoutStill()
{
    QSizePolicy policy = ui->progressBar->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    ui->progressBar->setSizePolicy(policy);
}
