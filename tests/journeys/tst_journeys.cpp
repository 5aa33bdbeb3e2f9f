// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "digoutput.h"
#include "journey.h"
#include "mainwindow.h"
#include "password.h"
#include "queueentry.h"
#include "testsupport.h"
#include "translation.h"
#include "ui_mainwindow.h"
#include "windowdriver.h"
#include "xinput.h"

#include <KTreeWidgetSearchLine>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QScreen>
#include <QSpinBox>
#include <QTranslator>
#include <QtTest>

#include <cstdio>
#include <unistd.h>
#include <memory>

using namespace testsupport;
using namespace windowdriver;

// What a person does from a fresh start, through the real window on an X server of the test's
// own, with a tray, a real daemon and a real keychain. Input goes through the X server; the
// results are read from the files, the daemon's log, the stored settings and the open windows.
class JourneysTest : public Journey
{
    Q_OBJECT

    // Those processes have all ended and no temporary file of rsync's is left in the folder:
    // what rsync keeps of a stopped transfer is in place, and stays as it is. The receiver
    // may end, and put the partial file in place, after the window saw its parent end.
    static bool rsyncDoneIn(const QList<qint64>& processes, const QString& folder)
    {
        return waitUntil([&] {
            return std::none_of(processes.begin(), processes.end(), [](qint64 pid) { return processRunning(pid); })
                && QDir(folder).entryList({".*"}, QDir::Files | QDir::Hidden).isEmpty();
        });
    }

    // The paths of files the daemon was asked for, in order, without the folders listed.
    static QStringList filesRequested(const RsyncDaemon& daemon)
    {
        QStringList files;
        for (const QString& path : requestedPaths(daemon))
            if (!path.endsWith('/'))
                files << path;
        return files;
    }

    // Opens the tray icon's menu with a right click and clicks one of its entries once the
    // menu is shown and keeps its place from one look to the next.
    static bool pickFromTrayMenu(MainWindow& w, QAction* entry)
    {
        const QRect icon = xinput::dockedIcon(*trayIconOf(&w));
        QMenu* menu = trayIconOf(&w)->contextMenu();
        QRect lastPlace;
        return icon.isValid() && xinput::clickAt(icon.center(), 3) && waitUntil([&] {
                   if (!menu->isVisible() || !menu->windowHandle() || !menu->windowHandle()->isExposed()
                       || menu->actionGeometry(entry).isEmpty())
                       return false;
                   const QRect place(menu->mapToGlobal(QPoint(0, 0)), menu->size());
                   const bool still = place == lastPlace;
                   lastPlace = place;
                   return still;
               })
            && xinput::click(menu, menu->actionGeometry(entry));
    }

private slots:
    void initTestCase() { QVERIFY(beginRun()); }
    void init() { beginJourney(); }
    void cleanup() { endJourney(); }

