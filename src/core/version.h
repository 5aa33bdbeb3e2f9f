// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef VERSION_H
#define VERSION_H

#include <QString>

// The program version shown in the About box.
inline const QString version = QStringLiteral("2.12.1");

#endif // VERSION_H
