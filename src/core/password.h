// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef PASSWORD_H
#define PASSWORD_H

#include <QString>
#include <QStringList>

// Names the keychain service of every entry the program writes or reads.
extern QString appName;

// The keychain entry of one user on one server and module.
QString keychainKey(const QString& user, const QString& server, const QString& module);
// Where an entry of that user may be found, the current key first: earlier versions keyed
// it with the user name as typed, and before that by the user name alone.
QStringList keychainKeys(const QString& user, const QString& server, const QString& module);

void setPassword(QString account, QString pass);
// Empty when the keychain reports an error; *found tells a missing entry from an empty one.
QString getPassword(const QString& name, bool* found = nullptr);
// Removes the entry, if there is one.
void deletePassword(const QString& name);

// The password stored for a user of a module, under any of its keys; empty when none is.
QString storedPassword(const QString& user, const QString& server, const QString& module);

#endif // PASSWORD_H
