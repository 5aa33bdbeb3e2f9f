// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "journey.h"
#include "mainwindow.h"
#include "password.h"
#include "queueentry.h"
#include "testsupport.h"
#include "ui_mainwindow.h"
#include "windowdriver.h"
#include "xinput.h"

#include <QRegularExpression>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

using namespace testsupport;
using namespace windowdriver;

// Uploads as a person makes them: from a fresh start, through the real window on an X server
// of the test's own, the files chosen by typing into the chooser, into the writable modules
// of a real daemon. Checked by the files that arrive, the daemon's log, the stored settings
// and the tree.
class UploadJourneysTest : public Journey
{
    Q_OBJECT

    // A daemon with an open writable module "incoming", "priv" writable by carol alone, and
    // the read-only "pub".
    static bool startWritable(RsyncDaemon& daemon)
    {
        daemon.addModule("incoming", "Incoming", {"read only = no"});
        daemon.writeFile("incoming", "docs/old.txt", "old\n");
        daemon.writeFile("incoming", "small.txt", "small download\n");
        daemon.addMembersModule("priv", "Members", {{"carol", "secret"}}, {"read only = no"});
        daemon.writeFile("priv", "photos/old.jpg", "old photo\n");
        daemon.addModule("pub", "Public mirror");
        daemon.writeFile("pub", "readme.txt", "hello\n");
        return daemon.start();
    }

    // A local file of bytes that do not repeat, so that a byte out of place shows.
    static QString writeLocal(const QTemporaryDir& local, const QString& path, int size)
    {
        const QString file = local.filePath(path);
        return writeLocalFile(file, unrepeatedBytes(size)) ? file : QString();
    }

    // A fresh window on a module of the daemon, without any question answered on the way.
    bool browse(const RsyncDaemon& daemon, const QString& module)
    {
        return browseModule(daemon, module) && waitUntil([&] {
            return formOf(*window).treeWidget->topLevelItemCount() > 0 && !QApplication::overrideCursor();
        });
    }

    // The question asked before anything is sent, as its box reads.
    static QString uploadQuestion(const RsyncDaemon& daemon, int items, const QString& into)
    {
        const QString target = QStringLiteral("127.0.0.1:%1/%2").arg(daemon.port()).arg(into);
        return messageBox(items == 1 ? QStringLiteral("Upload 1 item to %1?").arg(target)
                                     : QStringLiteral("Upload %1 items to %2?").arg(items).arg(target));
    }

    // The answers to an upload's chooser, files of a local folder, and to its question: Yes.
    void answerUpload(const QString& folder, const QStringList& names)
    {
        QStringList paths;
        for (const QString& name : names)
            paths << QDir(folder).filePath(name);
        answerer->chooseFiles(paths);
        answerer->clickButton(QMessageBox::Yes);
    }

    // A queue row of an upload into a folder of a module ("" for its root).
    static QString uploadRow(const RsyncDaemon& daemon, const QString& source, const QString& into)
    {
        return "Upload " + source + " to 127.0.0.1:" + QString::number(daemon.port()) + '/' + into;
    }

    // Starts an upload as a person does (keys, a button, a menu) and waits until its questions
    // are answered and what they queued has run or failed.
    bool uploadBy(MainWindow& w, const std::function<bool()>& start)
    {
        return start() && waitUntil([&] { return answerer->pending() == 0 && !openModalDialog(); }, 30000)
            && waitSettled(w);
    }

    bool uploadWithKeys(MainWindow& w, const QString& keys)
    {
        return uploadBy(w, [&] { return pressInWindow(w, keys); });
    }

    // Keys to the window, given the focus first, as a click on it gives: a dialog just
    // closed may have left none, with no window manager to hand it back.
    static bool pressInWindow(MainWindow& w, const QString& keys)
    {
        return (w.isActiveWindow() || xinput::focus(&w)) && xinput::key(keys);
    }

