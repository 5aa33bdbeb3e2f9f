// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "knownservers.h"

#include "addresses.h"
#include "settingskeys.h"

#include <QSettings>

uint storedIpVersion(const QSettings& settings, const QString& server)
{
    const int literal = whatIpVersion(server);
    if (literal != 0)
        return uint(literal);
    const QVariant own = settings.value(settingskey::serverIpVersion(server));
    if (own.isValid())
        return own.toUInt();
    // Stored before each server had its own: the version of the last one listed.
    if (settings.contains(settingskey::serverPort(server)))
        return settings.value(settingskey::lastSavedIpVersion).toUInt();
    return 0;
}
