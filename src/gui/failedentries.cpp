// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// Entries whose transfer failed stay in the queue, passed over, until the user retries or
// removes them.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "queueentry.h"
#include "queueitem.h"
#include "trace.h"

#include <QMessageBox>
#include <QPushButton>

void MainWindow::markFailed(const QPersistentModelIndex& row, QueueEntry entry, const QString& failure)
{
    auto* item = row.isValid() ? dynamic_cast<QueueItem*>(ui->listDownload->item(row.row())) : nullptr;
    if (!item)
        return;
    TRACE("markFailed() => " + queueEntryText(entry) + " stays in the queue as failed");
    entry.state = EntryState::Failed;
    entry.failure = failure;
    item->setEntry(entry);
}

void MainWindow::askAboutFailedEntry(const QPersistentModelIndex& row)
{
    const QueueEntry entry = rowEntry(row.row());
    //: %1 is why the download failed
    QString question = tr("This download failed:\n%1\nRetry puts it back in the queue, Remove takes it out of the "
                          "queue, Cancel leaves it as it is.");
    if (entry.direction == TransferDirection::Upload)
        //: %1 is why the upload failed
        question = tr("This upload failed:\n%1\nRetry puts it back in the queue, Remove takes it out of the "
                      "queue, Cancel leaves it as it is.");
    QMessageBox box(QMessageBox::Question, QCoreApplication::applicationName(), question.arg(entry.failure),
                    QMessageBox::Retry | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.button(QMessageBox::Discard)->setText(tr("Remove"));
    box.setDefaultButton(QMessageBox::Cancel);
    const int answer = box.exec();
    // The answer is for the entry asked about, as long as it is still failed.
    auto* item = row.isValid() ? dynamic_cast<QueueItem*>(ui->listDownload->item(row.row())) : nullptr;
    if (!item || item->entry().state != EntryState::Failed)
        return;
    if (answer == QMessageBox::Discard) {
        removeQueueRow(row);
    } else if (answer == QMessageBox::Retry) {
        QueueEntry entry = item->entry();
        entry.state = EntryState::Waiting;
        entry.failure.clear();
        item->setEntry(entry);
        startNextIfIdle();
    }
}
