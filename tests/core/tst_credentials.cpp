// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// The logins kept in the settings store and the test's own keyring, without a window.
#include "coresupport.h"
#include "credentials.h"
#include "password.h"
#include "settingskeys.h"

#include <QSettings>
#include <QtTest>

using namespace testsupport;

class CredentialsTest : public QObject
{
    Q_OBJECT
    const QString server = QStringLiteral("files.example");
    const QString module = QStringLiteral("vault");

    bool inKeychain(const QString& key)
    {
        bool found = false;
        getPassword(key, &found);
        return found;
    }

private slots:
    void initTestCase() { nameApplication(); }
    void cleanup() { QSettings().clear(); }

    void rememberedLoginIsStored_data()
    {
        QTest::addColumn<QString>("user");
        QTest::newRow("plain") << "carol";
        QTest::newRow("slash, at sign and percent") << "a/b@c%d";
    }
    void rememberedLoginIsStored()
    {
        QFETCH(QString, user);
        QSettings settings;
        Credentials credentials(settings);
        QCOMPARE(credentials.users(server, module), QStringList());
        credentials.remember(user, server, module, "secret");
        QCOMPARE(credentials.users(server, module), QStringList{user});
        QCOMPARE(credentials.users(server, "other"), QStringList());
        QCOMPARE(getPassword(keychainKey(user, server, module)), QStringLiteral("secret"));
        QCOMPARE(credentials.usablePassword(user, server, module).value_or("none"), QStringLiteral("secret"));
        // The store holds the user, never the password.
        QVERIFY(settings.value("Passwords/files.example/vault/" + userNameKey(user)).toBool());
        QVERIFY(!settings.allKeys().join(' ').contains("secret"));
    }

    // A refused password is never offered again by itself; one that worked since is.
    void refusedPasswordIsAskedAgain()
    {
        QSettings settings;
        Credentials credentials(settings);
        credentials.remember("carol", server, module, "old");
        QVERIFY(!credentials.refusedDuringRun("carol", server, module));
        credentials.refuse("carol", server, module, "old");
        QVERIFY(credentials.refusedDuringRun("carol", server, module));
        QVERIFY(!credentials.usablePassword("carol", server, module));
        QVERIFY(!credentials.refusedDuringRun("dave", server, module));
        credentials.remember("carol", server, module, "new");
        QVERIFY(!credentials.refusedDuringRun("carol", server, module));
        QCOMPARE(credentials.usablePassword("carol", server, module).value_or("none"), QStringLiteral("new"));
        // A stored password other than the one refused stays usable.
        credentials.refuse("carol", server, module, "typed");
        QCOMPARE(credentials.usablePassword("carol", server, module).value_or("none"), QStringLiteral("new"));
    }

    // Forgetting takes the users and their keys of the module, older key formats included; the
    // entry named by the user alone is shared with other modules and stays.
    void forgottenLoginLeavesSharedEntry()
    {
        QSettings settings;
        Credentials credentials(settings);
        credentials.remember("carol", server, module, "secret");
        credentials.remember("dave", server, module, "other");
        setPassword("carol", "shared");
        credentials.forget({"carol"}, server, module);
        QCOMPARE(credentials.users(server, module), QStringList{"dave"});
        for (const QString& key : keychainKeys("carol", server, module))
            QCOMPARE(inKeychain(key), key == "carol");
        QVERIFY(inKeychain(keychainKey("dave", server, module)));
        deletePassword("carol");
    }
};

QTEST_GUILESS_MAIN(CredentialsTest)
#include "tst_credentials.moc"