    // What the daemon was asked for, in order: "on <path>" for each item sent from it, "to
    // <folder>" for each upload; the listings of the modules' roots are left out.
    static QStringList transfersInLog(const RsyncDaemon& daemon)
    {
        QStringList asked;
        static const QRegularExpression line(QStringLiteral("rsync (on|to) (\\S+) from "));
        static const QRegularExpression rootListing(QStringLiteral("^on [^/]+/$"));
        auto found = line.globalMatch(daemon.logText());
        while (found.hasNext()) {
            const auto match = found.next();
            const QString request = match.captured(1) + ' ' + match.captured(2);
            if (!rootListing.match(request).hasMatch())
                asked << request;
        }
        return asked;
    }

    // The size a row shows in bytes, or "" for a name not listed there.
    static QString listedBytes(const MainWindow& w, const QString& name, QTreeWidgetItem* folder = nullptr)
    {
        QTreeWidgetItem* row = rowNamed(w, name, folder);
        return row ? row->text(4) : QString();
    }

    // The queue as the settings file on disk holds it, one "direction state local" per entry.
    static QStringList storedQueueStates()
    {
        QStringList entries;
        for (int i = 1; i <= storedSetting("Queue/size").toInt(); ++i) {
            const QString entry = "Queue/" + QString::number(i) + '/';
            entries << storedSetting(entry + "direction").toString() + ' ' + storedSetting(entry + "state").toString()
                    + ' ' + storedSetting(entry + "local").toString();
        }
        return entries;
    }

    // The dialogs seen, for a failure's message.
    QString dialogsSeen() const
    {
        return QString(answerer->seen().join(" | ") + " || unexpected: " + answerer->unexpected().join(" | ")).replace('\n', ' ');
    }

private slots:
    void initTestCase() { QVERIFY(beginRun()); }
    void init() { beginJourney(); }
    void cleanup() { endJourney(); }

    // A folder of nested folders into the root, chosen with its key while nothing is
    // selected, then two files into a selected folder: each question names the target,
    // every byte arrives, the tree lists the new names with their sizes, and the daemon's
    // log names the user of the login.
    void filesAndNestedFolderArriveWhole()
    {
        RsyncDaemon daemon;
        QVERIFY(startWritable(daemon));
        QTemporaryDir local;
        const QStringList albumFiles{"album/cover.jpg", "album/2024/may/beach.jpg", "album/2024/may/notes.txt",
                                     "album/2025/snow.png"};
        for (int i = 0; i < albumFiles.size(); ++i)
            QVERIFY(!writeLocal(local, albumFiles[i], 20000 + i * 7001).isEmpty());
        QVERIFY(QDir(local.path()).mkpath("album/2025/empty"));
        const QString first = writeLocal(local, "picked/first.jpg", 150000);
        const QString second = writeLocal(local, "picked/second name.bin", 3);

        answerer->enterText("carol");
        answerer->enterText("secret");
        QVERIFY(browse(daemon, "priv"));
        MainWindow& w = *window;
        QCOMPARE(formOf(w).treeWidget->currentItem(), nullptr);

        answerer->chooseFolder(local.filePath("album"));
        answerer->clickButton(QMessageBox::Yes);
        QVERIFY(uploadWithKeys(w, "ctrl+shift+u"));
        QVERIFY(waitIdle(w));
        QCOMPARE(answerer->seen().last(), uploadQuestion(daemon, 1, "priv/"));
        QCOMPARE(treeOf(daemon.modulePath("priv") + "/album"), treeOf(local.filePath("album")));
        for (const QString& file : albumFiles)
            QCOMPARE(fileDigest(daemon.modulePath("priv") + '/' + file), fileDigest(local.filePath(file)));
        QTreeWidgetItem* album = clickRow(w, "album");
        QVERIFY(album && album->text(1) == "Dir");
        // Looked up again after the wait: a listing meanwhile would have replaced the row.
        QVERIFY(waitUntil([&] {
            album = rowNamed(w, "album");
            return album && rowNames(w, album) == QStringList({"2024", "2025", "cover.jpg"});
        }));
        QCOMPARE(listedBytes(w, "cover.jpg", album), QString("20000"));

        QTreeWidgetItem* photos = clickRow(w, "photos");
        QVERIFY(photos);
        answerUpload(local.filePath("picked"), {"first.jpg", "second name.bin"});
        QVERIFY(uploadWithKeys(w, "ctrl+u"));
        QVERIFY(waitIdle(w));
        QCOMPARE(answerer->seen().last(), uploadQuestion(daemon, 2, "priv/photos/"));
        QCOMPARE(fileDigest(daemon.modulePath("priv") + "/photos/first.jpg"), fileDigest(first));
        QCOMPARE(fileContents(daemon.modulePath("priv") + "/photos/second name.bin"), fileContents(second));
        // The folder shown is listed anew, with the sizes of what arrived.
        QVERIFY(waitUntil([&] {
            photos = rowNamed(w, "photos");
            return photos && listedBytes(w, "first.jpg", photos) == "150000"
                && listedBytes(w, "second name.bin", photos) == "3" && listedBytes(w, "old.jpg", photos) == "10";
        }));

        // A click below the rows leaves none current: the next upload goes into the root again.
        QTreeWidget* tree = formOf(w).treeWidget;
        QVERIFY(waitUntil([&] { return !ViewState::animating(tree); }));
        QVERIFY(xinput::click(tree->viewport(), QRect(5, tree->viewport()->height() - 15, 20, 10)));
        QVERIFY(waitUntil([&] { return tree->currentItem() == nullptr; }));
        answerUpload(local.filePath("picked"), {"first.jpg"});
        QVERIFY(uploadWithKeys(w, "ctrl+u"));
        QVERIFY(waitIdle(w));
        QCOMPARE(answerer->seen().last(), uploadQuestion(daemon, 1, "priv/"));
        QCOMPARE(fileDigest(daemon.modulePath("priv") + "/first.jpg"), fileDigest(first));

        const QStringList asked = transfersInLog(daemon);
        QCOMPARE(asked.filter(QRegularExpression("^to ")),
                 QStringList({"to priv/", "to priv/photos/", "to priv/photos/", "to priv/"}));
        QCOMPARE(daemon.logText().count(QRegularExpression("rsync to priv/\\S* from carol@")), 4);
        QCOMPARE(answerer->seen().size(), 8); // user, password, and a chooser and a question for each upload
        QVERIFY(noWindowLeftOpen());
    }