    void firstStartQueuesBehindSlowTransfer()
    {
        RsyncDaemon daemon;
        daemon.addModule("pub", "Public mirror");
        const QString big = daemon.writeSizedFile("pub", "big.iso", 250 * 1024);
        const QStringList small{"one.txt", "docs/two.txt", "docs/three.txt"};
        for (const QString& path : small)
            daemon.writeFile("pub", path, path.toUtf8() + " content\n");
        // The daemon holds big.iso until the others are queued behind it.
        daemon.hold("pub/big.iso");
        QVERIFY(daemon.start());
        QTemporaryDir saveFolder;
        MainWindow& w = start();
        // Run from the build tree, with no installed icon file: the built-in icon shows.
        QVERIFY(!QFileInfo::exists(QStringLiteral("/usr/share/icons/Brevoli.png")));
        QVERIFY(!trayIconOf(&w)->icon().isNull() && !w.windowIcon().isNull());
        QVERIFY(limitBandwidth(w, 100));

        QVERIFY(typeServer(w, localhost(), daemon.port()));
        QVERIFY(modulesShown(w, {"pub"}));
        QVERIFY(clickModule(w, "pub"));
        answerer->chooseFolder(saveFolder.path());
        QVERIFY(clickRow(w, "big.iso"));
        QVERIFY(waitUntil([&] { return !transferIdle(w) && daemon.held("pub/big.iso"); }, 30000));
        QVERIFY(clickRow(w, "one.txt"));
        // A folder shows its arrow before it is listed.
        QTreeWidgetItem* docs = rowNamed(w, "docs");
        QVERIFY(docs);
        QCOMPARE(docs->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
        QVERIFY(clickRow(w, "docs"));
        // Looked up again before each use: a wait may see the tree's rows replaced.
        QVERIFY(clickRow(w, "two.txt", rowNamed(w, "docs")));
        QVERIFY(clickRow(w, "three.txt", rowNamed(w, "docs")));
        // All three wait behind the transfer that runs.
        QVERIFY2(waitUntil([&] { return formOf(w).listDownload->model()->rowCount() == 4; }), qPrintable(queueTexts(w).join('|')));
        QCOMPARE(queueTexts(w).first(), queueEntry("big.iso", "pub", daemon.port()));
        QVERIFY(!transferIdle(w) && daemon.held("pub/big.iso"));
        QCOMPARE(transfersStarted(), 1);

        daemon.release("pub/big.iso");
        QVERIFY(waitIdle(w, 60000));
        QCOMPARE(filesRequested(daemon), QStringList({"big.iso", "one.txt", "docs/two.txt", "docs/three.txt"}));
        // The limit set in the settings went to rsync.
        QVERIFY(trace->contains("--bwlimit=100"));
        QCOMPARE(fileDigest(saveFolder.filePath("big.iso")), fileDigest(big));
        QCOMPARE(fileContents(saveFolder.filePath("one.txt")), QByteArray("one.txt content\n"));
        QCOMPARE(fileContents(saveFolder.filePath("two.txt")), QByteArray("docs/two.txt content\n"));
        QCOMPARE(fileContents(saveFolder.filePath("three.txt")), QByteArray("docs/three.txt content\n"));
        QCOMPARE(transfersStarted(), 4);
        QVERIFY(transfersWentTo(daemon.port()));
        QVERIFY(noWindowLeftOpen());
        QCOMPARE(storedSetting("connexion/server/127.0.0.1"), QVariant(QString::number(daemon.port())));
        QCOMPARE(storedSetting("Folder/127.0.0.1/pub"), QVariant(saveFolder.path()));
        QCOMPARE(storedSetting("Queue/size"), QVariant("0"));
    }

    // Eight files behind one that runs (held by the daemon until the steering is done): three
    // chosen with Ctrl go with one question, two go to the top by their key, one to the bottom
    // by the menu, two are dragged; the daemon is asked in that order.
    void queueSteeredAsAWhole()
    {
        RsyncDaemon daemon;
        daemon.addModule("pub", "Public mirror");
        const QString slow = daemon.writeSizedFile("pub", "slow.iso", 600 * 1024);
        QStringList files;
        for (int i = 1; i <= 8; ++i)
            files << QStringLiteral("f%1.txt").arg(i);
        for (const QString& file : files)
            daemon.writeFile("pub", file, file.toUtf8() + " content\n");
        daemon.hold("pub/slow.iso");
        QVERIFY(daemon.start());
        QTemporaryDir saveFolder;
        QVERIFY(openModule(daemon, "pub", saveFolder.path()));
        MainWindow& w = *window;
        QVERIFY(clickRow(w, "slow.iso"));
        QVERIFY(waitUntil([&] { return !transferIdle(w) && daemon.held("pub/slow.iso"); }, 30000));
        for (const QString& file : files)
            QVERIFY(clickRow(w, file));
        QVERIFY(waitUntil([&] { return formOf(w).listDownload->model()->rowCount() == 9; }));
        const int questionsBefore = answerer->seen().size();

        QVERIFY(selectQueueRows(w, {"f2.txt", "f4.txt", "f6.txt"}));
        // A click asks its question on the button's release, which may come after the press
        // selected the row: once the window has seen the release, nothing was asked.
        QVERIFY(waitUntil([] { return QGuiApplication::mouseButtons() == Qt::NoButton && !openModalDialog(); }));
        QCOMPARE(answerer->seen().size(), questionsBefore);  // Ctrl-clicks ask nothing
        QVERIFY(answerer->unexpected().isEmpty());
        answerer->clickButton(QMessageBox::Yes);
        QVERIFY(xinput::key("Delete"));
        QVERIFY(waitUntil([&] { return formOf(w).listDownload->model()->rowCount() == 6 && answerer->pending() == 0; }));
        QCOMPARE(answerer->seen().size(), questionsBefore + 1);
        QVERIFY(answerer->seen().last().contains("these 3 files"));

        QVERIFY(selectQueueRows(w, {"f7.txt", "f8.txt"}));
        QVERIFY(xinput::key("ctrl+Home"));
        const auto order = [&](const QStringList& names) {
            QStringList texts;
            for (const QString& name : names)
                texts << queueEntry(name, "pub", daemon.port());
            return texts;
        };
        // The running entry stays first.
        QVERIFY(waitUntil([&] { return queueTexts(w) == order({"slow.iso", "f7.txt", "f8.txt", "f1.txt", "f3.txt", "f5.txt"}); }));
        QVERIFY(selectQueueRows(w, {"f1.txt"}));
        pickFromNextMenu("Move to bottom");
        const int f1 = queueTexts(w).indexOf(queueEntry("f1.txt", "pub", daemon.port()));
        QVERIFY(xinput::click(formOf(w).listDownload->viewport(), formOf(w).listDownload->visualRect(formOf(w).listDownload->model()->index(f1, 0)), 3));
        QVERIFY(waitUntil([&] { return queueTexts(w) == order({"slow.iso", "f7.txt", "f8.txt", "f3.txt", "f5.txt", "f1.txt"}); }));
        // Every change is stored at once.
        QCOMPARE(storedQueue(), order({"slow.iso", "f7.txt", "f8.txt", "f3.txt", "f5.txt", "f1.txt"}));
        // Dragged above f7, f5 goes there; dragged above the running entry, f3 goes below it.
        QVERIFY(selectQueueRows(w, {"f5.txt"}));
        QVERIFY(dragQueueRow(w, 4, 1));
        QVERIFY(waitUntil([&] { return queueTexts(w) == order({"slow.iso", "f5.txt", "f7.txt", "f8.txt", "f3.txt", "f1.txt"}); }));
        QVERIFY(selectQueueRows(w, {"f3.txt"}));
        QVERIFY(dragQueueRow(w, 4, 0));
        QVERIFY2(waitUntil([&] { return queueTexts(w) == order({"slow.iso", "f3.txt", "f5.txt", "f7.txt", "f8.txt", "f1.txt"}); }),
                 qPrintable(queueTexts(w).join('|')));
        QCOMPARE(storedQueue(), order({"slow.iso", "f3.txt", "f5.txt", "f7.txt", "f8.txt", "f1.txt"}));
        QCOMPARE(answerer->seen().size(), questionsBefore + 1);
        // slow.iso ran all along.
        QVERIFY(!transferIdle(w) && daemon.held("pub/slow.iso"));
        QCOMPARE(transfersStarted(), 1);

        daemon.release("pub/slow.iso");
        QVERIFY(waitIdle(w, 90000));
        QCOMPARE(requestedPaths(daemon), QStringList({"slow.iso", "f3.txt", "f5.txt", "f7.txt", "f8.txt", "f1.txt"}));
        QCOMPARE(fileDigest(saveFolder.filePath("slow.iso")), fileDigest(slow));
        for (const QString& removed : {"f2.txt", "f4.txt", "f6.txt"})
            QVERIFY(!QFileInfo::exists(saveFolder.filePath(removed)));
        QCOMPARE(fileContents(saveFolder.filePath("f5.txt")), QByteArray("f5.txt content\n"));
        QVERIFY(noWindowLeftOpen());
    }

    // A pause stops the running transfer and keeps its partial file apart, in a hidden folder of
    // the save folder: nothing sits under the file's name until it is whole. Nothing runs until
    // the resume, which takes the file up where it stopped, and leaves no part behind.
    void pauseKeepsPartialFile()
    {
        RsyncDaemon daemon;
        daemon.addModule("pub", "Public mirror");
        const int size = 1200 * 1024;
        const QString large = writeUnrepeatedFile(daemon, "large.bin", size);
        QVERIFY(daemon.start());
        QTemporaryDir saveFolder;
        QVERIFY(largeFileRunning(daemon, saveFolder.path()));
        MainWindow& w = *window;
        // Part of the file is here: the daemon stands still, mid-transfer, until the pause is done.
        daemon.freeze();
        const QList<qint64> rsync = rsyncProcesses(w);
        QVERIFY(pickFromQueueMenu(w, "Pause the queue"));
        QVERIFY(waitUntil([&] { return transferIdle(w); }));
        QVERIFY(rsyncDoneIn(rsync, saveFolder.path()));
        daemon.thaw();
        const QString part = saveFolder.filePath(".brevoli-partial/large.bin");
        QVERIFY(!QFileInfo::exists(saveFolder.filePath("large.bin")));
        const qint64 partial = QFileInfo(part).size();
        QVERIFY2(partial > 0 && partial < size, qPrintable(QString::number(partial)));
        QCOMPARE(queueTexts(w), QStringList{queueEntry("large.bin", "pub", daemon.port())});
        QVERIFY(queueLeftLine(w).contains("Queue paused"));
        QVERIFY(storedSetting("QueuePaused").toBool());

        // Nothing runs again, the pause between two transfers over.
        QVERIFY(pauseBetweenTransfersOver(w));
        QCOMPARE(transfersStarted(), 1);
        QVERIFY(transferIdle(w));
        QCOMPARE(requestsInLog(daemon, "pub/large.bin"), 1);
        QCOMPARE(QFileInfo(part).size(), partial);
        QVERIFY(!QFileInfo::exists(saveFolder.filePath("large.bin")));

        setBandwidth(w, 0, browsedOf(w).bandwidthLimitUnit);
        QVERIFY(pickFromQueueMenu(w, "Resume the queue"));
        QVERIFY(waitIdle(w, 60000));
        QCOMPARE(fileDigest(saveFolder.filePath("large.bin")), fileDigest(large));
        QCOMPARE(treeOf(saveFolder.path()), QStringList{"large.bin"});
        QCOMPARE(requestsInLog(daemon, "pub/large.bin"), 2);
        // The second transfer sent what was missing, not the whole file again.
        const QList<qint64> sent = bytesSent(daemon);
        QVERIFY(!sent.isEmpty());
        QVERIFY2(sent.last() < size - partial / 2,
                 qPrintable(QString("%1 of %2, %3 kept").arg(sent.last()).arg(size).arg(partial)));
        QVERIFY(!storedSetting("QueuePaused").toBool());
        QVERIFY(noWindowLeftOpen());
    }

    // A smaller file of the same name in the save folder is an older copy, not a partial one:
    // the question says so, with its size and date, and offers the newer one. While that
    // arrives, the older copy stays as it was; the newer one takes its place once whole.
    void olderCopyOfferedAndReplacedOnceWhole()
    {
        RsyncDaemon daemon;
        daemon.addModule("pub", "Public mirror");
        const QString newer = writeUnrepeatedFile(daemon, "slow.bin", 4500000);
        daemon.hold("pub/slow.bin");
        QVERIFY(daemon.start());
        QTemporaryDir saveFolder;
        const QString older = saveFolder.filePath("slow.bin");
        QVERIFY(writeLocalFile(older, unrepeatedBytes(3000000).left(2999000) + QByteArray(1000, 'o')));
        const QByteArray olderDigest = fileDigest(older);
        const QDateTime olderDate(QDate(2025, 3, 14), QTime(9, 26));
        {
            QFile file(older);
            QVERIFY(file.open(QIODevice::ReadWrite) && file.setFileTime(olderDate, QFileDevice::FileModificationTime));
        }
        QVERIFY(openModule(daemon, "pub", saveFolder.path()));
        MainWindow& w = *window;
        answerer->clickButton(QMessageBox::Yes);
        QVERIFY(clickRow(w, "slow.bin"));
        QVERIFY(waitUntil([&] { return answerer->pending() == 0 && daemon.held("pub/slow.bin"); }, 30000));
        QCOMPARE(QFileInfo(older).lastModified(), olderDate);
        QCOMPARE(answerer->seen().last(), olderCopyQuestion(older, 4500000));
        QCOMPARE(queueTexts(w), QStringList{queueEntry("slow.bin", "pub", daemon.port())});
        QCOMPARE(fileDigest(older), olderDigest);

        daemon.release("pub/slow.bin");
        QVERIFY(waitIdle(w, 60000));
        QCOMPARE(fileDigest(older), fileDigest(newer));
        QCOMPARE(treeOf(saveFolder.path()), QStringList{"slow.bin"});
        QCOMPARE(requestsInLog(daemon, "pub/slow.bin"), 1);
        QCOMPARE(storedSetting("Queue/size"), QVariant("0"));
        QVERIFY(noWindowLeftOpen());
    }

    // A paused queue is stored paused: the next start offers it and leaves it paused until
    // it is resumed, from the tray.
    void pausedQueueStaysPausedAcrossRuns()
    {
        RsyncDaemon daemon;
        daemon.addModule("pub", "Public mirror");
        const QString large = writeUnrepeatedFile(daemon, "large.bin", 1200 * 1024);
        daemon.writeFile("pub", "after.txt", "after\n");
        QVERIFY(daemon.start());
        QTemporaryDir saveFolder;
        QVERIFY(largeFileRunning(daemon, saveFolder.path(), {"after.txt"}));
        // The daemon stands still, mid-transfer, until the pause is done.
        daemon.freeze();
        QVERIFY(pickFromQueueMenu(*window, "Pause the queue"));
        QVERIFY(waitUntil([&] { return transferIdle(*window); }));
        daemon.thaw();
        answerer->clickButton(QMessageBox::Yes);
        QVERIFY(exitFromToolbar(*window));
        QVERIFY(answerer->seen().last().contains("Quit Brevoli?\n\nNothing is being transferred now.\nYes: quit."));

        answerer->clickButton(QMessageBox::Yes);
        MainWindow& again = start();
        QVERIFY(answerer->seen().last().contains("The queue was paused when Brevoli last ended.\n\n"
                                                 "Yes: put it back, still paused, until you choose Resume the queue."));
        QCOMPARE(queueTexts(again), QStringList({queueEntry("large.bin", "pub", daemon.port()),
                                                 queueEntry("after.txt", "pub", daemon.port())}));
        QVERIFY(pauseBetweenTransfersOver(again));
        QVERIFY(transferIdle(again));
        QCOMPARE(transfersStarted(), 1);
        QCOMPARE(requestsInLog(daemon, "pub/large.bin"), 1);
        QVERIFY(queueLeftLine(again).contains("Queue paused"));
        QVERIFY(!queuePanelOf(again)->pauseAction()->isEnabled());

        // The tray's menu resumes it.
        setBandwidth(again, 0, browsedOf(again).bandwidthLimitUnit);
        QVERIFY(pickFromTrayMenu(again, queuePanelOf(again)->resumeAction()));
        QVERIFY(waitIdle(again, 90000));
        QCOMPARE(fileDigest(saveFolder.filePath("large.bin")), fileDigest(large));
        QCOMPARE(fileContents(saveFolder.filePath("after.txt")), QByteArray("after\n"));
        QCOMPARE(requestsInLog(daemon, "pub/large.bin"), 2);
        QVERIFY(noWindowLeftOpen());
    }

    // The line under the queue counts the entries and bytes left as they finish, and the
    // tray's tool tip says the same.
    void leftLineFollowsTheQueue()
    {
        RsyncDaemon daemon;
        daemon.addModule("pub", "Public mirror");
        const QList<std::pair<QString, int>> files{{"a.bin", 150 * 1024}, {"b.bin", 90 * 1024}, {"c.bin", 30 * 1024}};
        for (const auto& file : files)
            writeUnrepeatedFile(daemon, file.first, file.second);
        // a.bin waits in the daemon until the other two are queued behind it.
        daemon.hold("pub/a.bin");
        QVERIFY(daemon.start());
        QTemporaryDir saveFolder;
        // Slowed, so that the speed is said while a.bin is on its way.
        QVERIFY(openModule(daemon, "pub", saveFolder.path(), 40));
        MainWindow& w = *window;
        for (const auto& file : files)
            QVERIFY(clickRow(w, file.first));
        QVERIFY(waitUntil([&] { return formOf(w).listDownload->model()->rowCount() == 3 && !transferIdle(w) && daemon.held("pub/a.bin"); }));
        // Nothing of a.bin has come yet: the whole of every entry is left.
        const QString all = QStringLiteral("Files left: 3 (%1)").arg(QLocale().formattedDataSize(270 * 1024));
        QVERIFY2(waitUntil([&] { return queueLeftLine(w) == all; }), qPrintable(queueLeftLine(w) + " / " + all));
        daemon.release("pub/a.bin");
        QVERIFY(waitUntil([&] { return queueLeftLine(w).contains("at the current speed"); }, 30000));
        for (int finished = 1; finished < files.size(); ++finished) {
            qint64 bytes = 0;
            for (int i = finished; i < files.size(); ++i)
                bytes += files[i].second;
            const int count = files.size() - finished;
            const QString expected = QStringLiteral("Files left: %1 (%2)").arg(count).arg(QLocale().formattedDataSize(bytes));
            // Between two transfers the whole of every entry is left.
            QVERIFY2(waitUntil([&] { return queueLeftLine(w) == expected; }, 30000),
                     qPrintable(queueLeftLine(w) + " / " + expected));
            QVERIFY(trayIconOf(&w)->toolTip().endsWith(expected));
        }
        QVERIFY(waitIdle(w, 60000));
        QVERIFY(queueLeftLine(w).isEmpty());
        QVERIFY(noWindowLeftOpen());
    }

    void membersOnlyModuleFetchesOnFirstTry()
    {
        RsyncDaemon daemon;
        QVERIFY(daemon.startStandard());
        QTemporaryDir saveFolder;
        MainWindow& w = start();
        QVERIFY(typeServer(w, localhost(), daemon.port()));
        QVERIFY(modulesShown(w, {"pub", "priv"}));
        answerer->enterText("carol");
        answerer->enterText("secret");
        QVERIFY(clickModule(w, "priv"));
        answerer->chooseFolder(saveFolder.path());
        QVERIFY(clickRow(w, "secret.txt"));
        QVERIFY(waitIdle(w));
        QVERIFY2(fileContents(saveFolder.filePath("secret.txt")) == "for carol only\n", qPrintable(answerer->seen().join('|').replace('\n', ' ')));
        QCOMPARE(answerer->seen().size(), 3);  // user, password, save folder: no retry question
        QVERIFY(noWindowLeftOpen());
        // Only the anonymous look before the login was refused.
        QCOMPARE(daemon.logText().count("auth failed"), 1);
        QVERIFY(exitFromToolbar(w));

        // The next start lists the module with the stored login, asking nothing.
        MainWindow& again = start();
        QVERIFY(modulesShown(again, {"priv"}));
        QVERIFY(clickModule(again, "priv"));
        QVERIFY(waitUntil([&] { return rowNamed(again, "secret.txt") != nullptr; }));
        QCOMPARE(answerer->seen().size(), 3);
        QCOMPARE(daemon.logText().count("auth failed"), 2);
    }

    void typingUnknownNameLooksUpOnce()
    {
        RsyncDaemon daemon;
        QVERIFY(daemon.startStandard());
        FixtureDig dig;
        MainWindow& w = start();
        answerer->clickButton(QMessageBox::Ok);
        QVERIFY(typeServer(w, "nosuch.invalid", daemon.port()));
        QCOMPARE(formOf(w).khistorycombobox->currentText(), QString("nosuch.invalid"));
        QVERIFY(waitUntil([&] { return answerer->seen().size() == 1 && !openModalDialog(); }, 30000));
        QCOMPARE(dig.calls().size(), 1);
        QCOMPARE(dig.calls().first().last(), QString("AAAA"));
        QVERIFY(answerer->seen().first().contains("Rsync error"));

        QVERIFY(xinput::retype(formOf(w).khistorycombobox, localhost()));
        QVERIFY(modulesShown(w, {"pub", "priv"}));
        QCOMPARE(answerer->seen().size(), 1);
        QVERIFY(noWindowLeftOpen());
    }

    void addressesAndAliasesEachListed()
    {
        RsyncDaemon six;
        six.setAddress(QHostAddress::LocalHostIPv6);
        six.addModule("six", "Over IPv6");
        QVERIFY(six.start());
        RsyncDaemon four;
        four.addModule("four", "Over IPv4");
        QVERIFY(four.start());
        FixtureDig dig(digOutput("localhost", {digRecord("localhost", "CNAME", "loopback.example."),
                                               digRecord("loopback.example", "A", "127.0.0.1")})
                           .toUtf8());
        MainWindow& w = start();
        QVERIFY(typeServer(w, "::1", six.port()));
        QVERIFY(modulesShown(w, {"six"}));
        QVERIFY(typeServer(w, localhost(), four.port()));
        QVERIFY(modulesShown(w, {"four"}));
        QVERIFY(typeServer(w, "::1", six.port()));
        QVERIFY(modulesShown(w, {"six"}));
        QVERIFY(typeServer(w, "localhost", four.port()));
        QVERIFY(modulesShown(w, {"four"}));
        QVERIFY(trace->contains("-4 --contimeout=20 --port=" + QString::number(four.port()) + " [localhost]::"));
        QCOMPARE(storedSetting("connexion/ipversion/::1"), QVariant("6"));
        QCOMPARE(storedSetting("connexion/ipversion/127.0.0.1"), QVariant("4"));
        QCOMPARE(storedSetting("connexion/ipversion/localhost"), QVariant("4"));
        QVERIFY(noWindowLeftOpen());
    }

    // A remembered server typed, then another port for it, slowly, then Return: nothing is
    // listed while the port is typed, and Return lists the port typed, not the stored one.
    void portTypedForRememberedServerWins()
    {
        RsyncDaemon first;
        first.addModule("pub", "Public mirror");
        QVERIFY(first.start());
        RsyncDaemon other;
        other.addModule("other", "Other mirror");
        QVERIFY(other.start());
        RsyncDaemon six;
        six.setAddress(QHostAddress::LocalHostIPv6);
        six.addModule("six", "Over IPv6");
        QVERIFY(six.start());
        MainWindow& w = start();
        QVERIFY(typeServer(w, localhost(), first.port()));
        QVERIFY(modulesShown(w, {"pub"}));
        QVERIFY(typeServer(w, "::1", six.port()));
        QVERIFY(modulesShown(w, {"six"}));
        const QString listingLine = QStringLiteral("populateList() => Populating");
        const int listingsBefore = trace->lines().filter(listingLine).size();

        // The server, Tab, the port: each key well within the rest, the whole well after it.
        const QString port = QString::number(other.port());
        QVERIFY(xinput::click(formOf(w).khistorycombobox));
        QVERIFY(waitUntil([&] { return formOf(w).khistorycombobox->hasFocus(); }));
        QVERIFY(xinput::key("ctrl+a"));
        QVERIFY(xinput::typeWhileRunning(localhost() + '\t' + port, serverTypingRestMs / 7));
        QVERIFY(waitUntil([&] { return formOf(w).portEdit->text() == port; }));
        QCOMPARE(trace->lines().filter(listingLine).size(), listingsBefore);
        QVERIFY(xinput::key("Return"));

        QVERIFY(modulesShown(w, {"other"}));
        // No rest of the typing is left to list anything again.
        QVERIFY(waitUntil([&] { return !w.typingPending() && !QApplication::overrideCursor(); }));
        QCOMPARE(trace->lines().filter(listingLine).size(), listingsBefore + 1);
        QVERIFY(!moduleNames(w).contains("pub"));
        QCOMPARE(formOf(w).portEdit->text(), port);
        QVERIFY(trace->contains("--port=" + port + " [127.0.0.1]::"));
        QCOMPARE(storedSetting("connexion/server/127.0.0.1"), QVariant(port));
        QVERIFY(answerer->seen().isEmpty());
        QVERIFY(noWindowLeftOpen());
    }

    void restoredQueueWithoutStoredPort()
    {
        RsyncDaemon daemon;
        daemon.addModule("pub", "Public mirror");
        const QStringList files{"a.txt", "b/c.txt", "d.txt"};
        for (const QString& path : files)
            daemon.writeFile("pub", path, path.toUtf8() + '\n');
        QVERIFY(daemon.start());
        QTemporaryDir saveFolder;
        // As the previous run left it: the last server, its save folder, a queue; no port of its own.
        storeSettings({{"connexion/lastServer", localhost()},
                       {"connexion/lastPort", QString::number(daemon.port())},
                       {"Folder/127.0.0.1/pub", saveFolder.path()}});
        QStringList entries;
        for (const QString& path : files)
            entries << queueEntry(path);
        storeQueue(entries, entries.size());
        answerer->clickButton(QMessageBox::Yes);
        MainWindow& w = start();
        QVERIFY(waitIdle(w, 60000));
        for (const QString& path : files)
            QCOMPARE(fileContents(saveFolder.filePath(path.section('/', -1))), path.toUtf8() + '\n');
        QVERIFY(transfersWentTo(daemon.port()));
        QVERIFY(noWindowLeftOpen());
    }

    void quitFromTrayDuringTransfer()
    {
        RsyncDaemon daemon;
        daemon.addModule("pub", "Public mirror");
        const QString big = daemon.writeSizedFile("pub", "big.iso", 400 * 1024);
        daemon.writeFile("pub", "small.txt", "small\n");
        // big.iso runs, held by the daemon, until the run has ended.
        daemon.hold("pub/big.iso");
        QVERIFY(daemon.start());
        QTemporaryDir saveFolder;
        QVERIFY(openModule(daemon, "pub", saveFolder.path()));
        MainWindow& w = *window;
        QVERIFY(clickRow(w, "big.iso"));
        QVERIFY(waitUntil([&] { return !transferIdle(w) && daemon.held("pub/big.iso"); }, 30000));
        QVERIFY(clickRow(w, "small.txt"));
        QVERIFY2(waitUntil([&] { return formOf(w).listDownload->model()->rowCount() == 2; }), qPrintable(queueTexts(w).join('|') + answerer->seen().join('|')));

        QVERIFY(xinput::dockedIcon(*trayIconOf(&w)).isValid());
        QAction* quit = trayIconOf(&w)->contextMenu()->actions().first();
        answerer->clickButton(QMessageBox::Yes);
        QVERIFY(runEndsWhile([&] { pickFromTrayMenu(w, quit); }));
        QCOMPARE(answerer->seen().size(), 2);  // save folder, the exit question: no retry question
        QVERIFY(answerer->seen().last().contains("Quit Brevoli?"));
        // The stopped transfer ended (the window, quitting, keeps its entry as it was), and
        // nothing started after it.
        QVERIFY(waitUntil([&] { return transferIdle(w); }));
        QVERIFY(pauseBetweenTransfersOver(w));
        QCOMPARE(transfersStarted(), 1);
        QCOMPARE(requestsInLog(daemon, "pub/small.txt"), 0);
        QVERIFY(noWindowLeftOpen());
        daemon.release("pub/big.iso");

        // The next start offers the queue, and Yes completes it.
        answerer->clickButton(QMessageBox::Yes);
        MainWindow& again = start();
        QVERIFY(answerer->seen().last().contains("interrupted downloads"));
        QVERIFY(waitIdle(again, 60000));
        QCOMPARE(fileDigest(saveFolder.filePath("big.iso")), fileDigest(big));
        QCOMPARE(fileContents(saveFolder.filePath("small.txt")), QByteArray("small\n"));
        QVERIFY(transfersWentTo(daemon.port()));
        QVERIFY(noWindowLeftOpen());
    }

    void refusedRestoreKeepsQueue()
    {
        RsyncDaemon daemon;
        QVERIFY(daemon.startStandard());
        const QStringList entries{queueEntry("readme.txt"), queueEntry("a/b/deep.txt")};
        storeSettings({{"connexion/lastServer", localhost()}, {"connexion/lastPort", QString::number(daemon.port())}});
        storeQueue(entries, entries.size());
        answerer->clickButton(QMessageBox::Yes);
        answerer->pressEscape();                   // the save folder chooser
        answerer->clickButton(QMessageBox::Ok);    // "No save folder was chosen ..."
        MainWindow& w = start();
        QCOMPARE(answerer->seen().size(), 3);
        QVERIFY(modulesShown(w, {"pub"}));
        QVERIFY(clickModule(w, "pub"));
        QVERIFY(clickRow(w, "a"));
        QVERIFY(waitUntil([&] { return rowNamed(w, "b", rowNamed(w, "a")) != nullptr; }));
        QCOMPARE(storedQueue(), entries);
        QVERIFY(exitFromToolbar(w));
        QCOMPARE(storedQueue(), entries);

        answerer->clickButton(QMessageBox::No);
        start();
        QCOMPARE(answerer->seen().size(), 4);
        QVERIFY(answerer->seen().last().contains("interrupted downloads"));
        QVERIFY(noWindowLeftOpen());
    }

    // A name inside a closed folder: the filter says it searches the opened folders; once
    // the folder is opened, the same filter finds the file, and a click fetches it.
    void filterFindsWhatIsOpened()
    {
        RsyncDaemon daemon;
        QVERIFY(startWithClosedFolder(daemon));
        QTemporaryDir saveFolder;
        MainWindow& w = start();
        QVERIFY(typeServer(w, localhost(), daemon.port()));
        QVERIFY(modulesShown(w, {"pub"}));
        QVERIFY(clickModule(w, "pub"));
        QVERIFY(waitUntil([&] { return rowNamed(w, "docs") && rowNamed(w, "top.txt"); }));
        KTreeWidgetSearchLine* filter = formOf(w).ktreewidgetsearchline;
        QLabel* hint = formOf(w).filterHint;
        QVERIFY(hint->isHidden());

        QVERIFY(xinput::retype(filter, "inner"));
        QVERIFY(waitUntil([&] { return hint->isVisible(); }));
        QVERIFY(hint->text().contains(QString::fromUtf8("“inner”")));
        QVERIFY(rowNamed(w, "docs")->isHidden() && rowNamed(w, "top.txt")->isHidden());

        QVERIFY(xinput::click(filter) && xinput::key("ctrl+a") && xinput::key("BackSpace"));
        QVERIFY(waitUntil([&] { return !hint->isVisible() && rowNamed(w, "docs") && !rowNamed(w, "docs")->isHidden(); }));
        QVERIFY(clickRow(w, "docs"));
        // The folder's row is looked up anew after each wait: a listing meanwhile would replace it.
        const auto inner = [&] { return rowNamed(w, "inner.txt", rowNamed(w, "docs")); };
        QVERIFY(waitUntil([&] { return inner() != nullptr; }));
        QVERIFY(xinput::retype(filter, "inner"));
        QVERIFY(waitUntil([&] { return rowNamed(w, "top.txt") && rowNamed(w, "top.txt")->isHidden(); }));
        QVERIFY(!hint->isVisible());
        QVERIFY(inner() && !inner()->isHidden());

        answerer->chooseFolder(saveFolder.path());
        QVERIFY(clickRow(w, "inner.txt", rowNamed(w, "docs")));
        QVERIFY(waitIdle(w));
        QCOMPARE(fileContents(saveFolder.filePath("inner.txt")), QByteArray("inner content\n"));
        QVERIFY(noWindowLeftOpen());
    }

    // A French desktop, the program run where it was built (no catalogue installed): the
    // window, its sizes and dates, and the filter's hint are French, and a file is fetched.
    void frenchFromTheBuildTree()
    {
        RsyncDaemon daemon;
        daemon.addModule("pub");
        QFile half(daemon.writeSizedFile("pub", "half.bin", 1500));
        QVERIFY(half.open(QIODevice::ReadWrite));
        QVERIFY(half.setFileTime(QDateTime(QDate(2026, 12, 17), QTime(12, 0)), QFileDevice::FileModificationTime));
        half.close();
        QVERIFY(daemon.start());
        QTemporaryDir nothingInstalled, saveFolder;
        QTranslator catalogue;
        QVERIFY(loadProgramTranslation(catalogue, "fr_FR", nothingInstalled.path() + '/'));
        QVERIFY(QCoreApplication::installTranslator(&catalogue));
        const QLocale saved;
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        const auto restore = qScopeGuard([&] {
            window.reset();
            QLocale::setDefault(saved);
            QCoreApplication::removeTranslator(&catalogue);
        });

        MainWindow& w = start();
        QCOMPARE(formOf(w).treeWidget->headerItem()->text(0), QString("Chemin"));
        QVERIFY(typeServer(w, localhost(), daemon.port()));
        QVERIFY(modulesShown(w, {"pub"}));
        QVERIFY(clickModule(w, "pub"));
        QVERIFY(waitUntil([&] { return rowNamed(w, "half.bin") != nullptr; }));
        QCOMPARE(rowNamed(w, "half.bin")->text(2), QString("1,50 ko "));
        QCOMPARE(rowNamed(w, "half.bin")->text(3), QString("17/12/2026"));

        QVERIFY(xinput::retype(formOf(w).ktreewidgetsearchline, "rien"));
        QVERIFY(waitUntil([&] { return formOf(w).filterHint->isVisible(); }));
        QCOMPARE(formOf(w).filterHint->text(), QString::fromUtf8("Aucun nom des dossiers ouverts ne correspond à "
                                                             "«\u00a0rien\u00a0». Ouvrez un dossier pour y chercher."));
        QVERIFY(xinput::retype(formOf(w).ktreewidgetsearchline, "half"));
        QVERIFY(waitUntil([&] { return !formOf(w).filterHint->isVisible(); }));

        answerer->chooseFolder(saveFolder.path());
        QVERIFY(clickRow(w, "half.bin"));
        QVERIFY(waitIdle(w));
        QCOMPARE(QFileInfo(saveFolder.filePath("half.bin")).size(), qint64(1500));
        QVERIFY(noWindowLeftOpen());
    }

    // A folder of a few thousand small files in nested folders, queued whole with the
    // tree's Download key: every file arrives as it is, and the bar tells the folder's
    // progress up to its total while the transfer runs.
    void folderQueuedWholeArrivesWithItsProgress()
    {
        RsyncDaemon daemon;
        const QString module = daemon.addModule("pub", "Public mirror");
        QRandomGenerator random(29);
        int entries = 1;
        for (int outer = 0; outer < 12; ++outer) {
            for (int inner = 0; inner < 5; ++inner) {
                for (int file = 0; file < 50; ++file) {
                    QByteArray content(int(random.bounded(4097)), Qt::Uninitialized);
                    for (char& byte : content)
                        byte = char(random.bounded(256));
                    daemon.writeFile("pub", QStringLiteral("tree/d%1/s%2/f%3").arg(outer).arg(inner).arg(file), content);
                }
            }
        }
        const QStringList sent = treeOf(module + "/tree");
        entries += sent.size();
        QVERIFY(daemon.start());
        QTemporaryDir saveFolder;
        MainWindow& w = start();
        ProgressSeen seen;
        recordProgress(w, &seen);
        // About 6 MB: seconds on the way, time for the bar to be drawn many times.
        QVERIFY(limitBandwidth(w, 1000));
        QVERIFY(typeServer(w, localhost(), daemon.port()));
        QVERIFY(modulesShown(w, {"pub"}));
        QVERIFY(clickModule(w, "pub"));
        answerer->chooseFolder(saveFolder.path());
        QVERIFY(queueFolderWhole(w, "tree"));
        QVERIFY(waitUntil([&] { return transfersStarted() == 1; }));
        QVERIFY(waitIdle(w, 120000));

        QCOMPARE(treeOf(saveFolder.filePath("tree")), sent);
        for (const QString& path : sent)
            QVERIFY2(fileDigest(saveFolder.filePath("tree/" + path)) == fileDigest(module + "/tree/" + path)
                         || QFileInfo(module + "/tree/" + path).isDir(),
                     qPrintable(path));
        const QString total = QLocale().toString(entries);
        QVERIFY(!seen.texts.isEmpty());
        QVERIFY2(seen.texts.last().startsWith(total + " of " + total + " files"), qPrintable(seen.texts.last()));
        QCOMPARE(seen.percents.last(), 100);
        QVERIFY2(seen.toolTips.last().startsWith("Downloading tree\n" + total + " of " + total + " files"),
                 qPrintable(seen.toolTips.last()));
        // The window drew the folder's progress while it was on its way, not only at its end.
        const int underway = int(std::count_if(seen.percents.begin(), seen.percents.end(),
                                               [](int percent) { return percent > 0 && percent < 100; }));
        QVERIFY2(underway >= 2, qPrintable(QString::number(underway)));
        QVERIFY(trayIconOf(&w)->toolTip().isEmpty());
        QCOMPARE(transfersStarted(), 1);
        QVERIFY(noWindowLeftOpen());
    }

    // The daemon runs as an unprivileged user and cannot read some files of the folder:
    // the box says how many did not arrive and which, the others arrive.
    void folderWithUnreadableFilesSaysWhatIsMissing()
    {
        RsyncDaemon daemon;
        const bool root = geteuid() == 0;
        // As root rsync reads everything: the module's files are read as nobody.
        const QString module = daemon.addModule("pub", "Public mirror",
                                                root ? QStringList{"uid = 65534", "gid = 65534"} : QStringList());
        QStringList readable, locked;
        for (int i = 0; i < 20; ++i)
            readable << QStringLiteral("photos/a/p%1.jpg").arg(i) << QStringLiteral("photos/b/q%1.jpg").arg(i);
        locked << "photos/a/private.jpg" << "photos/b/c/diary.txt" << "photos/secret.txt";
        for (const QString& path : readable + locked)
            daemon.writeFile("pub", path, path.toUtf8() + " content\n");
        for (const QString& path : locked)
            QVERIFY(QFile::setPermissions(module + '/' + path,
                                          root ? QFileDevice::ReadOwner | QFileDevice::WriteOwner : QFileDevice::Permissions()));
        QVERIFY(daemon.start());
        QTemporaryDir saveFolder;
        QVERIFY(openModule(daemon, "pub", saveFolder.path()));
        MainWindow& w = *window;
        answerer->clickButton(QMessageBox::No);
        QVERIFY(queueFolderWhole(w, "photos"));
        QVERIFY(waitUntil([&] { return transfersStarted() == 1; }));
        // No retry: the entry stays in the queue, marked as failed.
        QVERIFY(waitUntil([&] { return answerer->seen().size() == 2 && transferIdle(w); }, 60000));
        QCOMPARE(formOf(w).listDownload->model()->rowCount(), 1);

        for (const QString& path : readable)
            QCOMPARE(fileContents(saveFolder.filePath(path)), path.toUtf8() + " content\n");
        for (const QString& path : locked)
            QVERIFY(!QFileInfo::exists(saveFolder.filePath(path)));
        QCOMPARE(answerer->seen().size(), 2);
        const QString box = answerer->seen().last();
        QVERIFY2(box.contains("Partial transfer due to error.") && box.contains("3 files of the folder did not arrive:"),
                 qPrintable(box));
        for (const QString& path : locked)
            QVERIFY2(box.contains('"' + path + "\" (in pub)"), qPrintable(box));
        QVERIFY(box.contains("Do you want to retry?"));
        QVERIFY(trace->contains("3 files of the folder did not arrive:"));
        QVERIFY(noWindowLeftOpen());
    }

    // A password changed on the server: the stored one is refused once, the question comes
    // back with the user filled in and the daemon's words, and the new password is kept.
    void changedPasswordAsksAgain()
    {
        RsyncDaemon daemon;
        QVERIFY(daemon.startStandard());
        daemon.writeFile("priv", "later.txt", "after the change\n");
        QTemporaryDir saveFolder;
        MainWindow& w = start();
        QVERIFY(typeServer(w, localhost(), daemon.port()));
        QVERIFY(modulesShown(w, {"pub", "priv"}));
        // A mistyped password, then the right one.
        for (const char* text : {"carol", "wrong", "carol", "secret"})
            answerer->enterText(text);
        QVERIFY(clickModule(w, "priv"));
        answerer->chooseFolder(saveFolder.path());
        QVERIFY(clickRow(w, "secret.txt"));
        QVERIFY(waitIdle(w));
        QCOMPARE(fileContents(saveFolder.filePath("secret.txt")), QByteArray("for carol only\n"));
        QCOMPARE(answerer->seen().size(), 5);
        QCOMPARE(carolRefusals(daemon), 1);
        QVERIFY(exitFromToolbar(w));

        MainWindow& second = start();
        QVERIFY(modulesShown(second, {"priv"}));
        QVERIFY(clickModule(second, "priv"));
        QVERIFY(waitUntil([&] { return rowNamed(second, "secret.txt") != nullptr; }));
        QCOMPARE(answerer->seen().size(), 5);

        // The server's password changes.
        QVERIFY(writeLocalFile(daemon.root() + "/priv.secrets", "carol:fresh\n"));
        QString filledIn;
        answerer->queue([&](QWidget* dialog) {
            if (auto* question = qobject_cast<QInputDialog*>(dialog))
                filledIn = question->textValue();
            xinput::key("Return");
        });
        answerer->enterText("fresh");
        QVERIFY(clickModule(second, "pub"));
        QVERIFY(clickModule(second, "priv"));
        QVERIFY(clickRow(second, "later.txt"));
        QVERIFY(waitIdle(second));
        QCOMPARE(fileContents(saveFolder.filePath("later.txt")), QByteArray("after the change\n"));
        QCOMPARE(answerer->seen().size(), 7);
        QCOMPARE(filledIn, QString("carol"));
        QVERIFY(answerer->seen().at(5).contains("The server refused the user carol for the module priv.\n"
                                                "The server said: auth failed on module priv\n"));
        QCOMPARE(carolRefusals(daemon), 2);
        bool found = false;
        QCOMPARE(storedCarolPassword(&found), QString("fresh"));
        QVERIFY(exitFromToolbar(second));

        MainWindow& third = start();
        QVERIFY(modulesShown(third, {"priv"}));
        QVERIFY(clickModule(third, "priv"));
        QVERIFY(waitUntil([&] { return rowNamed(third, "later.txt") != nullptr; }));
        QCOMPARE(answerer->seen().size(), 7);
        QCOMPARE(carolRefusals(daemon), 2);

        // Forgotten from the module's menu (its key here): the next click asks again.
        pickFromNextMenu("Forget the saved login");
        answerer->clickButton(QMessageBox::Yes);
        QVERIFY(xinput::key("Menu"));
        QVERIFY(waitUntil([&] { return answerer->pending() == 0 && !openModalDialog(); }));
        QVERIFY(answerer->seen().last().contains("Forget the saved login of carol for the module priv?"));
        QVERIFY(!storedSetting("Passwords/127.0.0.1/priv/carol").isValid());
        storedCarolPassword(&found);
        QVERIFY(!found);
        answerer->enterText("carol");
        answerer->enterText("fresh");
        QVERIFY(clickModule(third, "pub"));
        QVERIFY(clickModule(third, "priv"));
        QVERIFY(waitUntil([&] { return rowNamed(third, "later.txt") != nullptr && answerer->pending() == 0; }));
        QCOMPARE(answerer->seen().size(), 10);
        QVERIFY(answerer->seen().at(8).contains("The server refused the anonymous login for the module priv."));
        QVERIFY(noWindowLeftOpen());
    }

    // The lists and the queue's rows keep their places through a transfer's start, the pause
    // between transfers and a failure.
    void windowKeepsStill()
    {
        RsyncDaemon daemon;
        daemon.addModule("pub", "Public mirror");
        daemon.writeSizedFile("pub", "big.iso", 150 * 1024);
        const QString gone = daemon.writeFile("pub", "gone.txt", "soon gone\n");
        daemon.writeFile("pub", "small.txt", "small\n");
        // big.iso runs, held by the daemon, until the two others are queued behind it.
        daemon.hold("pub/big.iso");
        QVERIFY(daemon.start());
        QTemporaryDir saveFolder;
        MainWindow& w = start();
        QVERIFY(typeServer(w, localhost(), daemon.port()));
        QVERIFY(modulesShown(w, {"pub"}));
        QVERIFY(clickModule(w, "pub"));
        // Listed, then gone from the daemon: its transfer fails.
        QVERIFY(waitUntil([&] { return rowNamed(w, "gone.txt") && !QApplication::overrideCursor(); }));
        QVERIFY(QFile::remove(gone));

        QSet<QString> listPlaces;
        QSet<int> firstRowTops;
        int shown = 0;
        int hiddenWithQueue = 0;
        const auto place = [](QWidget* view) {
            const QPoint corner = view->mapToGlobal(QPoint(0, 0));
            return QStringLiteral("%1,%2 %3x%4").arg(corner.x()).arg(corner.y()).arg(view->width()).arg(view->height());
        };
        QTimer look;
        look.setInterval(10);
        connect(&look, &QTimer::timeout, [&] {
            listPlaces << place(formOf(w).listWidget->viewport()) + ' ' + place(formOf(w).treeWidget->viewport()) + ' '
                    + place(formOf(w).listDownload->viewport());
            if (const QModelIndex head = formOf(w).listDownload->model()->index(0, 0); head.isValid())
                firstRowTops << formOf(w).listDownload->viewport()->mapToGlobal(formOf(w).listDownload->visualRect(head).topLeft()).y();
            shown += formOf(w).progressBar->isVisible() ? 1 : 0;
            hiddenWithQueue += !formOf(w).progressBar->isVisible() && formOf(w).listDownload->model()->rowCount() > 0 ? 1 : 0;
        });
        look.start();
        answerer->chooseFolder(saveFolder.path());
        QVERIFY(clickRow(w, "big.iso"));
        QVERIFY(waitUntil([&] { return !transferIdle(w) && daemon.held("pub/big.iso"); }, 30000));
        QVERIFY(clickRow(w, "gone.txt"));
        QVERIFY(clickRow(w, "small.txt"));
        QVERIFY(waitUntil([&] { return formOf(w).listDownload->model()->rowCount() == 3; }));
        daemon.release("pub/big.iso");
        QVERIFY(waitUntil([&] { return QFileInfo::exists(saveFolder.filePath("small.txt")); }, 60000));
        QVERIFY(waitUntil([&] { return transferIdle(w); }));
        look.stop();

        // The save folder's question alone: no retry can bring the vanished file back.
        QCOMPARE(answerer->seen().size(), 1);
        QCOMPARE(queueTexts(w), QStringList{failedEntry(queueEntry("gone.txt", "pub", daemon.port()))});
        QCOMPARE(filesRequested(daemon), QStringList({"big.iso", "gone.txt", "small.txt"}));
        QVERIFY(shown > 0 && hiddenWithQueue > 0);
        QCOMPARE(listPlaces.size(), 1);
        QCOMPARE(firstRowTops.size(), 1);
        QVERIFY(noWindowLeftOpen());
    }

    // The daemon goes away with two entries queued: the box blames the server, No keeps each
    // entry (marked failed) in the queue and its store, and the second is still tried. Back
    // up, a click on the failed entry and Retry complete it.
    void serverGoneKeepsFailedEntries()
    {
        RsyncDaemon daemon;
        daemon.addModule("pub", "Public mirror");
        const QString big = daemon.writeSizedFile("pub", "big.iso", 8 << 20);
        daemon.writeFile("pub", "small.txt", "small\n");
        QVERIFY(daemon.start());
        QTemporaryDir saveFolder;
        QVERIFY(openModule(daemon, "pub", saveFolder.path(), 1000));
        MainWindow& w = *window;
        QVERIFY(clickRow(w, "big.iso"));
        QVERIFY(clickRow(w, "small.txt"));
        QVERIFY(waitUntil([&] { return bytesIn(saveFolder.path()) > (1 << 20); }, 30000));
        answerer->clickButton(QMessageBox::No);
        answerer->clickButton(QMessageBox::No);
        daemon.stop();
        QVERIFY(waitUntil([&] { return answerer->pending() == 0 && !openModalDialog() && transferIdle(w)
                                    && nextQueueEntry(queuedEntriesOf(w)) < 0; }, 60000));

        const QStringList rows{queueEntry("big.iso", "pub", daemon.port()), queueEntry("small.txt", "pub", daemon.port())};
        QCOMPARE(queueTexts(w), (QStringList{failedEntry(rows[0]), failedEntry(rows[1])}));
        const QStringList seen = answerer->seen();
        QCOMPARE(seen.size(), 4);  // the settings, the save folder, then the two retry questions
        QVERIFY2(seen.at(2).contains("\nThe server ended the transfer or the connection to it was lost.\nrsync said: "),
                 qPrintable(seen.at(2)));
        QVERIFY2(seen.at(3).contains(QString("\nNothing listens on port %1 of 127.0.0.1.\n").arg(daemon.port())),
                 qPrintable(seen.at(3)));
        QCOMPARE(storedQueue(), rows);
        QCOMPARE(storedSetting("Queue/1/state").toString(), QString("failed"));
        QCOMPARE(storedSetting("Queue/2/state").toString(), QString("failed"));

        QVERIFY(daemon.restart());
        answerer->clickButton(QMessageBox::Retry);
        const QModelIndex failed = formOf(w).listDownload->model()->index(0, 0);
        QVERIFY(xinput::click(formOf(w).listDownload->viewport(), formOf(w).listDownload->visualRect(failed)));
        QVERIFY(waitUntil([&] { return formOf(w).listDownload->model()->rowCount() == 1 && transferIdle(w); }, 60000));
        QCOMPARE(fileDigest(saveFolder.filePath("big.iso")), fileDigest(big));
        QVERIFY(answerer->seen().last().contains("\nRetry puts it back in the queue, Remove takes it out of the queue"));
        QCOMPARE(queueTexts(w), QStringList{failedEntry(rows[1])});
        QCOMPARE(storedQueue(), QStringList{rows[1]});
        QVERIFY(noWindowLeftOpen());
    }

    // At the first start the demo's names, sizes and dates read whole, and the tool bar shows
    // all its actions; the size and columns left are those of the next start.
    void firstWindowShowsNames()
    {
        RsyncDaemon daemon;
        daemon.addModule("pub", "Public demo files");
        for (const char* path : {"README.txt", "docs.tar.gz", "docs/getting-started.md", "images/checker.pbm",
                                 "music/sample.ogg", "isos/large.iso"})
            daemon.writeFile("pub", path, "demo\n");
        daemon.addMembersModule("private", "Needs user demo, password demo", {{"demo", "demo"}});
        daemon.addModule("hidden", QString(), {"list = no"});
        QVERIFY(daemon.start());
        MainWindow& w = start(false);
        QVERIFY(typeServer(w, localhost(), daemon.port()));
        QVERIFY(modulesShown(w, {"pub", "private"}));
        QVERIFY(clickModule(w, "pub"));
        QVERIFY(waitUntil([&] { return rowNamed(w, "docs.tar.gz") && !QApplication::overrideCursor(); }));

        QTreeWidget* tree = formOf(w).treeWidget;
        QHeaderView* header = tree->header();
        for (int column = 0; column <= 3; ++column) {
            // Each top-level cell, behind its branch for the Path column, fits its column.
            for (int row = 0; row < tree->topLevelItemCount(); ++row) {
                const int needed = tree->sizeHintForIndex(tree->model()->index(row, column)).width()
                    + (column == 0 ? tree->indentation() : 0);
                QVERIFY2(header->sectionSize(column) >= needed,
                         qPrintable(tree->topLevelItem(row)->text(column) + " in column " + QString::number(column)));
            }
            QVERIFY(header->sectionViewportPosition(column) + header->sectionSize(column) <= tree->viewport()->width());
        }
        QWidget* exit = formOf(w).toolBar->widgetForAction(formOf(w).actionExit);
        QVERIFY(exit && exit->isVisible());
        QVERIFY(formOf(w).toolBar->rect().contains(exit->geometry()));
        QVERIFY(w.screen()->availableGeometry().contains(w.geometry()));
        const int row = moduleNames(w).indexOf("private");
        QCOMPARE(formOf(w).listWidget->item(row)->toolTip(), QString("Needs user demo, password demo"));

        // What the user leaves comes back at the next start.
        w.resize(w.width() - 40, w.height() + 30);
        header->resizeSection(3, header->sectionSize(3) + 25);
        const QSize size = w.size();
        const int dateWidth = header->sectionSize(3);
        QVERIFY(exitFromToolbar(w));
        MainWindow& again = start(false);
        QCOMPARE(again.size(), size);
        QCOMPARE(formOf(again).treeWidget->header()->sectionSize(3), dateWidth);
        QVERIFY(noWindowLeftOpen());
    }

    // A hidden module is asked for by name from an empty field, a name the daemon does not
    // have is not kept, and one that is can be taken back from its menu or with Delete.
    void hiddenModulesTakenBack()
    {
        RsyncDaemon daemon;
        QVERIFY(daemon.startStandard());
        MainWindow& w = start();
        QVERIFY(typeServer(w, localhost(), daemon.port()));
        QVERIFY(modulesShown(w, {"pub", "priv"}));
        QString prefilled = "unseen";
        answerer->queue([&](QWidget* dialog) {
            if (auto* question = qobject_cast<QInputDialog*>(dialog))
                prefilled = question->textValue();
            xinput::type("nosuch");
            xinput::key("Return");
        });
        answerer->clickButton(QMessageBox::Ok);
        QVERIFY(triggerHiddenModule(w));
        QCOMPARE(prefilled, QString());
        QVERIFY(answerer->seen().last().contains("The server 127.0.0.1 has no module named nosuch"));
        QVERIFY(!moduleNames(w).contains("nosuch"));
        QVERIFY(!storedSetting("Hidden/127.0.0.1/nosuch").isValid());

        answerer->enterText("ghost");
        QVERIFY(triggerHiddenModule(w));
        QVERIFY(waitUntil([&] { return rowNamed(w, "ghost.txt") != nullptr; }));
        QCOMPARE(storedSetting("Hidden/127.0.0.1/ghost"), QVariant("true"));
        pickFromNextMenu("Remove this hidden module");
        QVERIFY(rightClickModule(w, "ghost"));
        QVERIFY(waitUntil([&] { return !moduleNames(w).contains("ghost"); }));
        QVERIFY(!storedSetting("Hidden/127.0.0.1/ghost").isValid());

        answerer->enterText("ghost");
        QVERIFY(triggerHiddenModule(w));
        QVERIFY(clickModule(w, "ghost"));
        QVERIFY(xinput::key("Delete"));
        QVERIFY(waitUntil([&] { return !moduleNames(w).contains("ghost"); }));
        QVERIFY(!storedSetting("Hidden/127.0.0.1/ghost").isValid());
        // A module the daemon lists stays.
        QVERIFY(clickModule(w, "pub"));
        QVERIFY(waitUntil([&] { return rowNamed(w, "readme.txt") && !QApplication::overrideCursor(); }));
        QCOMPARE(moduleNames(w), QStringList({"pub", "priv"}));
        QVERIFY(xinput::key("Delete"));
        // Keys come in the order they were pressed: once End has made the last module the
        // current one, Delete was handled. The tree follows to that members' module, which
        // asks for its login.
        answerer->enterText("carol");
        answerer->enterText("secret");
        QVERIFY(xinput::key("End"));
        QVERIFY(waitUntil([&] { return formOf(w).listWidget->currentRow() == formOf(w).listWidget->count() - 1; }));
        QCOMPARE(moduleNames(w), QStringList({"pub", "priv"}));
        QVERIFY(waitUntil([&] { return answerer->pending() == 0 && rowNamed(w, "secret.txt") && !QApplication::overrideCursor(); }, 30000));
        QVERIFY(noWindowLeftOpen());
    }

    // Two daemons on two ports of one host, each with a module "pub" holding other files at
    // the same paths: every entry is fetched from the daemon it was queued from, in the run
    // that queued it and after a restart, whichever daemon was listed last.
    void twoDaemonsOnOneHost()
    {
        RsyncDaemon first, second;
        for (RsyncDaemon* daemon : {&first, &second})
            daemon->addModule("pub", "Public mirror");
        const QString big = first.writeSizedFile("pub", "big.iso", 400 * 1024);
        const QString later = first.writeSizedFile("pub", "later.iso", 400 * 1024);
        for (const char* name : {"same.txt", "again.txt"}) {
            first.writeFile("pub", name, "from the first daemon\n");
            second.writeFile("pub", name, "from the second daemon\n");
        }
        second.writeFile("pub", "other.txt", "only on the second daemon\n");
        // The large files run, held by the first daemon, until the steps behind them are done.
        first.hold("pub/big.iso");
        first.hold("pub/later.iso");
        QVERIFY(first.start());
        QVERIFY(second.start());
        QTemporaryDir saveFolder;
        QVERIFY(openModule(first, "pub", saveFolder.path()));
        MainWindow& w = *window;
        QVERIFY(clickRow(w, "big.iso"));
        QVERIFY(waitUntil([&] { return !transferIdle(w) && first.held("pub/big.iso"); }, 30000));
        QVERIFY(clickRow(w, "same.txt"));
        // Behind the running transfer, the port turned to the second daemon and a file of it queued.
        QVERIFY(listPubOn(w, second.port()));
        QVERIFY(clickRow(w, "other.txt"));
        QVERIFY(waitUntil([&] { return queueTexts(w).contains(queueEntry("other.txt", "pub", second.port())); }));
        QCOMPARE(queueTexts(w), QStringList({queueEntry("big.iso", "pub", first.port()),
                                             queueEntry("same.txt", "pub", first.port()),
                                             queueEntry("other.txt", "pub", second.port())}));
        QVERIFY(!transferIdle(w) && first.held("pub/big.iso"));
        first.release("pub/big.iso");
        QVERIFY(waitIdle(w, 60000));
        QCOMPARE(fileDigest(saveFolder.filePath("big.iso")), fileDigest(big));
        QCOMPARE(fileContents(saveFolder.filePath("same.txt")), QByteArray("from the first daemon\n"));
        QCOMPARE(fileContents(saveFolder.filePath("other.txt")), QByteArray("only on the second daemon\n"));

        // Entries of the first daemon left in the queue while the second is the one listed last.
        QVERIFY(listPubOn(w, first.port()));
        QVERIFY(clickRow(w, "later.iso"));
        QVERIFY(waitUntil([&] { return !transferIdle(w) && first.held("pub/later.iso"); }, 30000));
        QVERIFY(clickRow(w, "again.txt"));
        QVERIFY(listPubOn(w, second.port()));
        QVERIFY(waitUntil([&] { return rowNamed(w, "other.txt") != nullptr; }));
        QCOMPARE(queueTexts(w), QStringList({queueEntry("later.iso", "pub", first.port()),
                                             queueEntry("again.txt", "pub", first.port())}));
        QVERIFY(!transferIdle(w) && first.held("pub/later.iso"));
        answerer->clickButton(QMessageBox::Yes);
        QVERIFY(exitFromToolbar(w));
        QCOMPARE(storedSetting("connexion/server/127.0.0.1").toUInt(), uint(second.port()));
        // The next run fetches later.iso again, from the start.
        first.release("pub/later.iso");

        answerer->clickButton(QMessageBox::Yes);
        MainWindow& again = start();
        QVERIFY(answerer->seen().last().contains("interrupted"));
        QVERIFY(waitIdle(again, 60000));
        QCOMPARE(fileDigest(saveFolder.filePath("later.iso")), fileDigest(later));
        QCOMPARE(fileContents(saveFolder.filePath("again.txt")), QByteArray("from the first daemon\n"));
        for (const char* name : {"big.iso", "later.iso", "same.txt", "again.txt"})
            QVERIFY2(!second.logText().contains(name), name);
        QVERIFY(!first.logText().contains("other.txt"));
        QVERIFY(noWindowLeftOpen());
    }

    // The server and port the window lists, typed again after a restart: the daemon is not
    // asked for its modules again, and the tree a person is about to click stays as it is.
    void retypedServerKeepsTheTree()
    {
        RsyncDaemon daemon;
        daemon.addModule("pub", "Public mirror");
        daemon.writeFile("pub", "docs/readme.txt", "hello\n");
        QVERIFY(daemon.start());
        QVERIFY(browseModule(daemon, "pub"));
        QVERIFY(waitUntil([&] { return rowNamed(*window, "docs") && !QApplication::overrideCursor(); }));
        QVERIFY(exitFromToolbar(*window));

        MainWindow& w = start();
        QVERIFY(modulesShown(w, {"pub"}));
        QCOMPARE(daemon.logText().count("module-list request"), 2);
        QVERIFY(typeServer(w, localhost(), daemon.port()));
        QVERIFY(clickModule(w, "pub"));
        QVERIFY(waitUntil([&] { return rowNamed(w, "docs") && !QApplication::overrideCursor(); }));
        const QPersistentModelIndex docs = formOf(w).treeWidget->model()->index(0, 0);
        QCOMPARE(docs.data().toString(), QString("docs"));
        QVERIFY(waitUntil([&] { return !w.typingPending(); }));
        QVERIFY(docs.isValid());
        QCOMPARE(moduleNames(w).value(formOf(w).listWidget->currentRow()), QString("pub"));
        QCOMPARE(daemon.logText().count("module-list request"), 2);

        // Another port is another daemon, asked for its modules: here nothing listens there.
        answerer->clickButton(QMessageBox::Ok);
        QVERIFY(xinput::retype(formOf(w).portEdit, QString::number(closedPort())));
        QVERIFY(waitUntil([&] { return answerer->pending() == 0 && !QApplication::overrideCursor(); }, 30000));
        QVERIFY(answerer->seen().last().contains("Nothing listens on port"));
        QVERIFY(moduleNames(w).isEmpty());
        QVERIFY(!docs.isValid());
        QVERIFY(noWindowLeftOpen());
    }

    // A save folder that vanished is said once, before anything is queued into it; another one
    // is chosen, and the file arrives there.
    void vanishedSaveFolderSaidBeforeQueueing()
    {
        RsyncDaemon daemon;
        daemon.addModule("pub", "Public mirror");
        daemon.writeFile("pub", "a.txt", "first\n");
        daemon.writeFile("pub", "b.txt", "second\n");
        QVERIFY(daemon.start());
        QTemporaryDir root;
        const QString gone = root.filePath("gone");
        const QString other = root.filePath("other");
        QVERIFY(QDir().mkpath(gone) && QDir().mkpath(other));
        MainWindow& w = start();
        QVERIFY(typeServer(w, localhost(), daemon.port()));
        QVERIFY(modulesShown(w, {"pub"}));
        QVERIFY(clickModule(w, "pub"));
        answerer->chooseFolder(gone);
        QVERIFY(clickRow(w, "a.txt"));
        QVERIFY(waitIdle(w));
        QCOMPARE(fileContents(gone + "/a.txt"), QByteArray("first\n"));

        QVERIFY(QDir(gone).removeRecursively());
        answerer->clickButton(QMessageBox::Yes);
        answerer->chooseFolder(other);
        QVERIFY(clickRow(w, "b.txt"));
        QVERIFY(waitIdle(w));
        QCOMPARE(fileContents(other + "/b.txt"), QByteArray("second\n"));
        QVERIFY(!QFileInfo::exists(gone));
        QCOMPARE(storedSetting("Folder/127.0.0.1/pub").toString(), other);
        QCOMPARE(answerer->seen().size(), 3);
        QVERIFY2(answerer->seen().at(1).contains("is missing or cannot be written into"), qPrintable(answerer->seen().join('|')));
        QVERIFY(noWindowLeftOpen());
    }
};

QTEST_MAIN(JourneysTest)
#include "tst_journeys.moc"
