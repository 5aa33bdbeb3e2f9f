// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "tools.h"
#include "transferprocess.h"


// Where a refused option holds: one module of one daemon.
static QString daemonModule(const Connexion& record)
{
    return record.server + ':' + QString::number(record.port) + '/' + record.service;
}

void MainWindow::download()
{
    TRACE("download() => launch a rsync processus to download a file");
    TransferProcess* transfer = new TransferProcess(this);
    downloading.process = transfer;
    // Without a user, an empty password: rsync would otherwise prompt on the terminal
    // Brevoli was started from, and the transfer would wait there.
    const QString hostPart = downloading.user.isEmpty() ? downloading.server : downloading.user + '@' + downloading.server;
    setRsyncPassword(downloading.process, downloading.password);
    const QString program = QStringLiteral("rsync");
    TransferRequest request;
    if (connexion.bandwidthLimit != 0)
        request.bandwidthLimit = QString::number(connexion.bandwidthLimit) + bwUnitChar.value(connexion.bandwidthLimitUnit, 'K');
    // A name of unknown version goes to rsync without a family option, to resolve as it can.
    request.checkedIpversion = validateServer(downloading.server);
    request.ipversion = int(request.checkedIpversion);
    request.port = downloading.port;
    request.hostPart = hostPart;
    request.service = downloading.service;
    request.path = downloading.path;
    request.savePath = downloading.savePath;
    request.refusedOptions = refusedOptions.value(daemonModule(downloading));
    const QStringList arguments = transferArguments(request);
    TRACE(program + ' ' + arguments.join(' '));
    pendingOutput.clear();
    transferProgress = TransferProgress();
    progressRedraw.stop();
    transferClock.start();
    downloading.process->start(program, arguments, QIODevice::ReadWrite);
    // A password prompt must read an empty answer, never wait for one.
    downloading.process->closeWriteChannel();
    connect(downloading.process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            &MainWindow::downloadFinished);
    connect(transfer, &TransferProcess::outputReady, this, &MainWindow::readRsyncOutput);
    // rsync that cannot be started never finishes: it is handled as a failed transfer.
    connect(downloading.process, &QProcess::errorOccurred, this, &MainWindow::transferFailedToStart,
            Qt::QueuedConnection);
}

void MainWindow::transferFailedToStart(QProcess::ProcessError error)
{
    if (error == QProcess::FailedToStart && downloading.process == sender())
        downloadFinished(0, QProcess::NormalExit);
}

// A daemon that refuses a preserving option Brevoli asks for on its own account refuses
// every transfer: the transfer runs again at once without it, and so do the later ones.
bool MainWindow::runAgainWithoutRefusedOption(const RsyncComplaint& said)
{
    QStringList& refused = refusedOptions[daemonModule(downloading)];
    if (said.refusedOption.isEmpty() || refused.contains(said.refusedOption))
        return false;
    refused << said.refusedOption;
    TRACE("download() => the server refuses --" + said.refusedOption + " (" + said.rsyncWords
          + "): running the transfer again without it");
    downloading.process->disconnect();
    downloading.process->deleteLater();
    downloading.process = nullptr;
    startDownloading();
    return true;
}

// However fast rsync prints, every piece is read in order, and only the latest state is drawn.
void MainWindow::readRsyncOutput()
{
    TRACE("readRsyncOutput()");
    auto* transfer = qobject_cast<TransferProcess*>(downloading.process);
    if (!transfer)
        return;
    pendingOutput += transfer->readOutput();
    readTransferOutput(&pendingOutput, &transferProgress);
    // The last state of a transfer that ends is drawn at once.
    if (transferProgress.changed && (!progressRedraw.isActive() || transfer->state() == QProcess::NotRunning))
        showProgress();
}

void MainWindow::showProgress()
{
    transferProgress.changed = false;
    progressRedraw.start();
    const ProgressDisplay shown = progressDisplay(transferProgress, transferClock.elapsed(), UnitText);
    trayIcon->setToolTip(trayToolTipText(downloading.path, transferProgress));
    emit progressSignal(shown.percent);
    emit fileName(shown.text);
}

void MainWindow::cancelled(QProcess* process)
{
    TRACE("cancelled() => download cancelled: Terminating process");
    if (!process)
        return;
    process->terminate();
    if (process->waitForFinished(stopWaitMs))
        return;
    TRACE("Process does not terminate after 30s, closing process");
    process->close();
}
