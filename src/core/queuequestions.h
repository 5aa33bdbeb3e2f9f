// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef QUEUEQUESTIONS_H
#define QUEUEQUESTIONS_H

#include "queueentry.h"
#include "transferend.h"

#include <QString>

#include <optional>

struct Login {
    QString user;
    QString password;
};

// What the queue runner asks of the person using Brevoli, what it tells them, and the
// choices they made elsewhere. A question may run an event loop: the queue can change
// meanwhile, and the runner checks its rows again after each one.
class QueueQuestions
{
public:
    enum class FailedEntryChoice { Retry, Remove, Leave };

    virtual ~QueueQuestions() = default;

    // The login the entry's module is browsed with; none when another module (or none) is.
    virtual std::optional<Login> browsedLogin(const QueueEntry& entry) = 0;
    // A login for the entry: after the daemon refused *user and *password (in its words),
    // or, without words, before anything was sent. Both come back empty, and false, when
    // none was given.
    virtual bool chooseLogin(const QueueEntry& entry, QString* user, QString* password,
                             const std::optional<QString>& refusalWords) = 0;

    // A stored folder that cannot be written into is said, and another may be chosen; false
    // when an unusable one stays.
    virtual bool confirmSaveFolder(const QString& server, const QString& service) = 0;
    // Stored for the module; "" when none was chosen.
    virtual QString chooseSaveFolder(const QString& server, const QString& service) = 0;

    // Found out now, asking the name service; 0 when it cannot tell.
    virtual uint findIpVersion(const QString& server) = 0;
    // The port a server was listed on, for an entry stored without one.
    virtual uint serverPort(const QString& server) = 0;

    // `why` the transfer failed; true to run it again.
    virtual bool askRetry(const QString& why) = 0;
    virtual FailedEntryChoice askAboutFailed(const QueueEntry& entry) = 0;

    // A download removed, as no save folder was chosen for it; `row` is its row's text.
    virtual void tellNoSaveFolder(const QString& row) = 0;
    // The stored queue stays stored: no save folder was chosen for its first download.
    virtual void tellQueueNotRestored(const QueueEntry& firstDownload) = 0;
    virtual void tellCrashed() = 0;
    virtual void tellStarted(const QueueEntry& entry) = 0;
    virtual void tellEnded(const QueueEntry& entry, TransferEnd::Notice notice) = 0;

    // The queue is saved at each of its changes.
    virtual bool autosaves() = 0;
    // A quit is being asked for: an interrupted transfer then waits for its answer.
    virtual bool quitting() = 0;
    // rsync's --bwlimit value, "" for none.
    virtual QString bandwidthLimit() = 0;
};

#endif // QUEUEQUESTIONS_H
