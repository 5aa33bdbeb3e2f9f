// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef SETTINGSKEYS_H
#define SETTINGSKEYS_H

#include <QString>

// A user name as one component of a settings or keychain key: "/", "\\" and "@" (and the
// escape "%") are written as %XX, since those keys are "group/.../user" and "user@server/module".
QString userNameKey(QString user);
QString userNameFromKey(QString key);

#endif // SETTINGSKEYS_H
