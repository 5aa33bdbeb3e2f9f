// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef LOCALFOLDERS_H
#define LOCALFOLDERS_H

// The local folders transfers write into.

#include <QString>

// A save folder rsync can write into: it exists, is a folder, and may be written.
bool saveFolderUsable(const QString& folder);
// Where a folder chooser opens for a folder: the folder, else its nearest existing parent,
// else the home folder.
QString chooserStartFolder(const QString& folder);

#endif // LOCALFOLDERS_H
