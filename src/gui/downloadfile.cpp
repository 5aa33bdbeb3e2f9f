// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "complaint.h"
#include "messages.h"
#include "progressreader.h"
#include "progresstext.h"
#include "queueentry.h"
#include "rsynccommand.h"
#include "trace.h"
#include "transferend.h"
#include "transferprocess.h"
#include "tray.h"

#include <QMessageBox>

void Transfer::clear()
{
    TRACE("clear() => clear object 'downloading'");
    *this = Transfer();
}

void MainWindow::startDownloading()
{
    // Nothing of the transfer before shows until this one names its own file.
    ui->progressBar->setFormat(progressBarText(QString(), QString()));
    ui->progressBar->setValue(0);
    ui->progressBar->show();
    download();
    const bool upload = transfer.entry.direction == TransferDirection::Upload;
    //: Notification; the path of the file follows on the next line
    QString starting = tr("Starting downloading\n");
    if (upload)
        //: Notification; the local file or folder follows on the next line
        starting = tr("Starting upload\n");
    tray->notify(starting + transferredName(transfer.entry));
}

void MainWindow::download()
{
    TRACE("download() => launch a rsync processus to download a file");
    const QueueEntry& entry = transfer.entry;
    auto* process = new TransferProcess(this);
    transfer.process = process;
    transfer.stop = StopReason::None;
    transfer.pendingOutput.clear();
    transfer.progress = TransferProgress();
    transfer.clock.start();
    progressRedraw.stop();
    // Without a user, an empty password: rsync would otherwise prompt on the terminal
    // Brevoli was started from, and the transfer would wait there.
    setRsyncPassword(process, transfer.password);
    const QString program = QStringLiteral("rsync");
    TransferRequest request;
    if (connexion.bandwidthLimit != 0)
        request.bandwidthLimit = QString::number(connexion.bandwidthLimit) + bwUnitChar.value(connexion.bandwidthLimitUnit, 'K');
    // A name of unknown version goes to rsync without a family option, to resolve as it can.
    request.ipversion = entry.ipversion;
    request.checkedIpversion = uint(entry.ipversion);
    request.port = entry.port;
    request.hostPart = entry.user.isEmpty() ? entry.server : entry.user + '@' + entry.server;
    request.service = entry.service;
    request.path = entry.path;
    request.savePath = transfer.savePath;
    request.refusedOptions = refusedOptions.value(daemonModule(entry));
    request.direction = entry.direction;
    request.localSource = entry.localSource;
    const QStringList arguments = transferArguments(request);
    TRACE(program + ' ' + arguments.join(' '));
    process->start(program, arguments, QIODevice::ReadWrite);
    // A password prompt must read an empty answer, never wait for one.
    process->closeWriteChannel();
    connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            &MainWindow::downloadFinished);
    connect(process, &TransferProcess::outputReady, this, &MainWindow::readRsyncOutput);
    // rsync that cannot be started never finishes: it is handled as a failed transfer.
    connect(process, &QProcess::errorOccurred, this, &MainWindow::transferFailedToStart, Qt::QueuedConnection);
}

void MainWindow::transferFailedToStart(QProcess::ProcessError error)
{
    if (error == QProcess::FailedToStart && transfer.process == sender())
        downloadFinished(0, QProcess::NormalExit);
}

// ------------------------------------------------------------------- output

// However fast rsync prints, every piece is read in order, and only the latest state is drawn.
void MainWindow::readRsyncOutput()
{
    TRACE("readRsyncOutput()");
    auto* process = qobject_cast<TransferProcess*>(transfer.process.data());
    if (!process)
        return;
    transfer.pendingOutput += process->readOutput();
    readTransferOutput(&transfer.pendingOutput, &transfer.progress);
    // The last state of a transfer that ends is drawn at once.
    if (transfer.progress.changed && (!progressRedraw.isActive() || process->state() == QProcess::NotRunning))
        showProgress();
}

void MainWindow::showProgress()
{
    transfer.progress.changed = false;
    progressRedraw.start();
    const ProgressDisplay shown = progressDisplay(transfer.progress, transfer.clock.elapsed(), UnitText);
    // The bar is drawn once, from the event loop, with its new value and text: a new value
    // alone would have it drawn at once, and the text once more after.
    ui->progressBar->setUpdatesEnabled(false);
    emit progressSignal(shown.percent);
    emit fileName(shown.text);
    ui->progressBar->setUpdatesEnabled(true);
}

// ------------------------------------------------------------------- stopping

void MainWindow::stopTransfer(StopReason reason)
{
    transfer.stop = reason;
    emit stopDownloading(transfer.process);
}

