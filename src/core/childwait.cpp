// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "childwait.h"

#include "printedtext.h"

#include <QCoreApplication>
#include <QTimer>

// Deletes a child process once it has ended, so that a long session does not grow.
void releaseWhenDone(QProcess* process)
{
    if (process->state() == QProcess::NotRunning)
        process->deleteLater();
    else
        QObject::connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), process,
                         &QObject::deleteLater);
}

// Everything the process has printed up to its last line end; all of it once it has ended.
QByteArray readCompleteOutput(QProcess* process)
{
    const bool ended = process->state() == QProcess::NotRunning;
    QByteArray output = process->peek(process->bytesAvailable());
    output.truncate(ended ? output.size() : output.lastIndexOf('\n') + 1);
    process->skip(output.size());
    return output;
}

QStringList readCompleteLines(QProcess* process)
{
    QStringList lines;
    forEachLine(readCompleteOutput(process), [&](std::string_view line) { lines << decodePrinted(line); });
    return lines;
}

// Waits for a child as waitForReadyRead(), waitForStarted() or waitForFinished() do, with
// the same bound, while the window goes on painting and answering: the toolkit's events
// are processed meanwhile, user input held back until the wait is over.
bool waitWhilePainting(QProcess* process, int msecs, Until until)
{
    if (process->state() == QProcess::NotRunning)
        return until == Until::Ended;
    bool output = false;
    bool started = process->state() == QProcess::Running;
    bool ended = false;
    QObject scope;
    QObject::connect(process, &QIODevice::readyRead, &scope, [&] { output = true; });
    QObject::connect(process, &QProcess::stateChanged, &scope, [&](QProcess::ProcessState state) {
        started = started || state == QProcess::Running;
        ended = state == QProcess::NotRunning;
    });
    const auto done = [&] {
        return until == Until::Output ? output : until == Until::Started ? started : ended;
    };
    waitWhilePainting([&] { return ended || done(); }, msecs);
    return done();
}

bool waitWhilePainting(const std::function<bool()>& done, int msecs)
{
    bool late = false;
    // A timer of our own, so the bound ends with the call: a single-shot one would stay armed
    // until it fires, and a long listing's thousands of waits would all fire at once later.
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, &bound, [&] { late = true; });
    bound.start(msecs);
    while (!late && !done())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    return done();
}
