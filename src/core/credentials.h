// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef CREDENTIALS_H
#define CREDENTIALS_H

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

class QSettings;

// The logins Brevoli keeps: the users whose login worked for a module (in the settings,
// without their passwords), their passwords (in the keychain, see password.h), and the
// passwords daemons refused during this run.
class Credentials
{
public:
    explicit Credentials(QSettings& settings);

    QStringList users(const QString& server, const QString& module) const;
    // The stored password of a user; none when the daemon refused it during this run: it is
    // then asked for again, never tried silently.
    std::optional<QString> usablePassword(const QString& user, const QString& server, const QString& module) const;
    void refuse(const QString& user, const QString& server, const QString& module, const QString& password);
    bool refusedDuringRun(const QString& user, const QString& server, const QString& module) const;
    // A login that worked: its user is stored for the module, its password in the keychain.
    void remember(const QString& user, const QString& server, const QString& module, const QString& password);
    // Those users of the module and their keychain entries; an entry named by the user alone
    // is shared with other modules and stays.
    void forget(const QStringList& users, const QString& server, const QString& module);

private:
    QSettings& settings;
    // By keychain key.
    QHash<QString, QString> refusedPasswords;
};

#endif // CREDENTIALS_H
