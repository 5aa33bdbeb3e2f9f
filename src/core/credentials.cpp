// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "credentials.h"

#include "password.h"
#include "settingskeys.h"

#include <QSettings>

Credentials::Credentials(QSettings& settings)
    : settings(settings)
{
}

QStringList Credentials::users(const QString& server, const QString& module) const
{
    // The module's group holds one key per user, turned back into a user name; ending the group
    // before returning keeps later reads and writes on these settings outside it.
    settings.beginGroup(settingskey::storedUsers(server, module));
    QStringList users;
    for (const QString& key : settings.childKeys())
        users << userNameFromKey(key);
    settings.endGroup();
    return users;
}

std::optional<QString> Credentials::usablePassword(const QString& user, const QString& server,
                                                   const QString& module) const
{
    const QString password = storedPassword(user, server, module);
    // A refusal counts only while the stored password is still the one refused: once a different
    // password is stored, it is offered again.
    const auto refused = refusedPasswords.constFind(keychainKey(user, server, module));
    if (refused != refusedPasswords.constEnd() && *refused == password)
        return std::nullopt;
    return password;
}

void Credentials::refuse(const QString& user, const QString& server, const QString& module, const QString& password)
{
    // A key keeps one refused password; a later refusal replaces the earlier one.
    refusedPasswords.insert(keychainKey(user, server, module), password);
}

bool Credentials::refusedDuringRun(const QString& user, const QString& server, const QString& module) const
{
    // Stays true for this key until remember() drops the refusal, even if the stored password
    // changes.
    return refusedPasswords.contains(keychainKey(user, server, module));
}

void Credentials::remember(const QString& user, const QString& server, const QString& module,
                           const QString& password)
{
    settings.setValue(settingskey::storedUser(server, module, user), true);
    const QString key = keychainKey(user, server, module);
    setPassword(key, password);
    // Dropping the refusal lets usablePassword() return this password for the rest of the run.
    refusedPasswords.remove(key);
    // Writes the user entry to storage at once rather than waiting.
    settings.sync();
}

void Credentials::forget(const QStringList& users, const QString& server, const QString& module)
{
    for (const QString& user : users) {
        settings.remove(settingskey::storedUser(server, module, user));
        for (const QString& key : keychainKeys(user, server, module))
            if (key != user)
                deletePassword(key);
    }
    settings.sync();
}
