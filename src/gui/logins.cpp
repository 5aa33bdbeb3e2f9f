// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// The login of a module: a stored one, or one the user chooses or types, after a refusal
// told in the daemon's words.

#include "mainwindow.h"

#include "queueentry.h"
#include "trace.h"

#include <QInputDialog>

// A login read or typed while the user chose another server or module belongs to neither.
static bool loginStillFor(Connexion* connexion, const QString& asked)
{
    if (connexion->place.moduleKey() == asked)
        return true;
    connexion->place.user = QString();
    connexion->password = QString();
    return false;
}

// Fills in the stored login of a user, unless the daemon refused that password: it is then
// asked for again, never tried silently.
bool MainWindow::useStoredLogin(Connexion* connexion, const QString& user, const QString& server,
                                const QString& service)
{
    const std::optional<QString> password = credentials.usablePassword(user, server, service);
    if (!password)
        return false;
    connexion->place.user = user;
    connexion->password = *password;
    return true;
}

// Above the login question: who was refused, and for a user, the daemon's own words.
static QString refusalText(const Connexion& refused, const QString& refusalWords)
{
    const Place& place = refused.place;
    if (place.user.isEmpty())
        return MainWindow::tr("The server refused the anonymous login for the module %1.").arg(place.module) + '\n';
    const QString text = MainWindow::tr("The server refused the user %1 for the module %2.").arg(place.user, place.module);
    return text + '\n' + (refusalWords.isEmpty() ? QString() : refusalWords + '\n');
}

bool MainWindow::getUserPassword(Connexion* connexion, bool afterRefusal, const QString& refusalWords)
{
    TRACE("getUserPassword() => get password and user login");
    const QString server = connexion->place.server;
    const QString service = connexion->place.module;
    const QString refusedUser = afterRefusal ? connexion->place.user : QString();
    // A queued entry's login is chosen before anything was refused.
    const QString refusal = afterRefusal ? refusalText(*connexion, refusalWords) : QString();
    if (!refusedUser.isEmpty())
        credentials.refuse(refusedUser, server, service, connexion->password);
    const QString asked = connexion->place.moduleKey();
    connexion->place.user = QString();
    connexion->password = QString();
    const QStringList users = credentials.users(server, service);
    if (users.size() == 1 && useStoredLogin(connexion, users.first(), server, service))
        return loginStillFor(connexion, asked);
    // The refused user comes filled in: most often only the password changed.
    QStringList choices = users;
    if (!refusedUser.isEmpty() && !choices.contains(refusedUser))
        choices.prepend(refusedUser);
    bool ok = false;
    const QString name = QInputDialog::getItem(
        this, QStringLiteral("Brevoli"),
        refusal + tr("Select the user you want to connect with or enter a new one"), choices,
        qMax(0, choices.indexOf(refusedUser)), true, &ok, Qt::Popup, Qt::ImhNoPredictiveText);
    if (!ok || name.isEmpty())
        return false;
    if (users.contains(name) && useStoredLogin(connexion, name, server, service))
        return loginStillFor(connexion, asked);
    const QString password = QInputDialog::getText(this, QCoreApplication::applicationName() + tr(" Request"),
                                                   tr("Enter password"), QLineEdit::Password, QString(), &ok,
                                                   Qt::Popup, Qt::ImhNoPredictiveText);
    connexion->place.user = name;
    connexion->password = ok ? password : QString();
    loginStillFor(connexion, asked);
    return false;
}