// The end comes through the process's own finished(); one that does not come within
// stopWaitMs of the first request is forced.
void MainWindow::cancelled(QProcess* process)
{
    TRACE("cancelled() => download cancelled: Terminating process");
    if (!process)
        return;
    process->terminate();
    if (!stopWait.isActive())
        stopWait.start(stopWaitMs);
}

void MainWindow::stopWaitOver()
{
    if (!transfer.process || transfer.process->state() == QProcess::NotRunning)
        return;
    TRACE("Process does not terminate after 30s, closing process");
    transfer.process->kill();
}

// ------------------------------------------------------------------ completion

// What is known of the transfer's end.
TransferFacts MainWindow::transferFacts(int exitCode, QProcess::ExitStatus exitStatus)
{
    TransferFacts facts;
    facts.exitCode = exitCode;
    facts.crashed = exitStatus == QProcess::CrashExit;
    facts.startFailed = transfer.process && transfer.process->error() == QProcess::FailedToStart;
    facts.stop = transfer.stop;
    facts.quitting = exiting;
    const QByteArray errors = transfer.process ? transfer.process->readAllStandardError() : QByteArray();
    facts.said = rsyncComplaint(errors);
    if (transfer.progress.folder)
        facts.missing = missingFiles(errors);
    facts.refusedBefore = refusedOptions.value(daemonModule(transfer.entry));
    facts.server = transfer.entry.server;
    facts.port = transfer.entry.port;
    // An upload writes nothing here: no save folder is blamed for its failure.
    if (transfer.entry.direction == TransferDirection::Download)
        facts.saveFolder = transfer.savePath;
    return facts;
}

void MainWindow::downloadFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    TRACE("Download finished with status " + QString::number(exitCode));
    stopWait.stop();
    const TransferFacts facts = transferFacts(exitCode, exitStatus);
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
    const QPersistentModelIndex row = transfer.row;
    QueueEntry entry = transfer.entry;
    QString password = transfer.password;
    if (end.kind == TransferEnd::AskLogin) {
        chooseLogin(entry, &entry.user, &password, complaintLine(said));
        entry.loginKnown = true;
        transfer.entry = entry;
        transfer.password = password;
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
    const QueueEntry& entry = transfer.entry;
    if (!entry.user.isEmpty() && credentials.refusedDuringRun(entry.user, entry.server, entry.service))
        credentials.remember(entry.user, entry.server, entry.service, transfer.password);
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
    if (transfer.entry.direction == TransferDirection::Upload)
        //: Notification, completed by “finished”, “failed” or “stopped by user”; the local file or
        //: folder follows on the next line
        what = tr("Upload ");
    tray->notify(what + outcome + '\n' + transferredName(transfer.entry));
}

// The transfer is over: its row leaves the queue unless it runs again (with the login
// chosen after a refusal) or failed (then it stays, marked, until the user says what to do
// with it), and the next entry starts after the pause.
void MainWindow::endTransfer(bool runAgain, const QString& failure)
{
    if (transfer.process) {
        transfer.process->disconnect();
        transfer.process->close();
        transfer.process->deleteLater();
    }
    ui->progressBar->hide();
    Transfer ended = std::move(transfer);
    transfer.clear();
    if (runAgain) {
        queue->setEntry(ended.row.row(), ended.entry);
        // The login chosen for it goes with it.
        transfer.entry = ended.entry;
        transfer.password = ended.password;
    } else if (!failure.isEmpty()) {
        markFailed(ended.row, ended.entry, failure);
    } else {
        queue->remove(ended.row);
    }
    showQueueLeft();
    if (queue->rowCount() > 0 && !queue->paused())
        nextTransferPause.start(nextTransferPauseMs);
    autosaveQueue();
    // What was sent shows in the tree. A failed upload is not listed again: the daemon that
    // refused it (a full module, too many connections) would refuse the listing with a second box.
    // Listed from the event loop: the listing waits, and this end is not to be re-entered.
    if (!runAgain && failure.isEmpty())
        QTimer::singleShot(0, this, [this, entry = ended.entry] { refreshUploadTarget(entry); });
}

// A daemon that refuses a preserving option Brevoli asks for on its own account refuses
// every transfer: the transfer runs again at once without it, and so do the later ones.
void MainWindow::runAgainWithoutRefusedOption(const RsyncComplaint& said)
{
    refusedOptions[daemonModule(transfer.entry)] << said.refusedOption;
    TRACE("download() => the server refuses --" + said.refusedOption + " (" + said.rsyncWords
          + "): running the transfer again without it");
    transfer.process->disconnect(this);
    transfer.process->deleteLater();
    transfer.process = nullptr;
    startDownloading();
}