    void uploadAndDownloadsTakeTurns_data()
    {
        QTest::addColumn<QString>("module");
        QTest::newRow("into the module browsed") << "incoming";
        QTest::newRow("into a members-only module browsed meanwhile") << "priv";
    }
    // While a download runs (held by the daemon until the test lets it go), an upload is
    // queued behind it and a download behind the upload: they run one at a time in that
    // order, each with the login it was queued with, and each arrives whole.
    void uploadAndDownloadsTakeTurns()
    {
        QFETCH(QString, module);
        RsyncDaemon daemon;
        const QString big = daemon.writeSizedFile("incoming", "big.bin", 400 * 1024);
        daemon.hold("incoming/big.bin");
        QVERIFY(startWritable(daemon));
        QTemporaryDir local;
        QTemporaryDir saveFolder;
        const QString sent = writeLocal(local, "up.bin", 120000);
        QVERIFY(openModule(daemon, "incoming", saveFolder.path()));
        MainWindow& w = *window;
        QVERIFY(clickRow(w, "big.bin"));
        QVERIFY(waitUntil([&] { return !transferIdle(w) && daemon.held("incoming/big.bin"); }, 30000));
        const bool elsewhere = module != "incoming";
        if (elsewhere) {
            answerer->enterText("carol");
            answerer->enterText("secret");
            QVERIFY(clickModule(w, module));
            QVERIFY(waitUntil([&] { return rowNamed(w, "photos") && !QApplication::overrideCursor(); }));
        }

        // Into the root: the file row selected is at the top, or nothing is selected.
        answerUpload(local.path(), {"up.bin"});
        QVERIFY(pressInWindow(w, "ctrl+u"));
        QVERIFY2(waitUntil([&] { return answerer->pending() == 0 && formOf(w).listDownload->model()->rowCount() == 2; }, 30000),
                 qPrintable(dialogsSeen()));
        QVERIFY(!transferIdle(w) && transferOf(w)->entry().path == "big.bin");
        QCOMPARE(answerer->seen().last(), uploadQuestion(daemon, 1, module + '/'));
        if (elsewhere)
            QVERIFY(clickModule(w, "incoming"));
        QVERIFY(clickRow(w, "small.txt"));
        // The row is queued on the click's release, which may come after the press selected it.
        QVERIFY2(waitUntil([&] { return formOf(w).listDownload->model()->rowCount() == 3; }), qPrintable(queueTexts(w).join(" | ")));
        QCOMPARE(queueTexts(w), QStringList({queueEntry("big.bin", "incoming", daemon.port()),
                                             uploadRow(daemon, sent, module + '/'),
                                             queueEntry("small.txt", "incoming", daemon.port())}));
        QVERIFY(!transferIdle(w) && transferOf(w)->entry().path == "big.bin");

        daemon.release("incoming/big.bin");
        QVERIFY(waitIdle(w, 90000));
        QCOMPARE(transfersInLog(daemon), QStringList({"on incoming/big.bin", "to " + module + '/', "on incoming/small.txt"}));
        QCOMPARE(fileDigest(saveFolder.filePath("big.bin")), fileDigest(big));
        QCOMPARE(fileDigest(daemon.modulePath(module) + "/up.bin"), fileDigest(sent));
        QCOMPARE(fileContents(saveFolder.filePath("small.txt")), QByteArray("small download\n"));
        QCOMPARE(daemon.logText().count(QRegularExpression("rsync to priv/ from carol@")), elsewhere ? 1 : 0);
        QCOMPARE(storedSetting("Queue/size"), QVariant("0"));
        QVERIFY(noWindowLeftOpen());
    }

