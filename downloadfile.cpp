#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "tools.h"
#include "transferprocess.h"

#include <QRegularExpression>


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
    request.checkedIpversion = validateServer(downloading.server);
    request.ipversion = downloading.ipversion;
    request.port = downloading.port;
    request.hostPart = hostPart;
    request.service = downloading.service;
    request.path = downloading.path;
    request.savePath = downloading.savePath;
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
        filename = QString(line).remove('\r');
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
