// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef QUEUEENTRY_H
#define QUEUEENTRY_H

// One entry of the queue: what it transfers, where from, and how it stands.

#include "place.h"

#include <QString>
#include <QStringList>
#include <QVector>

enum class TransferDirection { Download, Upload };
enum class EntryState { Waiting, Paused, Failed };
// One item to transfer, with the daemon and login it is fetched with at every attempt.
struct QueueEntry {
    // A download's item in the module; an upload's target folder in the module ("" for its root).
    QString path;
    // An upload's local file or folder; empty for a download.
    QString localSource;
    QString server;
    QString service;
    uint port = 873;
    int ipversion = 0; // 0: unknown, rsync resolves the name as it can
    QString user;      // the login that listed it; empty for an anonymous one
    // False for entries restored from their text alone: the login is then chosen at their start.
    bool loginKnown = true;
    TransferDirection direction = TransferDirection::Download;
    EntryState state = EntryState::Waiting;
    // In bytes, where the listing gave it; -1 when unknown (a folder, an entry stored without it).
    qint64 size = -1;
    // Why its last attempt failed, for a failed entry (translated).
    QString failure;
    // Options of Brevoli's own that its daemon refuses, which its transfer runs without.
    QStringList leftOutOptions;
};
// A download of the item at that place, fetched with the place's login.
QueueEntry downloadEntry(const Place& place);
// An upload of a local file or folder into the folder at that place.
QueueEntry uploadEntry(const Place& folder, const QString& localSource);
// Where the entry's item is (a download) or goes (an upload), with its login.
Place placeOf(const QueueEntry& entry);
QString queueEntryText(const QString& path, const QString& server, const QString& service);
// The row's text: "path => server/module", with ":port" after the server when it is not 873;
// an upload's says so: "Upload /local/source to server/module/target/".
QString queueEntryText(const QueueEntry& entry);
// Parsed from the right: module after the last "/", server after the last " => ".
bool parseQueueEntry(const QString& text, QueueEntry* entry);
// The same item of the same module of the same daemon.
bool operator==(const QueueEntry& one, const QueueEntry& other);
// The entry to start next, as an index into `entries`; -1 when none waits.
int nextQueueEntry(const QVector<QueueEntry>& entries);
// What a queue holds, for the words of the questions about it: the directions of the entries
// still to transfer, or that every entry failed.
struct QueueContents {
    bool downloads = false;
    bool uploads = false;
    bool onlyFailed = false;
};
QueueContents queueContents(const QVector<QueueEntry>& entries);
// "server:port/module": one module of one daemon, as a key.
QString daemonModule(const QString& server, uint port, const QString& service);
QString daemonModule(const QueueEntry& entry);
// "server/module/target/", as the upload question and the queue row show an upload's target.
QString uploadTargetText(const QueueEntry& entry);
// What a transfer names: the item fetched, or the local file or folder sent.
QString transferredName(const QueueEntry& entry);

#endif // QUEUEENTRY_H
