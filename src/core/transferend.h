// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TRANSFEREND_H
#define TRANSFEREND_H

// The end of a transfer: what rsync's end tells, and what is done about it.

#include "complaint.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The files rsync reported as not sent (refused, vanished, unreadable), from its standard
// error; attribute complaints do not count. The first few lines are kept as rsync wrote them.
struct MissingFiles {
    int count = 0;
    QStringList firstLines;
};
MissingFiles missingFiles(const QByteArray& errors, int keptLines = 5);
// "N files of the folder did not arrive:" and the kept lines; empty when none is missing.
QString missingFilesText(const MissingFiles& missing);
enum class StopReason { None, User, Quit, Pause };
struct TransferFacts {
    int exitCode = 0;
    bool crashed = false;
    bool startFailed = false;
    StopReason stop = StopReason::None;
    // A quit is being asked for: an interruption (rsync's code 20) then waits for its answer.
    bool quitting = false;
    RsyncComplaint said;
    // Options already left out for this module: refused again, they are no reason to run again.
    QStringList refusedBefore;
    // Where it went, for the words of a failure.
    QString server;
    uint port = 873;
    QString module;
    QString saveFolder;
    // A folder's files that rsync reported as not sent.
    MissingFiles missing;
};
struct TransferEnd {
    // FailedForGood: no other attempt can go through, and none is offered.
    enum Kind { Done, Stopped, RunAgainWithoutOption, AskLogin, Failed, FailedForGood, Broken, Left, Paused };
    enum Notice { Finished, StoppedByUser, FailedNotice };
    Kind kind = Done;
    Notice notice = Finished;
    // rsync crashed (or was killed): said in a box of its own.
    bool crashed = false;
    // Why it failed, for Failed, FailedForGood and AskLogin (translated).
    QString reason;
    // A folder that arrived in part: how many of its files did not and which, said in place
    // of rsync's words.
    QString missingFiles;
};
TransferEnd classifyTransferEnd(const TransferFacts& facts);

#endif // TRANSFEREND_H
