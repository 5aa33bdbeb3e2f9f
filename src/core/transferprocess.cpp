// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "transferprocess.h"

#include <QSocketNotifier>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Room for the output of several read intervals, whatever rsync prints; the kernel's
// default of 64 KiB would hold it up on fast folders of small files.
constexpr int pipeBytes = 1 << 20;

} // namespace

TransferProcess::TransferProcess(QObject* parent)
    : QProcess(parent)
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        // Without a pipe of its own, rsync's output is read as it comes.
        connect(this, &QProcess::readyReadStandardOutput, this, &TransferProcess::outputReady);
        return;
    }
    readEnd = ends[0];
    writeEnd = ends[1];
    fcntl(readEnd, F_SETFL, fcntl(readEnd, F_GETFL) | O_NONBLOCK);
    fcntl(writeEnd, F_SETPIPE_SZ, pipeBytes);
    notifier = new QSocketNotifier(readEnd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &TransferProcess::outputArrived);
    pause.setSingleShot(true);
    pause.setInterval(readIntervalMs);
    // A coarse timer may fire a twentieth early: the rate is a bound, not an average.
    pause.setTimerType(Qt::PreciseTimer);
    connect(&pause, &QTimer::timeout, notifier, [this] { notifier->setEnabled(true); });
    // The child has its copy once it has started or failed to.
    connect(this, &QProcess::stateChanged, this, [this](QProcess::ProcessState state) {
        if (state != QProcess::Starting)
            closeWriteEnd();
    });
    // Connected before anyone else can be: what is left is read before finished() is handled.
    connect(this, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            &TransferProcess::processEnded);
}

TransferProcess::~TransferProcess()
{
    // QProcess's destructor may still end a running child and emit finished().
    disconnect(this, nullptr, this, nullptr);
    closeWriteEnd();
    if (readEnd >= 0)
        ::close(readEnd);
}

QByteArray TransferProcess::readOutput()
{
    if (readEnd < 0)
        return readAllStandardOutput();
    QByteArray output;
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(readEnd, chunk, sizeof chunk);
        if (got > 0) {
            output.append(chunk, int(got));
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            // At the end of the output the pipe stays readable: it is not watched any more.
            if (got == 0)
                stopWatching();
            return output;
        }
    }
}

void TransferProcess::setupChildProcess()
{
    // In the child, between fork and exec.
    if (writeEnd >= 0)
        ::dup2(writeEnd, STDOUT_FILENO);
}

void TransferProcess::outputArrived()
{
    notifier->setEnabled(false);
    emit outputReady();
    if (!ended)
        pause.start();
}

void TransferProcess::closeWriteEnd()
{
    if (writeEnd < 0)
        return;
    ::close(writeEnd);
    writeEnd = -1;
}

void TransferProcess::stopWatching()
{
    ended = true;
    pause.stop();
    notifier->setEnabled(false);
}

void TransferProcess::processEnded()
{
    stopWatching();
    emit outputReady();
}
