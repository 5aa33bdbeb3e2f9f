// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef RSYNCCOMMAND_H
#define RSYNCCOMMAND_H

// rsync's command lines and environment.

#include "queueentry.h"

#include <QString>
#include <QStringList>

class QProcess;
class QProcessEnvironment;

// Every argument that names a daemon is "[host]::" followed by the module, or by nothing for
// the module list; host is the server, or user@server. rsync reads such an argument as that
// daemon only while the host is not empty and holds no "]" and no "/": else it takes the whole
// for a local path (or a remote shell). The builders below refuse such a host, and a missing
// module, by returning nothing; nothing is then run.

QStringList ipVersionArgument(int ipversion);
// "[host]::": the daemon as rsync reads it; "" for a host it would not read as one.
QString daemonPrefix(const QString& host);
// "[host]::module/path", the path made literal for the daemon when it holds a pattern
// character or starts with "-"; "" for a host rsync would not read as a daemon, or no module.
QString daemonAddress(const QString& host, const QString& pathInModule);
QStringList presenceTestArguments(int ipversion, uint port, const QString& server, const QString& service);
QStringList moduleListArguments(int ipversion, uint port, const QString& server);
QStringList listingArguments(int ipversion, uint port, const QString& userAtServer, const QString& path);
struct TransferRequest {
    QString bandwidthLimit; // "" for none, else number and unit letter
    int ipversion = 0;      // the record's version: decides whether a family argument is given
    uint checkedIpversion = 0; // the address check's answer: the value of that argument
    uint port = 0;
    QString hostPart;       // server, or user@server
    QString service;
    QString path;
    QString savePath;
    // Options of Brevoli's own that the daemon refuses (as ownOptions() names them): the
    // transfer runs without them.
    QStringList refusedOptions;
    TransferDirection direction = TransferDirection::Download;
    // An upload's local file or folder; it is sent into `path`, a folder of the module.
    QString localSource;
};
QStringList transferArguments(const TransferRequest& request);
// The hidden folder, beside what a transfer writes, that holds an incomplete file until it is
// whole: rsync keeps a stopped or failed transfer's part there, and goes on from it.
extern const QString partialFolderName;
// The options a transfer asks for on its own account, as a daemon's refusal names them: it
// runs as well without any of them.
const QStringList& ownOptions();
// How a person reads an option's name: "--xattrs", "-D".
QString optionText(const QString& name);
// A local name as rsync's argument: never read as an option nor as a remote address, a
// folder sent as itself (not its content).
QString literalLocalName(const QString& name);

// The environment of every rsync child: the program's own, with a UTF-8 character locale
// when the one it names is not (rsync then prints names as they are, not as escapes).
QProcessEnvironment rsyncEnvironment();
// The child's environment: rsyncEnvironment() plus RSYNC_PASSWORD, the only way a
// password reaches rsync (never its command line).
void setRsyncPassword(QProcess* process, const QString& password);

#endif // RSYNCCOMMAND_H
