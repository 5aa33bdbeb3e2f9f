// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settingskeys.h"

#include <QList>
#include <QPair>

namespace settingskey {

QString serverPort(const QString& server)
{
    return QStringLiteral("connexion/server/") + server;
}

QString serverIpVersion(const QString& server)
{
    return QStringLiteral("connexion/ipversion/") + server;
}

QString hiddenModules(const QString& server)
{
    return QStringLiteral("Hidden/") + server;
}

QString hiddenModule(const QString& server, const QString& module)
{
    // Kept inside the server's group, so that group's child keys name each of its hidden modules.
    return hiddenModules(server) + '/' + module;
}

QString storedUsers(const QString& server, const QString& module)
{
    return QStringLiteral("Passwords/") + server + '/' + module;
}

QString storedUser(const QString& server, const QString& module, const QString& user)
{
    // The user name is escaped so that a "/" in it makes no subgroup: user "a/b" gives a last
    // component "a%2Fb".
    return storedUsers(server, module) + '/' + userNameKey(user);
}

QString saveFolder(const QString& server, const QString& module)
{
    return QStringLiteral("Folder/") + server + '/' + module;
}

QString oldQueueRow(int row)
{
    // The row number alone, read inside the old queue's group.
    return QString::number(row);
}

} // namespace settingskey

// "%" first, so that the escapes of the others stay as they are.
static const QList<QPair<QString, QString>> userNameEscapes{
    {QStringLiteral("%"), QStringLiteral("%25")}, {QStringLiteral("/"), QStringLiteral("%2F")},
    {QStringLiteral("\\"), QStringLiteral("%5C")}, {QStringLiteral("@"), QStringLiteral("%40")}};

QString userNameKey(QString user)
{
    // Escapes in list order, "%" first: user "%/" becomes "%25/", then "%25%2F"; escaping "%" last
    // would turn the "%2F" already made into "%252F".
    for (const auto& escape : userNameEscapes)
        user.replace(escape.first, escape.second);
    return user;
}

QString userNameFromKey(QString key)
{
    // Undoes them in reverse order, "%25" last: the key "%252F" of user "%2F" holds no "%2F", so
    // only that final step turns it back into "%2F".
    for (auto escape = userNameEscapes.crbegin(); escape != userNameEscapes.crend(); ++escape)
        key.replace(escape->second, escape->first);
    return key;
}
