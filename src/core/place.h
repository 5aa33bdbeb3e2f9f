// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef PLACE_H
#define PLACE_H

#include <QString>

// A place on a daemon: the daemon, how it is reached, a module, a path in it and the login
// it is seen with. What the browser shows, what a listing lists and what an entry transfers
// are each one such value, so that an action goes exactly where its row came from.
struct Place {
    QString server;
    uint port = 873;
    int ipversion = 0; // 0: unknown, rsync resolves the name as it can
    QString module;
    // In the module, without a leading slash; "" for its root.
    QString path;
    // The login; empty for an anonymous one.
    QString user;

    // The same daemon and module at another path.
    Place at(const QString& otherPath) const;
    // "server:port/module": the module of the daemon, as a key of stored and remembered things.
    QString moduleKey() const;
    // "server:port/": the daemon alone.
    QString daemonKey() const;
};

bool operator==(const Place& one, const Place& other);
inline bool operator!=(const Place& one, const Place& other) { return !(one == other); }

#endif // PLACE_H
