// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// The window as a newcomer first sees it, and a form that stays where it is while
// transfers come and go.
#include "mainwindow.h"
#include "ui_mainwindow.h"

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

// Type, Size and Date take what their texts need, and Path the width they leave.
static void shareTreeColumns(QTreeWidget* tree, const QStringList& typeTexts)
{
    QHeaderView* header = tree->header();
    const QFontMetrics rows(tree->font());
    const QFontMetrics titles(header->font());
    const QStringList samples[] = {typeTexts, {typicalSize}, {typicalDate}};
    for (int column = 1; column <= 3; ++column)
        header->resizeSection(column, qMax(textWidth(rows, samples[column - 1]),
                                           textWidth(titles, {tree->headerItem()->text(column)})));
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
}

// At the first start the tree shows its columns whole, the tool bar all its actions, and
// a typical name reads whole; stored geometry and columns stay as they were left.
void MainWindow::fitFirstWindow(bool geometryStored, bool columnsStored)
{
    QTreeWidget* tree = ui->treeWidget;
    if (!columnsStored)
        shareTreeColumns(tree, fileTypeText.values());
    if (geometryStored)
        return;
    const int otherColumns = tree->header()->sectionSize(1) + tree->header()->sectionSize(2)
        + tree->header()->sectionSize(3);
    const int frame = 2 * tree->frameWidth() + 2 * style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
    const int pathColumn = tree->indentation() + style()->pixelMetric(QStyle::PM_SmallIconSize)
        + textWidth(QFontMetrics(tree->font()), {typicalName});
    const int treeWidth = pathColumn + otherColumns + tree->verticalScrollBar()->sizeHint().width() + frame;
    const int listWidth = ui->listWidget->sizeHint().width();
    const int contentWidth = listWidth + ui->splitter->handleWidth() + treeWidth + frame;
    int wanted = qMax(qMax(width(), contentWidth), ui->toolBar->sizeHint().width() + frame);
    if (const QScreen* shown = screen())
        wanted = qMin(wanted, shown->availableGeometry().width());
    ui->splitter->setSizes({listWidth, wanted - listWidth});
    resize(wanted, height());
}

// The progress bar keeps its place while no transfer runs: the lists above it stay put.
void MainWindow::keepLayoutStill()
{
    QSizePolicy policy = ui->progressBar->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    ui->progressBar->setSizePolicy(policy);
}
