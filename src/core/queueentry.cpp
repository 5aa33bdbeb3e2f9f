// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "queueentry.h"

#include <QCoreApplication>

// Copies the place's daemon, module, path and login into the entry. Every other field keeps the
// struct's default, so the result is a waiting download of unknown size with loginKnown true.
QueueEntry downloadEntry(const Place& place)
{
    QueueEntry entry;
    entry.path = place.path;
    entry.server = place.server;
    entry.port = place.port;
    entry.ipversion = place.ipversion;
    entry.service = place.module;
    entry.user = place.user;
    return entry;
}

// Built on downloadEntry, so the folder's daemon, login and path carry over. The path then names
// the target folder rather than an item to fetch.
QueueEntry uploadEntry(const Place& folder, const QString& localSource)
{
    QueueEntry entry = downloadEntry(folder);
    entry.direction = TransferDirection::Upload;
    entry.localSource = localSource;
    return entry;
}

// Maps back the other way from downloadEntry, with the entry's service becoming the place's
// module. Direction, state, size and failure are not carried.
Place placeOf(const QueueEntry& entry)
{
    Place place;
    place.server = entry.server;
    place.port = entry.port;
    place.ipversion = entry.ipversion;
    place.module = entry.service;
    place.path = entry.path;
    place.user = entry.user;
    return place;
}

QString queueEntryText(const QString& path, const QString& server, const QString& service)
{
    return path + QStringLiteral(" => ") + server + '/' + service;
}

// Example: "pub/a.iso => mirror/debian" gives service "debian", server "mirror" and path
// "pub/a.iso". Only these three fields are written, and nothing is written when either separator
// is missing.
bool parseQueueEntry(const QString& text, QueueEntry* entry)
{
    const int slash = text.lastIndexOf('/');
    if (slash < 0)
        return false;
    const QString rest = text.left(slash);
    const int arrow = rest.lastIndexOf(QLatin1String(" => "));
    if (arrow < 0)
        return false;
    entry->service = text.mid(slash + 1);
    entry->server = rest.mid(arrow + 4);
    entry->path = rest.left(arrow);
    return true;
}

// The server as a row shows it, with its port when it is not 873.
static QString serverText(const QueueEntry& entry)
{
    // On port 8730, the server "::1" shows as "[::1]:8730". On port 873 the server stands alone.
    if (entry.port == 873)
        return entry.server;
    // An IPv6 address is bracketed, so that its port stands apart.
    const QString host = entry.server.contains(':') ? '[' + entry.server + ']' : entry.server;
    return host + ':' + QString::number(entry.port);
}

QString daemonModule(const QueueEntry& entry)
{
    return daemonModule(entry.server, entry.port, entry.service);
}

// Unlike a row's text, the key always carries the port, so one module served on two ports gives
// two keys.
QString daemonModule(const QString& server, uint port, const QString& service)
{
    return server + ':' + QString::number(port) + '/' + service;
}

QString uploadTargetText(const QueueEntry& entry)
{
    QString target = entry.path;
    // Only a non-empty path gets the trailing slash: "docs" becomes "docs/". The module's root
    // stays empty, so the text then ends at "module/".
    if (!target.isEmpty() && !target.endsWith('/'))
        target += '/';
    return serverText(entry) + '/' + entry.service + '/' + target;
}

QString queueEntryText(const QueueEntry& entry)
{
    if (entry.direction == TransferDirection::Upload)
        //: A queue row: %1 is the local file or folder, %2 the server, module and folder it goes to
        return QCoreApplication::translate("MainWindow", "Upload %1 to %2").arg(entry.localSource, uploadTargetText(entry));
    return queueEntryText(entry.path, serverText(entry), entry.service);
}

// User, ipversion, state, size and failure are not compared, so a failed entry equals a waiting
// one for the same item.
bool operator==(const QueueEntry& one, const QueueEntry& other)
{
    return one.direction == other.direction && one.path == other.path && one.localSource == other.localSource
        && one.server == other.server && one.port == other.port && one.service == other.service;
}

int nextQueueEntry(const QVector<QueueEntry>& entries)
{
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i].state == EntryState::Waiting)
            return i;
    return -1;
}

QueueContents queueContents(const QVector<QueueEntry>& entries)
{
    QueueContents contents;
    for (const QueueEntry& entry : entries) {
        if (entry.state == EntryState::Failed)
            continue;
        (entry.direction == TransferDirection::Upload ? contents.uploads : contents.downloads) = true;
    }
    // An empty queue is not onlyFailed. A non-empty queue is onlyFailed when the loop above
    // skipped every one of its entries as failed.
    contents.onlyFailed = !entries.isEmpty() && !contents.uploads && !contents.downloads;
    return contents;
}

QString transferredName(const QueueEntry& entry)
{
    return entry.direction == TransferDirection::Upload ? entry.localSource : entry.path;
}
