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

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace testsupport;
using namespace windowdriver;

// What a daemon serves beyond modules, folders and plain files, met from a fresh start
// through the real window on an X server of the test's own: its greeting, and the special
// files of a module. Checked by what the window shows, the save folder and the daemon's log.
class SpecialEntriesTest : public Journey
{
    Q_OBJECT

    // Nothing of that name is in the folder, not even a pipe or a link.
    static bool absent(const QString& path)
    {
        struct stat status;
        return lstat(QFile::encodeName(path).constData(), &status) != 0 && errno == ENOENT;
    }

    static bool makeSocket(const QString& path)
    {
        const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof address.sun_path);
        const bool bound = bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        close(listening);
        return bound;
    }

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

    // Pipes, sockets and devices are listed as what they are; a click on one says there is
    // nothing to fetch and writes nothing, and a folder arrives without them.
    void specialFilesNeverFetched()
    {
        RsyncDaemon daemon;
        const QString module = daemon.addModule("pub", "Specials");
        daemon.writeFile("pub", "readme.txt", "hello\n");
        daemon.writeFile("pub", "dir/inside.txt", "inside\n");
        QCOMPARE(mkfifo(QFile::encodeName(module + "/pipe").constData(), 0644), 0);
        QCOMPARE(mkfifo(QFile::encodeName(module + "/dir/pipe").constData(), 0644), 0);
        QVERIFY(makeSocket(module + "/sock"));
        const bool root = geteuid() == 0;
        if (root)
            QCOMPARE(mknod(QFile::encodeName(module + "/dir/null").constData(), S_IFCHR | 0644, makedev(1, 3)), 0);
        QVERIFY(daemon.start());
        QTemporaryDir save;
        QVERIFY(openModule(daemon, "pub", save.path()));
        MainWindow& w = *window;
        QVERIFY(clickRow(w, "readme.txt"));
        QVERIFY(waitUntil([&] { return QFileInfo(save.filePath("readme.txt")).size() == 6; }, 30000));
        QVERIFY(waitIdle(w));
        QCOMPARE(rowNamed(w, "pipe")->text(1), QString("pipe"));
        QCOMPARE(rowNamed(w, "sock")->text(1), QString("socket"));

        const int seenBefore = answerer->seen().size();
        answerer->clickButton(QMessageBox::Ok);
        QVERIFY(clickRow(w, "pipe"));
        QVERIFY(waitUntil([&] { return answerer->seen().size() == seenBefore + 1; }));
        QVERIFY(answerer->seen().last().contains("pipe is a special file on the server (pipe), not a file with content: "
                                                 "there is nothing to download, so nothing was saved."));
        QVERIFY(absent(save.filePath("pipe")));

        QVERIFY(queueFolderWhole(w, "dir"));
        QVERIFY(waitUntil([&] { return QFileInfo(save.filePath("dir/inside.txt")).size() == 7; }, 30000));
        QVERIFY(waitIdle(w));
        QVERIFY(absent(save.filePath("dir/pipe")));
        QVERIFY(absent(save.filePath("dir/null")));
        if (root)
            QCOMPARE(rowNamed(w, "null", rowNamed(w, "dir"))->text(1), QString("device"));
        QVERIFY(!requestedPaths(daemon).contains("pipe"));
        QVERIFY(requestedPaths(daemon).contains("dir"));
        QCOMPARE(queuedEntriesOf(w).size(), 0);
    }
};

QTEST_MAIN(SpecialEntriesTest)
#include "tst_specialentries.moc"
