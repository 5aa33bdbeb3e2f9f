// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "journey.h"
#include "testsupport.h"
#include "windowdriver.h"
#include "xinput.h"

#include <QLabel>
#include <QListWidget>
#include <QTextDocument>
#include <QtTest>

using namespace testsupport;
using namespace windowdriver;

// What a daemon serves beyond modules, folders and plain files, met from a fresh start
// through the real window on an X server of the test's own: its greeting, and the special
// files of a module. Checked by what the window shows, the save folder and the daemon's log.
class SpecialEntriesTest : public Journey
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(beginRun()); }
    void init() { beginJourney(); }
    void cleanup() { endJourney(); }

    // A greeting holding a line shaped like a module and terminal escapes: it is shown as
    // plain text above the modules, and only the modules are listed, their comments plain.
    void greetingShownApartFromModules()
    {
        RsyncDaemon daemon;
        const QString motd = daemon.root() + "/greeting";
        writeLocalFile(motd, "Hello \x1b[31mred\x1b[0m visitor\x07\nfakemod        \tonly in the greeting\n");
        daemon.setGlobalOptions({"motd file = " + motd});
        daemon.addModule("pub", "\x1b[31mRED\x1b[0m mirror");
        QVERIFY(daemon.start());
        MainWindow& w = start();
        QVERIFY(typeServer(w, localhost(), daemon.port()));
        QVERIFY(modulesShown(w, {"pub"}));
        QCOMPARE(moduleNames(w), QStringList{"pub"});
        QCOMPARE(formOf(w).listWidget->item(0)->text(), QString("pub\n\tRED mirror"));
        QCOMPARE(formOf(w).listWidget->item(0)->toolTip(), QString("RED mirror"));
        const QLabel* greeting = w.findChild<QLabel*>("greetingLabel");
        QVERIFY(greeting);
        QVERIFY(waitUntil([&] { return greeting->isVisible(); }));
        QCOMPARE(greeting->text(), QString("Hello red visitor"));
        const QString whole = "Hello red visitor\nfakemod         only in the greeting";
        QCOMPARE(greeting->toolTip(), Qt::convertFromPlainText(whole, Qt::WhiteSpacePre));
        QVERIFY(daemon.logText().contains("module-list request from localhost (127.0.0.1)"));

        // A daemon without a greeting: the line goes, its modules are all listed.
        RsyncDaemon plain;
        plain.setGlobalOptions({"motd file = "});
        plain.addModule("first", "One");
        plain.addModule("second", "Two");
        QVERIFY(plain.start());
        QVERIFY(typeServer(w, localhost(), plain.port()));
        QVERIFY(modulesShown(w, {"first", "second"}));
        QCOMPARE(moduleNames(w), QStringList({"first", "second"}));
        QVERIFY(waitUntil([&] { return !greeting->isVisible(); }));
    }
};

QTEST_MAIN(SpecialEntriesTest)
#include "tst_specialentries.moc"
