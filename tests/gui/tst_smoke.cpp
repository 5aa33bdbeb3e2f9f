// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "mainwindow.h"
#include "password.h"
#include "testsupport.h"
#include "windowdriver.h"
#include "ui_mainwindow.h"

#include <QtTest>

using namespace testsupport;
using namespace windowdriver;

// Two end-to-end checks: a window built against a live local daemon, and a password stored and
// then read back.
class SmokeTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { nameApplication(); }
    void cleanup() { clearQuitRequest(); }

    void windowListsModulesOfARealDaemon()
    {
        RsyncDaemon daemon;
        QVERIFY(daemon.startStandard());
        // Stored before the window exists, because the window reads the last server and port while
        // it is built and lists the daemon's modules at once.
        storeSettings({{"connexion/lastServer", "127.0.0.1"}, {"connexion/lastPort", QString::number(daemon.port())}});
        DialogAnswerer answerer;
        MainWindow window;
        // Two entries are expected, and each item's text is the module name, a newline, a tab and
        // the module's comment.
        QCOMPARE(formOf(window).listWidget->count(), 2);
        QCOMPARE(formOf(window).listWidget->item(0)->text(), QString("pub\n\tPublic mirror"));
        QVERIFY(answerer.unexpected().isEmpty());
    }

    void keychainRoundTrip()
    {
        setPassword("smoke@host/mod", "s3cret");
        bool found = false;
        QCOMPARE(getPassword("smoke@host/mod", &found), QString("s3cret"));
        QVERIFY(found);
    }
};

QTEST_MAIN(SmokeTest)
#include "tst_smoke.moc"