    // A read-only module refuses the upload: nothing is written there, no retry is offered, as
    // none can mend it, and the entry stays queued as failed, in plain words. Its own question
    // still retries it, and the daemon refuses it again without a word to the person.
    void readOnlyModuleRefusesUpload()
    {
        RsyncDaemon daemon;
        QVERIFY(startWritable(daemon));
        QTemporaryDir local;
        const QString file = writeLocal(local, "note.txt", 500);
        const QStringList before = treeOf(daemon.modulePath("pub"));
        QVERIFY(browse(daemon, "pub"));
        MainWindow& w = *window;

        // Started from the tool bar's button this time.
        answerUpload(local.path(), {"note.txt"});
        QVERIFY(uploadBy(w, [&] { return xinput::click(formOf(w).toolBar->widgetForAction(formOf(w).actionUploadFiles)); }));
        // Left as it is: nothing runs it again, once the pause after a transfer is over, when the
        // next entry would start.
        QVERIFY(pauseBetweenTransfersOver(w));
        QVERIFY(transferIdle(w));
        QCOMPARE(answerer->seen().size(), 2);
        QCOMPARE(answerer->seen().at(1), uploadQuestion(daemon, 1, "pub/"));
        QVERIFY2(answerer->unexpected().isEmpty(), qPrintable(dialogsSeen()));
        const QString reason = "The module pub on 127.0.0.1 does not take uploads (read only).";
        QCOMPARE(transfersStarted(), 1);
        QCOMPARE(transfersInLog(daemon), QStringList{"to pub/"});
        QCOMPARE(treeOf(daemon.modulePath("pub")), before);
        QCOMPARE(queueTexts(w), QStringList{failedEntry(uploadRow(daemon, file, "pub/"))});
        QCOMPARE(queuedEntriesOf(w).size(), 1);
        QCOMPARE(queuedEntriesOf(w).first().state, EntryState::Failed);
        QCOMPARE(queuedEntriesOf(w).first().failure, reason);
        QCOMPARE(storedQueueStates(), QStringList{"upload failed " + file});

        // A click on it says what failed and retries it when told to.
        QListView* queue = formOf(w).listDownload;
        const auto clickEntry = [&] { return xinput::click(queue->viewport(), queue->visualRect(queue->model()->index(0, 0))); };
        answerer->clickButton(QMessageBox::Retry);
        QVERIFY(uploadBy(w, clickEntry));
        QVERIFY(waitUntil([&] { return transfersStarted() == 2; }));
        QVERIFY(waitSettled(w));
        QCOMPARE(answerer->seen().size(), 3);
        QCOMPARE(answerer->seen().last(),
                 messageBox("This upload failed:\n" + reason
                            + "\nRetry puts it back in the queue, Remove takes it out of the queue, Cancel leaves it "
                              "as it is."));
        QCOMPARE(transfersInLog(daemon), QStringList({"to pub/", "to pub/"}));
        QCOMPARE(queuedEntriesOf(w).first().failure, reason);
        QCOMPARE(storedQueueStates(), QStringList{"upload failed " + file});

        // Then taken out.
        answerer->clickButton(QMessageBox::Discard);
        QVERIFY(clickEntry());
        QVERIFY(waitUntil([&] { return answerer->pending() == 0 && queue->model()->rowCount() == 0; }));
        QCOMPARE(storedSetting("Queue/size"), QVariant("0"));
        QCOMPARE(treeOf(daemon.modulePath("pub")), before);
        QCOMPARE(transfersStarted(), 2);
        QVERIFY(noWindowLeftOpen());
    }

