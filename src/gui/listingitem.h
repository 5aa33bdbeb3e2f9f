// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef LISTINGITEM_H
#define LISTINGITEM_H

#include <QCollatorSortKey>
#include <QTreeWidgetItem>

#include <array>

// One row of a directory listing. Listings can hold hundreds of thousands of rows, so a row
// keeps its texts in plain members rather than in QTreeWidgetItem's per-column role tables,
// and keeps the collation key of its name: sorting by name then compares keys instead of
// collating the two texts again at each comparison. By name, rows sort exactly as
// QTreeWidgetItems do (locale-aware on the shown text); texts set later through setData take
// precedence. By size and date they sort by value: the byte count of the hidden column, and
// the date as rsync printed it (year first), whatever the locale shows.
class ListingItem : public QTreeWidgetItem
{
public:
    enum { Type = QTreeWidgetItem::UserType + 1 };
    enum Column { Name, FileType, Size, Date, FullSize, ColumnCount };

    // `sortDate`: the date as rsync printed it; without one, the shown date is compared.
    ListingItem(std::array<QString, ColumnCount> texts, bool isDir, bool existsLocally, QString sortDate = QString());

    QVariant data(int column, int role) const override;
    void setData(int column, int role, const QVariant& value) override;
    bool operator<(const QTreeWidgetItem& other) const override;
    bool isFolder() const { return isDir; }

private:
    std::array<QString, ColumnCount> texts;
    QCollatorSortKey nameKey;
    QString sortDate;
    bool isDir;
    bool existsLocally;
};

// The path of a row in its module: the names of its folders and its own, joined by '/'.
QString rowPath(const QTreeWidgetItem* row);
// A pipe, socket or device: a row that holds nothing to download.
void markSpecial(QTreeWidgetItem* row);
bool isSpecialRow(const QTreeWidgetItem* row);
// A listed folder's row.
bool isFolderRow(const QTreeWidgetItem* row);

#endif // LISTINGITEM_H
