// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "transferend.h"

#include "lastingfailure.h"
#include "printedtext.h"

#include <QCoreApplication>

#include <algorithm>

// An end that asks the user: why it failed, and whether the login was refused; or, for a
// failure no other attempt can mend, one that only says why.
static TransferEnd failedEnd(const TransferFacts& facts, TransferEnd end)
{
    end.reason = lastingFailureText(facts);
    if (!end.reason.isEmpty()) {
        end.kind = TransferEnd::FailedForGood;
        return end;
    }
    end.kind = facts.said.loginRefused ? TransferEnd::AskLogin : TransferEnd::Failed;
    if (facts.startFailed)
        end.reason = startFailureText();
    else if (serverEndedTransfer(facts.exitCode, facts.said))
        end.reason = serverEndedText();
    else
        end.reason = rsyncFailureText(facts.exitCode, facts.said, facts.server, facts.port, facts.saveFolder);
    // rsync's partial-transfer codes: some files refused or vanished.
    if (!facts.startFailed && (facts.exitCode == 23 || facts.exitCode == 24))
        end.missingFiles = missingFilesText(facts.missing);
    return end;
}

TransferEnd classifyTransferEnd(const TransferFacts& facts)
{
    TransferEnd end;
    // Quitting decides about the queue: nothing is done with the end.
    if (facts.stop == StopReason::Quit) {
        end.kind = TransferEnd::Left;
        return end;
    }
    // A pause keeps the entry at the head, its partial file with it.
    if (facts.stop == StopReason::Pause) {
        end.kind = TransferEnd::Paused;
        return end;
    }
    const bool stopped = facts.stop == StopReason::User;
    const QString& option = facts.said.refusedOption;
    if (facts.exitCode != 0 && !stopped && !option.isEmpty() && !facts.refusedBefore.contains(option)) {
        end.kind = TransferEnd::RunAgainWithoutOption;
        return end;
    }
    const bool failed = facts.exitCode != 0 || facts.startFailed;
    end.crashed = facts.crashed;
    // rsync's code 20: it received SIGINT or SIGUSR1, as a stop sends it, unless the
    // signal reached the daemon's side.
    if (stopped || (facts.exitCode == 20 && !serverEndedTransfer(facts.exitCode, facts.said)))
        end.notice = TransferEnd::StoppedByUser;
    else if (failed || facts.crashed)
        end.notice = TransferEnd::FailedNotice;
    if (stopped)
        end.kind = TransferEnd::Stopped;
    else if (failed && facts.exitCode == 20 && facts.quitting)
        end.kind = TransferEnd::Left;
    else if (failed)
        return failedEnd(facts, end);
    else
        end.kind = facts.crashed ? TransferEnd::Broken : TransferEnd::Done;
    return end;
}

namespace {

// rsync's complaints about single files that were not sent; attributes that could not be
// set leave the file in place.
bool namesMissingFile(const QString& line)
{
    static const QStringList attributeWords{QStringLiteral("failed to set "), QStringLiteral("xattr"),
                                            QStringLiteral("_acl"), QStringLiteral("chown")};
    const bool fileComplaint = (line.startsWith(QLatin1String("rsync: ")) && line.contains('"'))
        || line.startsWith(QLatin1String("file has vanished: "));
    return fileComplaint
        && std::none_of(attributeWords.begin(), attributeWords.end(),
                        [&line](const QString& word) { return line.contains(word); });
}

} // namespace

MissingFiles missingFiles(const QByteArray& errors, int keptLines)
{
    MissingFiles missing;
    forEachLine(errors, [&](std::string_view printed) {
        const QString line = visibleText(decodePrinted(printed).trimmed());
        if (!namesMissingFile(line))
            return;
        ++missing.count;
        if (missing.firstLines.size() < keptLines)
            missing.firstLines << line;
    });
    return missing;
}

QString missingFilesText(const MissingFiles& missing)
{
    if (missing.count == 0)
        return QString();
    QString text;
    if (missing.count == 1)
        //: Followed by rsync's own line about that file
        text = QCoreApplication::translate("MainWindow", "1 file of the folder did not arrive:");
    else
        //: Followed by rsync's own lines about the first few of those files
        text = QCoreApplication::translate("MainWindow", "%1 files of the folder did not arrive:").arg(missing.count);
    for (const QString& line : missing.firstLines)
        text += '\n' + line;
    const int more = missing.count - missing.firstLines.size();
    if (more > 0)
        //: After the first few files that did not arrive: how many others did not
        text += '\n' + QCoreApplication::translate("MainWindow", "and %1 more").arg(more);
    return text;
}
