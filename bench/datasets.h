// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef BENCH_DATASETS_H
#define BENCH_DATASETS_H

// The data sets the benchmarks list and transfer, generated into a folder.
#include <QString>

// A folder of the given number of entries, one in fifty a folder, the files empty but of
// varied sizes (sparse), so that the size column has thousands separators.
void makeListing(const QString& folder, int entries);
// Small files with content: the transfer prints a progress line for each.
void makeSmallFiles(const QString& folder, int count);
qint64 smallFilesBytes(int count);
// Files of 0 to 4 KB with content, spread over subfolders.
void makeTree(const QString& folder, int folders, int filesEach);
qint64 treeBytes(int folders, int filesEach);
// Empty files: only names to transfer.
void makeEmptyFiles(const QString& folder, int count);

#endif // BENCH_DATASETS_H
