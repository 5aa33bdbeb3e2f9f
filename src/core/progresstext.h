// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef PROGRESSTEXT_H
#define PROGRESSTEXT_H

// A transfer's progress as the bar, the queue's line and the tray show it.

#include "progressreader.h"
#include "queueentry.h"

#include <QLocale>
#include <QString>
#include <QStringList>

QString progressBarText(const QString& fileName, const QString& speed);

struct ProgressDisplay {
    int percent = 0;
    QString text; // the progress bar's format
};
// A file entry as before: name, percent and rsync's speed. A folder entry: files done of
// those known, bytes fetched, speed and, once the whole list is known, time left; then the
// current name.
ProgressDisplay progressDisplay(const TransferProgress& progress, qint64 elapsedMs, const QStringList& unitText,
                                const QLocale& locale = QLocale());
// How far a transfer is, in a few words: files of a folder, else the file's percent.
QString progressSummary(const TransferProgress& progress, const QLocale& locale = QLocale());
// The tray icon's tool tip while the entry is transferred.
QString trayToolTipText(const QueueEntry& entry, const TransferProgress& progress, const QLocale& locale = QLocale());

#endif // PROGRESSTEXT_H
