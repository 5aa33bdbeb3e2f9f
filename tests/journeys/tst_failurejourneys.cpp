// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "journey.h"
#include "queueentry.h"
#include "testsupport.h"
#include "windowdriver.h"
#include "xinput.h"

#include <QListView>
#include <QScreen>
#include <QTreeWidget>
#include <QWindow>
#include <QtTest>

#include <unistd.h>

using namespace testsupport;
using namespace windowdriver;

// Failures as a person meets them, from a fresh start through the real window on an X server
// of the test's own, against a real daemon: what no retry can mend is said once, in plain
// words, and the entry stays failed without a question; a cancelled login question ends the
// asking. Checked by the files, the daemon's log, the stored settings and what the screen shows.
class FailureJourneysTest : public Journey
{
    Q_OBJECT

    // "pub" with a file in a folder and one its daemon cannot read, the modules "old" and
    // "incoming", and "priv" for carol alone.
    static bool startDaemon(RsyncDaemon& daemon)
    {
        // As root rsync reads everything: the module's files are read as nobody.
        const bool root = geteuid() == 0;
        daemon.addModule("pub", "Public mirror", root ? QStringList{"uid = 65534", "gid = 65534"} : QStringList());
        daemon.writeFile("pub", "readme.txt", "hello\n");
        daemon.writeFile("pub", "docs/todelete.txt", "deleted soon\n");
        const QString locked = daemon.writeFile("pub", "noread.txt", "for nobody\n");
        daemon.addModule("old", "Old files");
        daemon.writeFile("old", "past.txt", "past\n");
        daemon.addMembersModule("priv", "Members", {{"carol", "secret"}});
        daemon.writeFile("priv", "secret.txt", "for carol only\n");
        // The daemon reads as nobody: the folders on its way must let it through.
        return QFile::setPermissions(locked, root ? QFileDevice::ReadOwner | QFileDevice::WriteOwner : QFileDevice::Permissions())
            && QFile::setPermissions(daemon.root(), QFile::permissions(daemon.root()) | QFileDevice::ExeOther)
            && daemon.start();
    }

    // Whether the screen shows the queue row as the view would draw it now: its pixels, read
    // back from the X server, are those of a fresh drawing of the row.
    static bool rowOnScreenIsCurrent(const MainWindow& w, int row)
    {
        QListView* view = formOf(w).listDownload;
        QWidget* viewport = view->viewport();
        const QRect place = view->visualRect(view->model()->index(row, 0)) & viewport->rect();
        if (place.isEmpty() || !w.windowHandle())
            return false;
        const QPoint at = viewport->mapTo(&w, place.topLeft());
        const QImage shown = w.windowHandle()->screen()->grabWindow(w.winId(), at.x(), at.y(), place.width(),
                                                                    place.height()).toImage();
        const QImage drawn = viewport->grab(place).toImage();
        return shown.convertToFormat(QImage::Format_RGB32) == drawn.convertToFormat(QImage::Format_RGB32);
    }

    // The queue's only row reads that text, and the screen shows it so.
    static bool onlyRowShows(const MainWindow& w, const QString& text)
    {
        return waitUntil([&] { return queueTexts(w) == QStringList{text} && rowOnScreenIsCurrent(w, 0); });
    }

    static QString storedState()
    {
        return storedSetting("Queue/size") == QVariant("1") ? storedSetting("Queue/1/state").toString() : QString();
    }

    // The window answered the transfer's end: the entry failed, and no question came.
    bool failedWithoutQuestion(const MainWindow& w, int questionsBefore)
    {
        return waitUntil([&] {
                   const QVector<QueueEntry> entries = queuedEntriesOf(w);
                   return transferIdle(w) && entries.size() == 1 && entries[0].state == EntryState::Failed;
               },
                         60000)
            && pauseBetweenTransfersOver(w) && answerer->seen().size() == questionsBefore && noWindowLeftOpen();
    }

private slots:
    void initTestCase() { QVERIFY(beginRun()); }
    void init() { beginJourney(); }
    void cleanup() { endJourney(); }

