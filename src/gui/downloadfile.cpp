// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "mainwindow.h"

#include "complaint.h"
#include "messages.h"
#include "queueentry.h"
#include "queuepanel.h"
#include "trace.h"
#include "transfer.h"
#include "transferend.h"
#include "tray.h"
#include "uploads.h"

#include <QMessageBox>

void CurrentRun::clear()
{
    TRACE("clear() => clear object 'downloading'");
    *this = CurrentRun();
}

void MainWindow::startDownloading()
{
    // Nothing of the transfer before shows until this one names its own file.
    queuePanel->transferStarting();
    download();
    const bool upload = run.entry.direction == TransferDirection::Upload;
    //: Notification; the path of the file follows on the next line
    QString starting = tr("Starting downloading\n");
    if (upload)
        //: Notification; the local file or folder follows on the next line
        starting = tr("Starting upload\n");
    tray->notify(starting + transferredName(run.entry));
}

void MainWindow::download()
{
    TransferOptions options;
    if (connexion.bandwidthLimit != 0)
        options.bandwidthLimit = QString::number(connexion.bandwidthLimit) + bwUnitChar.value(connexion.bandwidthLimitUnit, 'K');
    options.refusedOptions = refusedOptions.value(daemonModule(run.entry));
    transfer->setStopWaitMs(stopWaitMs);
    transfer->start(run.entry, run.savePath, run.password, options);
    run.number = transfer->runs();
}

// ------------------------------------------------------------------ completion

void MainWindow::transferEnded(TransferFacts facts)
{
    queuePanel->transferEnding();
    facts.quitting = exiting;
    facts.refusedBefore = refusedOptions.value(daemonModule(run.entry));
    const TransferEnd end = classifyTransferEnd(facts);
    if (end.crashed)
        warning(tr("Rsync process crashed"));
    switch (end.kind) {
    case TransferEnd::Left:
        TRACE("Quitting => the queue stays as it is stored");
        return;
    case TransferEnd::RunAgainWithoutOption:
        runAgainWithoutRefusedOption(facts.said);
        return;
    case TransferEnd::AskLogin:
    case TransferEnd::Failed:
        endTransfer(askRetry(end, facts.said), withComplaint(end.reason, facts.said));
        return;
    case TransferEnd::Done:
        rememberReplacedLogin();
        break;
    case TransferEnd::Paused:
        endTransfer(true);
        return;
    case TransferEnd::Stopped:
    case TransferEnd::Broken:
        break;
    }
    notifyEnd(end);
    endTransfer(false);
}

// The retry question, after a new login when the daemon refused the one given; true to
// run the entry again.
bool MainWindow::askRetry(const TransferEnd& end, const RsyncComplaint& said)
{
    const QPersistentModelIndex row = run.row;
    QueueEntry entry = run.entry;
    QString password = run.password;
    if (end.kind == TransferEnd::AskLogin) {
        chooseLogin(entry, &entry.user, &password, complaintLine(said));
        entry.loginKnown = true;
        run.entry = entry;
        run.password = password;
    }
    if (!end.missingFiles.isEmpty())
        TRACE("downloadFinished() => " + QString(end.missingFiles).replace('\n', QStringLiteral(" | ")));
    const QString why = end.missingFiles.isEmpty() ? withComplaint(end.reason, said)
                                                   : end.reason + '\n' + end.missingFiles;
    const auto answer = QMessageBox::warning(this, QCoreApplication::applicationName(),
                                             //: Follows the explanation of why rsync failed
                                             why + tr("\nDo you want to retry?"),
                                             QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    notifyEnd(end);
    return answer == QMessageBox::Yes && row.isValid();
}

// A login given after its stored password was refused takes that password's place once it works.
void MainWindow::rememberReplacedLogin()
{
    const QueueEntry& entry = run.entry;
    if (!entry.user.isEmpty() && credentials.refusedDuringRun(entry.user, entry.server, entry.service))
        credentials.remember(entry.user, entry.server, entry.service, run.password);
}

void MainWindow::notifyEnd(const TransferEnd& end)
{
    //: Completes “Download ” in the notification of a finished transfer
    QString outcome = tr("finished");
    if (end.notice == TransferEnd::StoppedByUser)
        //: Completes “Download ” in the notification of a transfer the user stopped
        outcome = tr("stopped by user");
    else if (end.notice == TransferEnd::FailedNotice)
        //: Completes “Download ” in the notification of a transfer that failed
        outcome = tr("failed");
    //: Notification, completed by “finished”, “failed” or “stopped by user”; the path of the
    //: file follows on the next line
    QString what = tr("Download ");
    if (run.entry.direction == TransferDirection::Upload)
        //: Notification, completed by “finished”, “failed” or “stopped by user”; the local file or
        //: folder follows on the next line
        what = tr("Upload ");
    tray->notify(what + outcome + '\n' + transferredName(run.entry));
}

// The transfer is over: its row leaves the queue unless it runs again (with the login
// chosen after a refusal) or failed (then it stays, marked, until the user says what to do
// with it), and the next entry starts after the pause.
void MainWindow::endTransfer(bool runAgain, const QString& failure)
{
    CurrentRun ended = std::move(run);
    run.clear();
    if (runAgain) {
        queue->setEntry(ended.row.row(), ended.entry);
        // The login chosen for it goes with it.
        run.entry = ended.entry;
        run.password = ended.password;
    } else if (!failure.isEmpty()) {
        markFailed(ended.row, ended.entry, failure);
    } else {
        queue->remove(ended.row);
    }
    queuePanel->transferOver();
    if (queue->rowCount() > 0 && !queue->paused())
        nextTransferPause.start(nextTransferPauseMs);
    autosaveQueue();
    // What was sent shows in the tree. A failed upload is not listed again: the daemon that
    // refused it (a full module, too many connections) would refuse the listing with a second box.
    // Listed from the event loop: the listing waits, and this end is not to be re-entered.
    if (!runAgain && failure.isEmpty())
        QTimer::singleShot(0, this, [this, entry = ended.entry] { uploads->refreshTarget(entry); });
}

// A daemon that refuses a preserving option Brevoli asks for on its own account refuses
// every transfer: the transfer runs again at once without it, and so do the later ones.
void MainWindow::runAgainWithoutRefusedOption(const RsyncComplaint& said)
{
    refusedOptions[daemonModule(run.entry)] << said.refusedOption;
    TRACE("download() => the server refuses --" + said.refusedOption + " (" + said.rsyncWords
          + "): running the transfer again without it");
    startDownloading();
}
