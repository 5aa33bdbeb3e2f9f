// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "password.h"

#include "settingskeys.h"
#include "trace.h"

#include <QEventLoop>
#include <QSettings>
#include <qt5keychain/keychain.h>

QString appName = QStringLiteral("Brevoli");

// Handed to the keychain jobs; the program reads and writes no key through it.
static QSettings sett(appName, appName);

QString keychainKey(const QString& user, const QString& server, const QString& module)
{
    return userNameKey(user) + '@' + server + '/' + module;
}

QStringList keychainKeys(const QString& user, const QString& server, const QString& module)
{
    QStringList keys{keychainKey(user, server, module), user + '@' + server + '/' + module, user};
    keys.removeDuplicates();
    return keys;
}

// Runs the job in a local event loop until the keychain has answered. User input waits
// until then: a click meanwhile would act on a listing or login that is half done.
static void runJob(QKeychain::Job& job)
{
    job.setAutoDelete(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void setPassword(QString account, QString pass)
{
    QKeychain::WritePasswordJob job(appName);
    job.setSettings(&sett);
    job.setKey(account);
    job.setTextData(pass);
    runJob(job);
    if (job.error())
        TRACE("Error writing key1. Error: " + job.errorString());
}

QString getPassword(const QString& name, bool* found)
{
    QKeychain::ReadPasswordJob job(appName);
    job.setSettings(&sett);
    job.setKey(name);
    runJob(job);
    if (found)
        *found = !job.error();
    if (job.error()) {
        TRACE("KeyHandler~Error reading decrypt Pass. Error: " + job.errorString());
        return QString();
    }
    return job.textData();
}

QString storedPassword(const QString& user, const QString& server, const QString& module)
{
    for (const QString& key : keychainKeys(user, server, module)) {
        bool found = false;
        const QString password = getPassword(key, &found);
        if (found)
            return password;
    }
    return QString();
}

void deletePassword(const QString& name)
{
    QKeychain::DeletePasswordJob job(appName);
    job.setSettings(&sett);
    job.setKey(name);
    runJob(job);
    if (job.error() && job.error() != QKeychain::EntryNotFound)
        TRACE("Error deleting key. Error: " + job.errorString());
}
