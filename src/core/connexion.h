// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef CONNEXION_H
#define CONNEXION_H

#include "place.h"

#include <QString>

// The daemon and module being browsed (at its root), with the login that lists it.
struct Connexion {
    // IPv4 until a server is chosen.
    Connexion() { place.ipversion = 4; }

    Place place;
    QString password;
    int bandwidthLimit = 0;
    int bandwidthLimitUnit = 0;
};

#endif // CONNEXION_H
