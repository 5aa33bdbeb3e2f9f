// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "localcopy.h"

#include "rsynccommand.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString partialCopyPath(const QString& localTarget)
{
    const QFileInfo target(localTarget);
    return target.path() + '/' + partialFolderName + '/' + target.fileName();
}

LocalCopy localCopyOf(const QString& localTarget, quint64 remoteSize)
{
    if (QFileInfo(partialCopyPath(localTarget)).isFile())
        return LocalCopy::Partial;
    const QFileInfo local(localTarget);
    if (!local.exists())
        return LocalCopy::None;
    // A folder's size tells nothing of what it holds.
    return local.isFile() && quint64(local.size()) < remoteSize ? LocalCopy::Older : LocalCopy::Whole;
}

void removePartialCopy(const QString& localTarget)
{
    QFile::remove(partialCopyPath(localTarget));
    // rmdir leaves a folder that still holds anything.
    QDir(QFileInfo(localTarget).path()).rmdir(partialFolderName);
}