    // A local file deleted while its upload waits behind a download: the download arrives, the
    // upload fails in plain words, with no retry offered, and nothing reaches the module.
    void localFileGoneBeforeItsTurn()
    {
        RsyncDaemon daemon;
        daemon.hold("incoming/small.txt");
        QVERIFY(startWritable(daemon));
        QTemporaryDir local, saveFolder;
        const QString file = writeLocal(local, "note.txt", 500);
        QVERIFY(browse(daemon, "incoming"));
        MainWindow& w = *window;
        answerer->chooseFolder(saveFolder.path());
        QVERIFY(clickRow(w, "small.txt"));
        QVERIFY(waitUntil([&] { return daemon.held("incoming/small.txt"); }, 30000));
        answerUpload(local.path(), {"note.txt"});
        QVERIFY(pressInWindow(w, "ctrl+u"));
        QVERIFY(waitUntil([&] { return answerer->pending() == 0 && queueTexts(w).size() == 2; }));
        QVERIFY(QFile::remove(file));
        daemon.release("incoming/small.txt");
        QVERIFY(waitUntil([&] { return queueTexts(w).size() == 1; }, 60000));
        QVERIFY(waitSettled(w));
        QVERIFY(pauseBetweenTransfersOver(w));
        QCOMPARE(fileContents(saveFolder.filePath("small.txt")), QByteArray("small download\n"));
        QCOMPARE(queueTexts(w), QStringList{failedEntry(uploadRow(daemon, file, "incoming/"))});
        QCOMPARE(queuedEntriesOf(w).first().failure, "This computer no longer has " + file + '.');
        QVERIFY(!QFileInfo::exists(daemon.modulePath("incoming") + "/note.txt"));
        QCOMPARE(storedQueueStates(), QStringList{"upload failed " + file});
        QCOMPARE(answerer->seen().size(), 3); // the save folder, the chooser, the upload's question
        QVERIFY2(answerer->unexpected().isEmpty(), qPrintable(dialogsSeen()));
        QVERIFY(noWindowLeftOpen());
    }

