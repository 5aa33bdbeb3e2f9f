// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef CHILDWAIT_H
#define CHILDWAIT_H

#include <QByteArray>
#include <QProcess>
#include <QStringList>

#include <functional>

// Deletes a child process once it has ended, so that a long session does not grow.
void releaseWhenDone(QProcess* process);
// Everything the process has printed up to its last line end; all of it once it has ended.
QByteArray readCompleteOutput(QProcess* process);
QStringList readCompleteLines(QProcess* process);

enum class Until { Output, Started, Ended };
// Waits for a child as waitForReadyRead(), waitForStarted() or waitForFinished() do, with
// the same bound, while the window goes on painting and answering.
bool waitWhilePainting(QProcess* process, int msecs, Until until = Until::Output);
// Waits in the same way until the condition holds, within the bound; true when it holds.
bool waitWhilePainting(const std::function<bool()>& done, int msecs);

#endif // CHILDWAIT_H