    // A file deleted on the server after it was listed: no retry is offered, the row shows the
    // failure at once, without a resize. Once the file is back, Retry from the entry's own
    // question fetches it, and the row shows it waiting again while it runs.
    void fileDeletedAfterListingRetriedOnceBack()
    {
        RsyncDaemon daemon;
        // The hold is set up now and used later, for the second attempt.
        daemon.hold("pub/docs/todelete.txt");
        QVERIFY(startDaemon(daemon));
        daemon.release("pub/docs/todelete.txt");
        QTemporaryDir saveFolder;
        QVERIFY(openModule(daemon, "pub", saveFolder.path()));
        MainWindow& w = *window;
        QVERIFY(clickRow(w, "docs"));
        QVERIFY(QFile::remove(daemon.modulePath("pub") + "/docs/todelete.txt"));
        QVERIFY(clickRow(w, "todelete.txt", rowNamed(w, "docs")));
        const QString row = queueEntry("docs/todelete.txt", "pub", daemon.port());
        QVERIFY(failedWithoutQuestion(w, 1));
        const QString reason = "The server no longer has docs/todelete.txt.";
        QCOMPARE(queuedEntriesOf(w).first().failure, reason);
        QVERIFY(onlyRowShows(w, failedEntry(row)));
        QVERIFY(daemon.logText().contains("link_stat \"/docs/todelete.txt\" (in pub) failed: No such file or directory"));
        QCOMPARE(storedState(), QString("failed"));
        QVERIFY(!QFileInfo::exists(saveFolder.filePath("todelete.txt")));

        // Back on the server, and held there while the person looks at the queue.
        daemon.writeFile("pub", "docs/todelete.txt", "back again\n");
        daemon.hold("pub/docs/todelete.txt");
        answerer->clickButton(QMessageBox::Retry);
        QListView* queue = formOf(w).listDownload;
        QVERIFY(xinput::click(queue->viewport(), queue->visualRect(queue->model()->index(0, 0))));
        QVERIFY(waitUntil([&] { return daemon.held("pub/docs/todelete.txt"); }, 30000));
        QCOMPARE(answerer->seen().last(),
                 messageBox("This download failed:\n" + reason
                            + "\nRetry puts it back in the queue, Remove takes it out of the queue, Cancel leaves it "
                              "as it is."));
        QVERIFY(onlyRowShows(w, row));
        daemon.release("pub/docs/todelete.txt");
        QVERIFY(waitIdle(w));
        QCOMPARE(fileContents(saveFolder.filePath("todelete.txt")), QByteArray("back again\n"));
        QCOMPARE(requestsInLog(daemon, "pub/docs/todelete.txt"), 2);
        QCOMPARE(storedSetting("Queue/size"), QVariant("0"));
        QCOMPARE(answerer->seen().size(), 2);
        QVERIFY(noWindowLeftOpen());
    }

    // What the daemon cannot give: a file it may not read, a module taken out of its
    // configuration after the listing. The entry fails in plain words, with no question.
    void failureNoRetryCanMend_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("moduleRemoved");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("daemonSaid");
        QTest::newRow("file the daemon cannot read")
            << "pub" << "noread.txt" << false << "The server cannot read noread.txt: permission denied."
            << "send_files failed to open \"noread.txt\" (in pub): Permission denied (13)";
        QTest::newRow("module taken out") << "old" << "past.txt" << true << "The server 127.0.0.1 has no module old."
                                          << "unknown module 'old' tried from";
    }
    void failureNoRetryCanMend()
    {
        QFETCH(QString, module);
        QFETCH(QString, file);
        QFETCH(bool, moduleRemoved);
        QFETCH(QString, reason);
        QFETCH(QString, daemonSaid);
        RsyncDaemon daemon;
        QVERIFY(startDaemon(daemon));
        QTemporaryDir saveFolder;
        QVERIFY(openModule(daemon, module, saveFolder.path()));
        MainWindow& w = *window;
        QVERIFY(waitUntil([&] { return rowNamed(w, file) && !QApplication::overrideCursor(); }));
        if (moduleRemoved)
            daemon.removeModule(module);
        QVERIFY(clickRow(w, file));
        QVERIFY(failedWithoutQuestion(w, 1));
        QCOMPARE(queuedEntriesOf(w).first().failure, reason);
        QVERIFY(onlyRowShows(w, failedEntry(queueEntry(file, module, daemon.port()))));
        QVERIFY2(daemon.logText().contains(daemonSaid), qPrintable(daemon.logText()));
        QCOMPARE(requestsInLog(daemon, module + '/' + file), moduleRemoved ? 0 : 1);
        QCOMPARE(storedState(), QString("failed"));
        QVERIFY(!QFileInfo::exists(saveFolder.filePath(file)));
    }

    // Cancel on the login question of a members' module: nothing more is asked, nothing is
    // listed, no box says anything; the daemon saw only the anonymous look.
    void cancelledLoginListsNothing()
    {
        RsyncDaemon daemon;
        QVERIFY(startDaemon(daemon));
        MainWindow& w = start();
        QVERIFY(typeServer(w, localhost(), daemon.port()));
        QVERIFY(modulesShown(w, {"pub", "priv"}));
        answerer->pressEscape();
        QVERIFY(clickModule(w, "priv"));
        QVERIFY(waitUntil([&] { return answerer->pending() == 0 && !openModalDialog() && !QApplication::overrideCursor(); }));
        QVERIFY(answerer->seen().first().contains("The server refused the anonymous login for the module priv."));
        QVERIFY2(answerer->seen().size() == 1 && answerer->unexpected().isEmpty(),
                 qPrintable(answerer->seen().join(" | ")));
        QCOMPARE(formOf(w).treeWidget->topLevelItemCount(), 0);
        QCOMPARE(daemon.logText().count("auth failed on module priv"), 1);
        QVERIFY(!storedSetting("Passwords/127.0.0.1/priv/carol").isValid());

        // Asked again at the next choice of the module, and listed with the login given.
        answerer->enterText("carol");
        answerer->enterText("secret");
        QVERIFY(clickModule(w, "pub"));
        QVERIFY(clickModule(w, "priv"));
        QVERIFY(waitUntil([&] { return rowNamed(w, "secret.txt") != nullptr; }));
        QCOMPARE(answerer->seen().size(), 3);
        QVERIFY(noWindowLeftOpen());
    }
};

QTEST_MAIN(FailureJourneysTest)
#include "tst_failurejourneys.moc"
