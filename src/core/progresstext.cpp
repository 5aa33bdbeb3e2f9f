// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "progresstext.h"

#include "displaytext.h"
#include "printedtext.h"

#include <QCoreApplication>

QString progressBarText(const QString& fileName, const QString& speed)
{
    //: Percentage on the progress bar: %p is replaced by the number
    return fileName + QStringLiteral("   ") + QCoreApplication::translate("MainWindow", "%p%")
        + QStringLiteral("\t ") + speed;
}

namespace {

QString currentNameText(const TransferProgress& progress)
{
    return visibleText(decodeEscapedName(progress.currentName));
}

// Bytes as the listing shows sizes, in the unit its thousands groups reach.
QString byteCountText(qint64 bytes, const QStringList& unitText, const QLocale& locale)
{
    QString field = QString::number(qMax<qint64>(bytes, 0));
    for (int at = field.size() - 3; at > 0; at -= 3)
        field.insert(at, ',');
    return displaySize(field, unitText, locale).trimmed();
}

QString folderProgressText(const TransferProgress& progress, qint64 elapsedMs, const QStringList& unitText,
                           const QLocale& locale)
{
    const QString separator = QStringLiteral(" · ");
    const qint64 fetched = progress.bytesDone + progress.currentBytes;
    QString text = progressSummary(progress, locale) + separator + byteCountText(fetched, unitText, locale);
    if (elapsedMs > 0)
        //: Speed of a folder's transfer, after the amount per second (as in "1.20 MB/s")
        text += separator + QCoreApplication::translate("MainWindow", "%1/s")
                                .arg(byteCountText(fetched * 1000 / elapsedMs, unitText, locale));
    // The rate of the entries checked so far, over those left, once rsync knows them all.
    if (progress.listComplete && progress.filesDone > 0 && elapsedMs >= 1000) {
        const qint64 left = progress.filesKnown - progress.filesDone;
        //: Time left of a folder's transfer, in minutes and seconds
        text += separator + QCoreApplication::translate("MainWindow", "%1 left")
                                .arg(durationText(elapsedMs * left / progress.filesDone / 1000));
    }
    return text + QStringLiteral("   ") + currentNameText(progress);
}

} // namespace

ProgressDisplay progressDisplay(const TransferProgress& progress, qint64 elapsedMs, const QStringList& unitText,
                                const QLocale& locale)
{
    ProgressDisplay display;
    if (!progress.folder) {
        display.percent = progress.currentPercent;
        display.text = progressBarText(currentNameText(progress), QString::fromStdString(progress.speed));
        return display;
    }
    display.percent = progress.filesKnown > 0 ? int(progress.filesDone * 100 / progress.filesKnown) : 0;
    display.text = folderProgressText(progress, elapsedMs, unitText, locale);
    return display;
}

QString progressSummary(const TransferProgress& progress, const QLocale& locale)
{
    if (!progress.folder)
        //: How far the transfer of one file is
        return QCoreApplication::translate("MainWindow", "%1%").arg(progress.currentPercent);
    const QString done = locale.toString(progress.filesDone);
    const QString known = locale.toString(progress.filesKnown);
    if (progress.listComplete)
        //: Files of a folder's transfer: done of all
        return QCoreApplication::translate("MainWindow", "%1 of %2 files").arg(done, known);
    //: Files of a folder's transfer: done of those rsync has found so far
    return QCoreApplication::translate("MainWindow", "%1 of %2 files found so far").arg(done, known);
}

QString trayToolTipText(const QueueEntry& entry, const TransferProgress& progress, const QLocale& locale)
{
    //: Tray icon's tool tip: the item being downloaded, then how far it is
    QString text = QCoreApplication::translate("MainWindow", "Downloading %1\n%2");
    if (entry.direction == TransferDirection::Upload)
        //: Tray icon's tool tip: the local file or folder being uploaded, then how far it is
        text = QCoreApplication::translate("MainWindow", "Uploading %1\n%2");
    return text.arg(visibleText(transferredName(entry)), progressSummary(progress, locale));
}
