// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef LOCALCOPY_H
#define LOCALCOPY_H

// What a save folder holds of a remote file before it is fetched again.

#include <QString>

enum class LocalCopy {
    None,
    // A stopped transfer's part, in the partial folder beside the real name: fetching goes on from it.
    Partial,
    // A whole file under the real name, smaller than the remote one: an older copy.
    Older,
    // A file under the real name as large as the remote one or larger, or a folder.
    Whole,
};
// `localTarget` is where rsync puts the file under its real name.
LocalCopy localCopyOf(const QString& localTarget, quint64 remoteSize);
// Where rsync keeps a stopped transfer's part of that file.
QString partialCopyPath(const QString& localTarget);
// Removes that part, and the partial folder once it holds nothing else.
void removePartialCopy(const QString& localTarget);

#endif // LOCALCOPY_H
