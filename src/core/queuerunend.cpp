// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// The end of a queue entry's transfer: its row leaves the queue, stays failed, or runs again.

#include "queuerunner.h"

#include "complaint.h"
#include "credentials.h"
#include "queuemodel.h"
#include "savefolders.h"
#include "trace.h"
#include "transfer.h"

void QueueRunner::transferEnded(TransferFacts facts)
{
    // The last state of a transfer that ends is told at once.
    if (progressUntold)
        showProgress();
    facts.quitting = questions->quitting();
    facts.refusedBefore = refusedOptions.value(daemonModule(current.entry));
    const TransferEnd end = classifyTransferEnd(facts);
    if (end.crashed)
        questions->tellCrashed();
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
    case TransferEnd::FailedForGood:
        // Nothing to ask: the entry's own menu still offers to retry it.
        TRACE("downloadFinished() => no retry can mend it: " + end.reason);
        questions->tellEnded(current.entry, end.notice);
        endTransfer(false, end.reason);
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
    questions->tellEnded(current.entry, end.notice);
    endTransfer(false);
}

// The retry question, after a new login when the daemon refused the one given; true to
// run the entry again. A login question cancelled asks nothing more: the entry fails.
bool QueueRunner::askRetry(const TransferEnd& end, const RsyncComplaint& said)
{
    const QPersistentModelIndex row = current.row;
    if (end.kind == TransferEnd::AskLogin) {
        QueueEntry entry = current.entry;
        QString password = current.password;
        const bool given = questions->chooseLogin(entry, &entry.user, &password, complaintLine(said));
        entry.loginKnown = true;
        current.entry = entry;
        current.password = password;
        if (!given) {
            questions->tellEnded(current.entry, end.notice);
            return false;
        }
    }
    if (!end.missingFiles.isEmpty())
        TRACE("downloadFinished() => " + QString(end.missingFiles).replace('\n', QStringLiteral(" | ")));
    const QString why = end.missingFiles.isEmpty() ? withComplaint(end.reason, said)
                                                   : end.reason + '\n' + end.missingFiles;
    const bool again = questions->askRetry(why);
    questions->tellEnded(current.entry, end.notice);
    return again && row.isValid();
}

// A login given after its stored password was refused takes that password's place once it works.
void QueueRunner::rememberReplacedLogin()
{
    const QueueEntry& entry = current.entry;
    if (!entry.user.isEmpty() && credentials.refusedDuringRun(entry.user, entry.server, entry.service))
        credentials.remember(entry.user, entry.server, entry.service, current.password);
}

// The transfer is over: its row leaves the queue unless it runs again (with the login
// chosen after a refusal) or failed (then it stays, marked, until the user says what to do
// with it), and the next entry starts after the pause.
void QueueRunner::endTransfer(bool runAgain, const QString& failure)
{
    CurrentRun ended = std::move(current);
    current.clear();
    if (runAgain) {
        entries->setEntry(ended.row.row(), ended.entry);
        // The login chosen for it goes with it.
        current.entry = ended.entry;
        current.password = ended.password;
    } else if (!failure.isEmpty()) {
        markFailed(ended.row, ended.entry, failure);
    } else {
        entries->remove(ended.row);
    }
    emit runOver();
    if (entries->rowCount() > 0 && !entries->paused())
        nextTransferPause.start(pauseMs);
    autosave();
    // Told from the event loop: what follows an arrival (a listing) waits, and this end is
    // not to be re-entered.
    if (!runAgain && failure.isEmpty())
        QTimer::singleShot(0, this, [this, entry = ended.entry] { emit transferred(entry); });
}

// A daemon that refuses an option Brevoli asks for on its own account refuses every
// transfer: the transfer runs again at once without it, and so do the later ones.
void QueueRunner::runAgainWithoutRefusedOption(const RsyncComplaint& said)
{
    refusedOptions[daemonModule(current.entry)] << said.refusedOption;
    TRACE("download() => the server refuses --" + said.refusedOption + " (" + said.rsyncWords
          + "): running the transfer again without it");
    startCurrent();
}

// ------------------------------------------------------------ failed entries

// The entry stays in the queue, passed over, until the user retries or removes it.
void QueueRunner::markFailed(const QPersistentModelIndex& row, const QueueEntry& entry, const QString& failure)
{
    if (!row.isValid())
        return;
    TRACE("markFailed() => " + queueEntryText(entry) + " stays in the queue as failed");
    entries->setEntry(row.row(), entry);
    entries->markFailed(row.row(), failure);
}

// The waiting entries of that entry's module, once its save folder stayed unusable.
void QueueRunner::failSaveFolderEntries(const QueueEntry& ofModule)
{
    const QString failure =
        unwritableSaveFolderText(SaveFolders(settings).folder(ofModule.server, ofModule.service));
    for (int row = 0; row < entries->rowCount(); ++row) {
        const QueueEntry entry = entries->entry(row);
        if (daemonModule(entry) == daemonModule(ofModule) && entry.state == EntryState::Waiting)
            markFailed(entries->index(row), entry, failure);
    }
}