    void uploadKeyWorksInEveryField_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed"); // into the field before the key
        QTest::newRow("server") << "khistorycombobox" << QString();
        QTest::newRow("port") << "portEdit" << QString();
        QTest::newRow("filter") << "ktreewidgetsearchline" << "txt";
    }
    // Ctrl+U uploads wherever the focus is: in the text fields too, whose own binding would
    // erase their line, and what they hold stays.
    void uploadKeyWorksInEveryField()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        RsyncDaemon daemon;
        QVERIFY(startWritable(daemon));
        QTemporaryDir local;
        const QString file = writeLocal(local, "note.txt", 500);
        QVERIFY(browse(daemon, "incoming"));
        MainWindow& w = *window;
        QWidget* named = w.findChild<QWidget*>(field);
        auto* combo = qobject_cast<QComboBox*>(named);
        QLineEdit* edit = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(named);
        QVERIFY(edit && xinput::click(edit));
        QVERIFY(waitUntil([&] { return edit->hasFocus(); }));
        QVERIFY(typed.isEmpty() || (xinput::key("End") && xinput::type(typed)));
        QVERIFY(waitUntil([&] { return edit->text().endsWith(typed); }));
        const QString before = edit->text();
        QVERIFY(!before.isEmpty());
        answerUpload(local.path(), {"note.txt"});
        QVERIFY(uploadBy(w, [] { return xinput::key("ctrl+u"); }));
        QVERIFY(waitIdle(w));
        QCOMPARE(edit->text(), before);
        QCOMPARE(answerer->seen().last(), uploadQuestion(daemon, 1, "incoming/"));
        QCOMPARE(fileDigest(daemon.modulePath("incoming") + "/note.txt"), fileDigest(file));
        QCOMPARE(transfersInLog(daemon), QStringList{"to incoming/"});
        QVERIFY2(answerer->unexpected().isEmpty(), qPrintable(dialogsSeen()));
        QVERIFY(noWindowLeftOpen());
    }

    void refusedOptionsLeftOut_data()
    {
        QTest::addColumn<QString>("refused");           // the module's "refuse options"
        QTest::addColumn<QStringList>("refusedInLog");  // what the daemon's log says it refused
        QTest::addColumn<QString>("toolTip");           // of an upload started after that
        QTest::newRow("drop box refusing delete and partial") << "delete partial" << QStringList() << QString();
        QTest::newRow("refusing the partial folder")
            << "delete partial-dir" << QStringList{"--partial-dir"}
            << "Transferred without --partial-dir: the server refuses it.";
    }
    // A module that refuses options Brevoli gives rsync on its own account takes uploads all the
    // same: a refused one is left out at once, with no question, for this upload and the next,
    // whose queue row says what it runs without. Nothing incomplete is left under a real name.
    void refusedOptionsLeftOut()
    {
        QFETCH(QString, refused);
        QFETCH(QStringList, refusedInLog);
        QFETCH(QString, toolTip);
        RsyncDaemon daemon;
        daemon.addModule("drop", "Drop box", {"read only = no", "refuse options = " + refused});
        daemon.writeFile("drop", "sub/keep.txt", "keep\n");
        // Nothing is held until the folder "sub" is listed: its listing is asked for by the same
        // request as an upload into it.
        daemon.hold("drop/none");
        QVERIFY(daemon.start());
        QTemporaryDir local;
        const QString first = writeLocal(local, "first.bin", 300000);
        const QString second = writeLocal(local, "second.bin", 200000);
        QVERIFY(browse(daemon, "drop"));
        MainWindow& w = *window;

        answerUpload(local.path(), {"first.bin"});
        QVERIFY2(uploadWithKeys(w, "ctrl+u"), qPrintable(dialogsSeen()));
        QVERIFY2(waitIdle(w), qPrintable(dialogsSeen()));
        QCOMPARE(answerer->seen().last(), uploadQuestion(daemon, 1, "drop/"));
        QCOMPARE(fileDigest(daemon.modulePath("drop") + "/first.bin"), fileDigest(first));

        // The next upload, into "sub", is held by the daemon while its row is read.
        QVERIFY(clickRow(w, "sub"));
        QVERIFY(waitUntil([&] { return rowNamed(w, "keep.txt", rowNamed(w, "sub")) && !QApplication::overrideCursor(); }));
        daemon.hold("drop/sub/");
        answerUpload(local.path(), {"second.bin"});
        QVERIFY(pressInWindow(w, "ctrl+u"));
        QVERIFY2(waitUntil([&] { return answerer->pending() == 0 && daemon.held("drop/sub/"); }, 30000),
                 qPrintable(dialogsSeen()));
        QCOMPARE(answerer->seen().last(), uploadQuestion(daemon, 1, "drop/sub/"));
        const QPersistentModelIndex running = formOf(w).listDownload->model()->index(0, 0);
        QCOMPARE(running.data().toString(), uploadRow(daemon, second, "drop/sub/"));
        QCOMPARE(running.data(Qt::ToolTipRole).toString(), toolTip);
        QVERIFY(!QFileInfo::exists(daemon.modulePath("drop") + "/sub/second.bin"));
        daemon.release("drop/sub/");
        QVERIFY2(waitIdle(w), qPrintable(dialogsSeen()));
        QCOMPARE(fileDigest(daemon.modulePath("drop") + "/sub/second.bin"), fileDigest(second));

        // Each refused option was refused once, and only the first upload ran again without it.
        const QString log = daemon.logText();
        QCOMPARE(log.count("The server is configured to refuse "), refusedInLog.size());
        for (const QString& option : refusedInLog)
            QCOMPARE(log.count("The server is configured to refuse " + option + '\n'), 1);
        QStringList uploads{"to drop/"};
        for (int i = 0; i < refusedInLog.size(); ++i)
            uploads << "to drop/";
        QCOMPARE(transfersInLog(daemon).filter(QRegularExpression("^to ")), uploads << "to drop/sub/");
        QCOMPARE(treeOf(daemon.modulePath("drop")),
                 QStringList({"first.bin", "sub", "sub/keep.txt", "sub/second.bin"}));
        QCOMPARE(storedSetting("Queue/size"), QVariant("0"));
        QCOMPARE(transfersStarted(), 2 + refusedInLog.size());
        QVERIFY(noWindowLeftOpen());
    }

    // In a members-only module the login is asked once, by the listing; the upload then goes
    // with it on the first try, and the login is kept for the next start, which asks nothing.
    void membersOnlyUploadGoesOnFirstTry()
    {
        RsyncDaemon daemon;
        QVERIFY(startWritable(daemon));
        QTemporaryDir local;
        const QString mine = writeLocal(local, "mine.bin", 64000);
        const QString later = writeLocal(local, "later.bin", 900);
        answerer->enterText("carol");
        answerer->enterText("secret");
        QVERIFY(browse(daemon, "priv"));
        MainWindow& w = *window;

        answerUpload(local.path(), {"mine.bin"});
        QVERIFY(uploadWithKeys(w, "ctrl+u"));
        QVERIFY(waitIdle(w));
        QCOMPARE(fileDigest(daemon.modulePath("priv") + "/mine.bin"), fileDigest(mine));
        QCOMPARE(answerer->seen().size(), 4); // user, password, chooser, question: no retry
        QCOMPARE(transfersStarted(), 1);
        QCOMPARE(daemon.logText().count(QRegularExpression("rsync to priv/ from carol@")), 1);
        QCOMPARE(daemon.logText().count("password mismatch"), 0);
        // Only the anonymous look of the listing before the login was refused.
        QCOMPARE(daemon.logText().count("auth failed"), 1);
        bool found = false;
        QCOMPARE(storedCarolPassword(&found), QString("secret"));
        QVERIFY(found);
        QCOMPARE(storedSetting("Passwords/127.0.0.1/priv/carol"), QVariant("true"));
        QVERIFY(exitFromToolbar(w));

        // The next start lists with the stored login; an upload from the tree's menu on a
        // folder goes into it, asking nothing more.
        QVERIFY(browse(daemon, "priv"));
        MainWindow& again = *window;
        QVERIFY(waitUntil([&] { return rowNamed(again, "photos") && !QApplication::overrideCursor(); }));
        answerUpload(local.path(), {"later.bin"});
        pickFromNextMenu("Upload files…");
        // The row is looked up just before the click: a listing meanwhile would have replaced it.
        QVERIFY2(uploadBy(again,
                          [&] {
                              QTreeWidgetItem* photos = rowNamed(again, "photos");
                              return photos
                                  && xinput::click(formOf(again).treeWidget->viewport(),
                                                   formOf(again).treeWidget->visualItemRect(photos), 3);
                          }),
                 qPrintable(dialogsSeen()));
        QVERIFY(waitIdle(again));
        QCOMPARE(answerer->seen().last(), uploadQuestion(daemon, 1, "priv/photos/"));
        QCOMPARE(fileDigest(daemon.modulePath("priv") + "/photos/later.bin"), fileDigest(later));
        QCOMPARE(answerer->seen().size(), 6);
        QCOMPARE(daemon.logText().count(QRegularExpression("rsync to priv/\\S* from carol@")), 2);
        QCOMPARE(daemon.logText().count("password mismatch"), 0);
        QVERIFY(noWindowLeftOpen());
    }
};

QTEST_MAIN(UploadJourneysTest)
#include "tst_uploadjourneys.moc"
