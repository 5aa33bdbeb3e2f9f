// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef KNOWNSERVERS_H
#define KNOWNSERVERS_H

#include <QString>

class QSettings;

// What is kept of the servers whose modules were listed.

// The IP version of a server: an address's own, else the one stored for the name; 0 when
// neither tells.
uint storedIpVersion(const QSettings& settings, const QString& server);

#endif // KNOWNSERVERS_H
