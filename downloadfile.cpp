// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "tools.h"
#include "transferprocess.h"

#include <QRegularExpression>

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
    fileListStarted = false;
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

void MainWindow::readRsyncOutput()
{
    TRACE("readRsyncOutput()");
    auto* transfer = qobject_cast<TransferProcess*>(downloading.process);
    if (!transfer)
        return;
    const QByteArray output = transfer->readOutput();
    pendingOutput += decodePrinted(std::string_view(output.constData(), size_t(output.size())));
    // Updates end in a carriage return, lines in a line feed; a piece after the last
    // of them waits for the rest of its text.
    const int end = qMax(pendingOutput.lastIndexOf('\n'), pendingOutput.lastIndexOf('\r'));
    if (end < 0)
        return;
    const QString complete = pendingOutput.left(end + 1);
    pendingOutput.remove(0, end + 1);
    for (const QString& line : complete.split('\n', Qt::SkipEmptyParts))
        showTransferOutput(line);
}

// rsync's announcement of the file list ("receiving file list", "receiving incremental file list").
static bool announcesFileList(const QString& line)
{
    static const QRegularExpression announcement(QStringLiteral("\\Areceiving (incremental )?file list\\r*\\z"));
    return announcement.match(line).hasMatch();
}

// Before the file list only the daemon's greeting comes: no name of it is shown.
void MainWindow::showTransferOutput(const QString& line)
{
    if (!fileListStarted) {
        fileListStarted = announcesFileList(line);
    } else if (line.contains('%')) {
        for (const ProgressUpdate& update : parseProgress(line)) {
            dlSpeed = update.speed;
            emit progressSignal(update.percent);
            emit fileName(progressBarText(filename, dlSpeed));
        }
    } else if (!line.trimmed().isEmpty()) {
        // The name as rsync printed it, escapes included, then as the progress bar shows it.
        const QByteArray printed = QString(line).remove('\r').toUtf8();
        filename = visibleText(decodeEscapedName(std::string_view(printed.constData(), size_t(printed.size()))));
        emit fileName(progressBarText(filename, dlSpeed));
    }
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
