// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "place.h"

#include "queueentry.h"

#include <tuple>

Place Place::at(const QString& otherPath) const
{
    // A copy keeps server, port, ipversion, module and user; only the path differs.
    Place place = *this;
    place.path = otherPath;
    return place;
}

QString Place::moduleKey() const
{
    return daemonModule(server, port, module);
}

QString Place::daemonKey() const
{
    // An empty module leaves the daemon alone in the key.
    return daemonModule(server, port, QString());
}

bool operator==(const Place& one, const Place& other)
{
    // All six fields count, login and ipversion included: the same path seen by another user is
    // another place.
    return std::tie(one.server, one.port, one.ipversion, one.module, one.path, one.user)
        == std::tie(other.server, other.port, other.ipversion, other.module, other.path, other.user);
}
