// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "localfolders.h"

#include <QDir>
#include <QFileInfo>

// An empty name is refused outright, whatever QFileInfo would make of it.
bool saveFolderUsable(const QString& folder)
{
    const QFileInfo info(folder);
    return !folder.isEmpty() && info.isDir() && info.isWritable();
}

QString chooserStartFolder(const QString& folder)
{
    if (!QDir::isAbsolutePath(folder))
        return QDir::homePath();
    QString start = QDir::cleanPath(folder);
    // Climbs one parent at a time: for "/a/b/c" where only "/a" exists, "/a/b" then "/a" is
    // returned.
    while (!QFileInfo(start).isDir() && start != QLatin1String("/"))
        start = QFileInfo(start).path();
    return start;
}
