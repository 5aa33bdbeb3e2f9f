// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// Entries whose transfer failed stay in the queue, passed over, until the user retries or
// removes them.

#include "mainwindow.h"

#include "queueentry.h"
#include "trace.h"

#include <QMessageBox>
#include <QPushButton>

void MainWindow::markFailed(const QPersistentModelIndex& row, QueueEntry entry, const QString& failure)
{
    if (!row.isValid())
        return;
    TRACE("markFailed() => " + queueEntryText(entry) + " stays in the queue as failed");
    queue->setEntry(row.row(), entry);
    queue->markFailed(row.row(), failure);
}

void MainWindow::askAboutFailedEntry(const QPersistentModelIndex& row)
{
    const QueueEntry entry = queue->entry(row.row());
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
    if (!row.isValid() || queue->entry(row.row()).state != EntryState::Failed)
        return;
    if (answer == QMessageBox::Discard) {
        queue->remove(row);
    } else if (answer == QMessageBox::Retry) {
        queue->retry(row.row());
        startNextIfIdle();
    }
}
