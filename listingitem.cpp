// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "listingitem.h"

#include <QBrush>
#include <QCollator>
#include <QIcon>
#include <QTreeWidget>

namespace {

// The collator QString::localeAwareCompare uses: the default locale's, taken once.
const QCollator& nameCollator()
{
    // Built on first use with the default locale of that moment, then shared by every item's sort
    // key.
    static const QCollator collator;
    return collator;
}

} // namespace

// The name's collation key is computed once here, so sorting compares ready keys instead of
// collating strings at each comparison.
ListingItem::ListingItem(std::array<QString, ColumnCount> texts, bool isDir, bool existsLocally)
    : QTreeWidgetItem(Type)
    , texts(std::move(texts))
    , nameKey(nameCollator().sortKey(this->texts[Name]))
    , isDir(isDir)
    , existsLocally(existsLocally)
{
    // A folder shows that it can be opened before it is listed.
    if (isDir)
        setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
}

QVariant ListingItem::data(int column, int role) const
{
    // A value stored through setData takes precedence; only roles never set fall back to the texts
    // and flags below.
    const QVariant set = QTreeWidgetItem::data(column, role);
    if (set.isValid() || column < 0 || column >= ColumnCount)
        return set;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return texts[column];
    case Qt::DecorationRole:
        if (column == Name && isDir) {
            static const QIcon folderIcon = QIcon::fromTheme(QStringLiteral("folder"));
            return folderIcon;
        }
        break;
    case Qt::ForegroundRole:
        if (column == Name && existsLocally)
            return QBrush(Qt::green, Qt::SolidPattern);
        break;
    case Qt::TextAlignmentRole:
        if (column == Size)
            return int(Qt::AlignRight);
        break;
    }
    return QVariant();
}

// Keeps nameKey in step with a name changed through setData, so sorting follows the shown name.
void ListingItem::setData(int column, int role, const QVariant& value)
{
    QTreeWidgetItem::setData(column, role, value);
    if (column == Name && (role == Qt::DisplayRole || role == Qt::EditRole))
        nameKey = nameCollator().sortKey(value.toString());
}

bool ListingItem::operator<(const QTreeWidgetItem& other) const
{
    const QTreeWidget* view = treeWidget();
    // Without a tree, column 0 counts as the sort column; only another ListingItem has a nameKey
    // to compare, so other items fall back to the base text comparison.
    if ((view ? view->sortColumn() : 0) == Name && other.type() == Type)
        return nameKey.compare(static_cast<const ListingItem&>(other).nameKey) < 0;
    return QTreeWidgetItem::operator<(other);
}
