// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef COMPLAINT_H
#define COMPLAINT_H

// What rsync and the daemon said, and what a failed run means to the user.

#include <QByteArray>
#include <QMap>
#include <QString>

#include <string_view>

// Explanations of rsync's exit codes; a code without an entry has no text.
extern QMap<int, QString> rsyncErrorStrings;
QString rsyncErrorString(int exitCode);

// Gathered from the lines of a child's output (its standard error, or output and errors
// merged); listing rows, the motd and progress pass unnoticed.
struct RsyncComplaint {
    QString daemonWords;  // after "@ERROR: " on the daemon's first such line
    QString rsyncWords;   // after "rsync: " or "rsync error: " on rsync's own first error line
    // An option that Brevoli asks for on its own account and the daemon refuses, as
    // ownOptions() names it (xattrs, D, partial-dir...).
    QString refusedOption;
    // The daemon let the client into the module and refused one of its options.
    bool optionRefused = false;
    // The daemon's "@ERROR: auth failed on module ...": nothing else means a refused login.
    bool loginRefused = false;
    // The daemon's "ERROR: module is write only": a drop box, there but never listed.
    bool writeOnly = false;
};
// One line as printed, with or without its line end.
void readComplaintLine(std::string_view line, RsyncComplaint* complaint);
RsyncComplaint rsyncComplaint(const QByteArray& output);
// The words for a box, on one line and cut to a readable length: the daemon's, else
// rsync's, each after a translated label; empty when nothing was said.
QString complaintLine(const RsyncComplaint& complaint);
// A box's text with those words on a line of their own after it.
QString withComplaint(const QString& text, const RsyncComplaint& complaint);

// How long a listing waits for a word from rsync before it gives up on the server.
constexpr int rsyncSilenceSeconds = 10;
// A server that stayed silent until the listing gave up.
QString silentServerText();
// What a failed rsync run means to the user, told from rsync's words: a port where nothing
// listens, a host name nobody knows, a save folder that cannot be written (only when one is
// given); empty when rsync's words tell nothing more than its exit code.
QString rsyncFailureCause(const RsyncComplaint& said, const QString& server, uint port,
                          const QString& saveFolder = QString());
QString unwritableSaveFolderText(const QString& saveFolder);
// That cause, else the exit code's text: what a box says first, before rsync's own words.
QString rsyncFailureText(int exitCode, const RsyncComplaint& said, const QString& server, uint port,
                         const QString& saveFolder = QString());
// What the user reads when rsync could not be started.
QString startFailureText();
// rsync's words show that the daemon's side ended the transfer: its complaint names the
// sender (the daemon's process) or a connection closed under it.
bool serverEndedTransfer(int exitCode, const RsyncComplaint& said);
QString serverEndedText();

#endif // COMPLAINT_H
