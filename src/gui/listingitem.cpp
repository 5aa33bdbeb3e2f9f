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
    // Built on first use and shared by every row, so every name key compared in operator< comes
    // from the same collator.
    static const QCollator collator;
    return collator;
}

// Byte counts as rsync's digits, of any length: the longer number (leading zeros aside) is
// the larger, and numbers of one length compare as their digits do.
bool fewerBytes(const QString& one, const QString& other)
{
    // Strips leading zeros but keeps the last digit, so "000" becomes "0" and "0042" becomes "42".
    const auto significant = [](const QString& digits) {
        int zeros = 0;
        while (zeros < digits.size() - 1 && digits[zeros] == '0')
            ++zeros;
        return digits.midRef(zeros);
    };
    const QStringRef left = significant(one), right = significant(other);
    // For example, "900" against "1200": the lengths 3 and 4 decide, so 900 is fewer; "120"
    // against "119" compares digit by digit.
    return left.size() != right.size() ? left.size() < right.size() : left < right;
}

} // namespace

ListingItem::ListingItem(std::array<QString, ColumnCount> texts, bool isDir, bool existsLocally, QString sortDate)
    : QTreeWidgetItem(Type)
    , texts(std::move(texts))
    , nameKey(nameCollator().sortKey(this->texts[Name]))
    , sortDate(std::move(sortDate))
    , isDir(isDir)
    , existsLocally(existsLocally)
{
    // A folder shows that it can be opened before it is listed.
    if (isDir)
        setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
}

QVariant ListingItem::data(int column, int role) const
{
    // Values set through setData win; only columns without one fall back to the plain texts and
    // the fixed roles below.
    const QVariant set = QTreeWidgetItem::data(column, role);
    if (set.isValid() || column < 0 || column >= ColumnCount)
        return set;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return texts[column];
    case Qt::DecorationRole:
        if (column == Name && isDir) {
            // One icon, built on first use, serves every folder row.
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

void ListingItem::setData(int column, int role, const QVariant& value)
{
    QTreeWidgetItem::setData(column, role, value);
    // Keeps the name key in step with a renamed row, so sorting by name follows the shown text.
    if (column == Name && (role == Qt::DisplayRole || role == Qt::EditRole))
        nameKey = nameCollator().sortKey(value.toString());
}

bool ListingItem::operator<(const QTreeWidgetItem& other) const
{
    const QTreeWidget* view = treeWidget();
    // Rows of another item type sort by QTreeWidgetItem's own comparison.
    if (other.type() != Type)
        return QTreeWidgetItem::operator<(other);
    const auto& row = static_cast<const ListingItem&>(other);
    switch (view ? view->sortColumn() : 0) {
    case Name:
        return nameKey.compare(row.nameKey) < 0;
    case Size:
        // Size sorts by the hidden full byte count, not the shown size text.
        return fewerBytes(text(FullSize), row.text(FullSize));
    case Date:
        // If either row lacks an rsync date, the shown dates are compared instead.
        if (!sortDate.isEmpty() && !row.sortDate.isEmpty())
            return sortDate < row.sortDate;
        break;
    }
    return QTreeWidgetItem::operator<(other);
}

QString rowPath(const QTreeWidgetItem* row)
{
    QStringList names;
    // Walks up to the top-level row, so a row "b" under "a" gives "a/b".
    for (; row; row = row->parent())
        names.prepend(row->text(0));
    return names.join('/');
}

void markSpecial(QTreeWidgetItem* row)
{
    row->setData(ListingItem::FileType, Qt::UserRole, true);
}

bool isSpecialRow(const QTreeWidgetItem* row)
{
    return row->data(ListingItem::FileType, Qt::UserRole).toBool();
}

bool isFolderRow(const QTreeWidgetItem* row)
{
    // The type is checked first, since only ListingItem rows know whether they are folders.
    return row->type() == ListingItem::Type && static_cast<const ListingItem*>(row)->isFolder();
}
