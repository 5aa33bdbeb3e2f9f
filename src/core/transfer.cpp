// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "transfer.h"

#include "complaint.h"
#include "rsynccommand.h"
#include "trace.h"
#include "transferprocess.h"

namespace {

TransferRequest transferRequest(const QueueEntry& entry, const QString& savePath, const TransferOptions& options)
{
    TransferRequest request;
    request.bandwidthLimit = options.bandwidthLimit;
    // A name of unknown version goes to rsync without a family option, to resolve as it can.
    request.ipversion = entry.ipversion;
    request.checkedIpversion = uint(entry.ipversion);
    request.port = entry.port;
    request.hostPart = entry.user.isEmpty() ? entry.server : entry.user + '@' + entry.server;
    request.service = entry.service;
    request.path = entry.path;
    request.savePath = savePath;
    request.refusedOptions = options.refusedOptions;
    request.direction = entry.direction;
    request.localSource = entry.localSource;
    return request;
}

} // namespace

Transfer::Transfer(QObject* parent)
    : QObject(parent)
{
    m_stopWait.setSingleShot(true);
    // A coarse timer may end the wait early by a twentieth; the wait is a promise to rsync.
    m_stopWait.setTimerType(Qt::PreciseTimer);
    connect(&m_stopWait, &QTimer::timeout, this, &Transfer::stopWaitOver);
}

Transfer::~Transfer()
{
    if (!m_process)
        return;
    m_process->disconnect(this);
    m_process->terminate();
    if (!m_process->waitForFinished(m_stopWaitMs)) {
        m_process->kill();
        m_process->waitForFinished();
    }
    delete m_process;
}

void Transfer::start(const QueueEntry& entry, const QString& savePath, const QString& password,
                     const TransferOptions& options)
{
    if (m_state != State::Idle)
        return;
    TRACE("download() => launch a rsync processus to download a file");
    m_state = State::Running;
    ++m_runs;
    m_entry = entry;
    m_savePath = savePath;
    m_stopReason = StopReason::None;
    m_progress = TransferProgress();
    m_pendingOutput.clear();
    m_clock.start();
    auto* process = new TransferProcess(this);
    m_process = process;
    // Without a user, an empty password: rsync would otherwise prompt on the terminal
    // Brevoli was started from, and the transfer would wait there.
    setRsyncPassword(process, password);
    connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this, &Transfer::processEnded);
    connect(process, &TransferProcess::outputReady, this, &Transfer::readOutput);
    // rsync that cannot be started never finishes: it ends as a failed transfer.
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart && m_process == process)
            processEnded(0, QProcess::NormalExit);
    }, Qt::QueuedConnection);
    const QString program = QStringLiteral("rsync");
    const QStringList arguments = transferArguments(transferRequest(entry, savePath, options));
    TRACE(program + ' ' + arguments.join(' '));
    if (arguments.isEmpty()) {
        // No argument rsync would read as the entry's daemon: nothing runs, and the entry
        // fails as a command rsync refuses (its code 1).
        QTimer::singleShot(0, process, [this] { processEnded(1, QProcess::NormalExit); });
        return;
    }
    process->start(program, arguments, QIODevice::ReadWrite);
    // A password prompt must read an empty answer, never wait for one.
    process->closeWriteChannel();
}

// The end comes through the process's own finished(); one that does not come within
// stopWaitMs of the first request is forced.
void Transfer::stop(StopReason reason)
{
    m_stopReason = reason;
    if (m_state == State::Idle)
        return;
    TRACE("cancelled() => download cancelled: Terminating process");
    m_state = State::Stopping;
    m_process->terminate();
    if (!m_stopWait.isActive())
        m_stopWait.start(m_stopWaitMs);
}

qint64 Transfer::elapsedMs() const
{
    return m_clock.isValid() ? m_clock.elapsed() : 0;
}

qint64 Transfer::processId() const
{
    return m_process ? m_process->processId() : 0;
}

// However fast rsync prints, every piece is read in order.
void Transfer::readOutput()
{
    TRACE("readRsyncOutput()");
    m_pendingOutput += m_process->readOutput();
    readTransferOutput(&m_pendingOutput, &m_progress);
    if (!m_progress.changed)
        return;
    m_progress.changed = false;
    emit progressed();
}

void Transfer::stopWaitOver()
{
    TRACE("Process does not terminate after 30s, closing process");
    m_process->kill();
}

void Transfer::processEnded(int exitCode, QProcess::ExitStatus exitStatus)
{
    TRACE("Download finished with status " + QString::number(exitCode));
    m_stopWait.stop();
    const TransferFacts facts = endFacts(exitCode, exitStatus == QProcess::CrashExit);
    releaseProcess();
    m_state = State::Idle;
    emit ended(facts);
}

// What the end tells; the caller adds what only it knows.
TransferFacts Transfer::endFacts(int exitCode, bool crashed)
{
    TransferFacts facts;
    facts.exitCode = exitCode;
    facts.crashed = crashed;
    facts.startFailed = m_process->error() == QProcess::FailedToStart;
    facts.stop = m_stopReason;
    const QByteArray errors = m_process->readAllStandardError();
    facts.said = rsyncComplaint(errors);
    if (m_progress.folder)
        facts.missing = missingFiles(errors);
    facts.server = m_entry.server;
    facts.port = m_entry.port;
    facts.module = m_entry.service;
    // An upload writes nothing here: no save folder is blamed for its failure.
    if (m_entry.direction == TransferDirection::Download)
        facts.saveFolder = m_savePath;
    return facts;
}

// Its end is being told from one of its own signals: it goes once that is over.
void Transfer::releaseProcess()
{
    m_process->disconnect(this);
    m_process->close();
    m_process->deleteLater();
    m_process = nullptr;
}
