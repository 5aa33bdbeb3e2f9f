// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// Uploads at their edges, as a person meets them through the real window on an X server of
// the test's own: a large upload stopped and sent again, a queue with an upload left at quit
// and restored, names that a shell or rsync could misread, and files dropped on a folder row.
// The results are read from the daemon's folders and log, the stored settings and the tray.
#include "journey.h"
#include "listingitem.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

const QString incoming = QStringLiteral("incoming");

// A daemon with the writable module "incoming", holding "readme.txt" and "photos/old.jpg".
void addIncoming(RsyncDaemon& daemon)
{
    daemon.addModule(incoming, QStringLiteral("Incoming"), {QStringLiteral("read only = no")});
    daemon.writeFile(incoming, QStringLiteral("readme.txt"), "read me\n");
    daemon.writeFile(incoming, QStringLiteral("photos/old.jpg"), "old photo\n");
}

QString arrived(const RsyncDaemon& daemon, const QString& pathInModule)
{
    return daemon.modulePath(incoming) + '/' + pathInModule;
}

// Where the daemon keeps what arrived of a stopped upload into the module's root.
QString partOf(const RsyncDaemon& daemon, const QString& name)
{
    return arrived(daemon, ".brevoli-partial/" + name);
}

// The question that confirms an upload's target, as the answerer records it.
QString uploadQuestion(int items, const RsyncDaemon& daemon, const QString& folder)
{
    const QString target = QStringLiteral("127.0.0.1:%1/incoming/%2").arg(daemon.port()).arg(folder);
    return messageBox(items == 1 ? QStringLiteral("Upload 1 item to %1?").arg(target)
                                 : QStringLiteral("Upload %1 items to %2?").arg(items).arg(target));
}

// The bytes the daemon received for its last upload ("rsync to"), from its log; -1 when that
// upload did not end with its totals (a stopped one ends with an error).
qint64 receivedByLastUpload(const RsyncDaemon& daemon)
{
    static const QRegularExpression upload(QStringLiteral("\\[(\\d+)\\] rsync to "));
    const QString log = daemon.logText();
    QString pid;
    for (auto uploads = upload.globalMatch(log); uploads.hasNext();)
        pid = uploads.next().captured(1);
    const QRegularExpression totals(QStringLiteral("\\[") + pid + QStringLiteral("\\] sent \\d+ bytes\\s+received (\\d+) bytes"));
    const QRegularExpressionMatch end = totals.match(log);
    return pid.isEmpty() || !end.hasMatch() ? -1 : end.captured(1).toLongLong();
}

// Whether the daemon is done with what it received: no connection is left, and none of
// rsync's temporary files for that name (".name.XXXXXX") either. A connection's receiver can
// outlive it, and keeps a stopped file's part only when it renames its temporary file.
bool receiverDone(const RsyncDaemon& daemon, const QString& name)
{
    const QDir module(daemon.modulePath(incoming));
    return daemon.connections() == 0
        && module.entryList({'.' + name + QStringLiteral(".*")}, QDir::Files | QDir::Hidden).isEmpty();
}

// Every name under a folder, with the bytes of each file ("/" for a folder).
QMap<QString, QByteArray> contentsOf(const QString& folder)
{
    QMap<QString, QByteArray> contents;
    for (const QString& path : treeOf(folder)) {
        const QString full = folder + '/' + path;
        contents.insert(path, QFileInfo(full).isDir() ? QByteArray("/") : fileContents(full));
    }
    return contents;
}

} // namespace

class UploadEdgesTest : public Journey
{
    Q_OBJECT

    // "Upload files…" by its key, these files typed into the chooser, then the answers to the
    // questions that follow (a name the folder already holds, the target); true once all are given.
    bool uploadFilesByKey(const QStringList& paths, const QList<QMessageBox::StandardButton>& answers)
    {
        answerer->chooseFiles(paths);
        for (QMessageBox::StandardButton answer : answers)
            answerer->clickButton(answer);
        return pressInWindow("ctrl+u");
    }

    // Keys pressed in the window, given the focus again if a closed dialog took it; true once
    // the questions they open are answered.
    bool pressInWindow(const QString& keys)
    {
        if (!window->isActiveWindow() && !xinput::focus(window.get()))
            return false;
        const bool answered = xinput::key(keys) && waitUntil([&] { return answerer->pending() == 0; }, 30000);
        if (!answered)
            qWarning() << "seen:" << answerer->seen() << "unexpected:" << answerer->unexpected();
        return answered;
    }

    // A click on the queue's first row, answered Yes: the stop question of a running transfer.
    bool stopFirstEntry(MainWindow& w)
    {
        QListView* queue = formOf(w).listDownload;
        answerer->clickButton(QMessageBox::Yes);
        return queue->model()->rowCount() > 0 && xinput::click(queue->viewport(), queue->visualRect(queue->model()->index(0, 0)))
            && waitUntil([&] { return answerer->pending() == 0 && transferIdle(w); }, 30000);
    }

    // The daemon, frozen mid-upload, goes on once the window has asked its rsync to stop (the
    // caller's timer watches for it): rsync stopped while the daemon stands still waits for it
    // before it ends. Until then the upload stands still, however long the steps take.
    static void thawOnStop(QTimer& watch, const MainWindow& w, RsyncDaemon& daemon)
    {
        QObject::connect(&watch, &QTimer::timeout, &watch, [&watch, window = &w, frozen = &daemon] {
            if (transferOf(*window)->stopReason() != StopReason::None) {
                watch.stop();
                frozen->thaw();
            }
        });
        watch.start(20);
    }

    // The daemon started with its module "incoming", and a fresh window browsing it, its
    // transfers slowed to the limit given (none at 0).
    bool browseIncoming(RsyncDaemon& daemon, int limit = 0)
    {
        addIncoming(daemon);
        return daemon.start() && browseModule(daemon, incoming, limit);
    }

    // A window on "incoming" sending a large local file of that size, slowed so that it is
    // caught running; true once that part of it (in percent) is sent.
    bool largeUploadRunning(RsyncDaemon& daemon, const QString& large, int size, int percent)
    {
        if (!writeLocalFile(large, unrepeatedBytes(size)) || !browseIncoming(daemon, 60)
            || !uploadFilesByKey({large}, {QMessageBox::Yes}))
            return false;
        return waitUntil([&] { return !transferIdle(*window) && formOf(*window).progressBar->value() >= percent; }, 60000);
    }

private slots:
    void initTestCase() { QVERIFY(beginRun()); }
    void init() { beginJourney(); }
    void cleanup() { endJourney(); }

    // A large upload is stopped from its queue row: what arrived is kept apart, in a hidden
    // folder, and nothing is listed under its name. Sent again the same way, it arrives whole,
    // only what was missing goes the second time, and the part is gone. The tray says how
    // each ended.
    void stoppedUploadSentAgainSendsTheRest()
    {
        RsyncDaemon daemon;
        QTemporaryDir local;
        const int size = 1200 * 1024;
        const QString large = local.filePath("large.bin");
        QVERIFY(largeUploadRunning(daemon, large, size, 25));
        MainWindow& w = *window;
        daemon.freeze();
        QTimer watch;
        thawOnStop(watch, w, daemon);
        QCOMPARE(answerer->seen().last(), uploadQuestion(1, daemon, QString()));
        QVERIFY(stopFirstEntry(w));
        QVERIFY(answerer->seen().last().contains("stop"));
        QVERIFY(trayMessageShown("Upload stopped by user\n" + large));
        QVERIFY(waitUntil([&] { return formOf(w).listDownload->model()->rowCount() == 0; }));
        QVERIFY(waitUntil([&] { return receiverDone(daemon, "large.bin"); }, 30000));
        QVERIFY(!QFileInfo::exists(arrived(daemon, "large.bin")));
        const qint64 partial = QFileInfo(partOf(daemon, "large.bin")).size();
        QVERIFY2(partial > 0 && partial < size, qPrintable(QString::number(partial)));

        // The module's listing, made again once the upload ended, shows no such name: the
        // upload asks nothing about it, and goes on from the part.
        QVERIFY(waitUntil([&] { return rowNamed(w, ".brevoli-partial") != nullptr; }));
        QVERIFY(!rowNamed(w, "large.bin"));
        QVERIFY(limitBandwidth(w, 0));
        QVERIFY(uploadFilesByKey({large}, {QMessageBox::Yes}));
        QCOMPARE(answerer->seen().last(), uploadQuestion(1, daemon, QString()));
        QVERIFY(waitIdle(w, 60000));
        QCOMPARE(fileDigest(arrived(daemon, "large.bin")), fileDigest(large));
        QVERIFY(!QFileInfo::exists(arrived(daemon, ".brevoli-partial")));
        QCOMPARE(daemon.logText().count("rsync to incoming/ from"), 2);
        const qint64 received = receivedByLastUpload(daemon);
        QVERIFY2(received > 0 && received < size - partial / 2,
                 qPrintable(QString("%1 of %2, %3 kept").arg(received).arg(size).arg(partial)));
        QVERIFY(trayMessageShown("Upload finished\n" + large));
        QCOMPARE(storedSetting("Queue/size"), QVariant("0"));
        QVERIFY(noWindowLeftOpen());
    }

    // An upload running with a download behind it, left at quit with the answer that keeps
    // the queue: the next start offers it, and both arrive, the upload first.
    void queueWithUploadFirstRestoredAtNextStart()
    {
        RsyncDaemon daemon;
        QTemporaryDir local;
        QTemporaryDir saveFolder;
        const QString large = local.filePath("large.bin");
        const int size = 800 * 1024;
        QVERIFY(largeUploadRunning(daemon, large, size, 10));
        MainWindow& w = *window;
        daemon.freeze();
        QTimer watch;
        thawOnStop(watch, w, daemon);
        answerer->chooseFolder(saveFolder.path());
        QVERIFY(clickRow(w, "readme.txt"));
        QVERIFY(waitUntil([&] { return formOf(w).listDownload->model()->rowCount() == 2 && answerer->pending() == 0; }));
        // The next run goes at full speed.
        QVERIFY(limitBandwidth(w, 0));
        answerer->clickButton(QMessageBox::Yes);
        QVERIFY(exitFromToolbar(w));
        QVERIFY(answerer->seen().last().contains("Quit Brevoli?"));
        QCOMPARE(storedSetting("Queue/size"), QVariant("2"));
        QCOMPARE(storedSetting("Queue/1/direction"), QVariant("upload"));
        QCOMPARE(storedSetting("Queue/1/local"), QVariant(large));
        QCOMPARE(storedSetting("Queue/2/direction"), QVariant("download"));
        QCOMPARE(storedSetting("Queue/2/path"), QVariant("readme.txt"));
        QCOMPARE(daemon.logText().count("rsync on incoming/readme.txt from"), 0);
        // What was sent before the quit is kept on the server, for the next run to go on from.
        QVERIFY(!watch.isActive());
        QVERIFY(waitUntil([&] { return receiverDone(daemon, "large.bin"); }, 30000));
        QVERIFY(!QFileInfo::exists(arrived(daemon, "large.bin")));
        const qint64 partial = QFileInfo(partOf(daemon, "large.bin")).size();
        QVERIFY2(partial > 0 && partial < size, qPrintable(QString::number(partial)));

        answerer->clickButton(QMessageBox::Yes);
        MainWindow& again = start();
        QVERIFY(answerer->seen().last().contains("Transfers were interrupted when Brevoli last ended.\n\nYes: resume them now."));
        QVERIFY(waitIdle(again, 60000));
        QCOMPARE(fileDigest(arrived(daemon, "large.bin")), fileDigest(large));
        QVERIFY(!QFileInfo::exists(arrived(daemon, ".brevoli-partial")));
        QCOMPARE(fileContents(saveFolder.filePath("readme.txt")), QByteArray("read me\n"));
        const QString log = daemon.logText();
        QCOMPARE(log.count("rsync to incoming/ from"), 2);
        QVERIFY(log.lastIndexOf("rsync to incoming/ from") < log.indexOf("rsync on incoming/readme.txt from"));
        const qint64 received = receivedByLastUpload(daemon);
        QVERIFY2(received > 0 && received < size - partial / 2,
                 qPrintable(QString("%1 of %2, %3 kept").arg(received).arg(size).arg(partial)));
        QCOMPARE(storedSetting("Queue/size"), QVariant("0"));
        QVERIFY(noWindowLeftOpen());
    }

    // A folder of names with blanks, leading dashes, non-ASCII letters and newlines goes up
    // with "Upload a folder…", a file with a blank and a leading dash with "Upload files…":
    // the module holds the same names with the same bytes.
    void oddNamesArriveExact()
    {
        RsyncDaemon daemon;
        QTemporaryDir local;
        const QString odd = local.filePath("odd");
        const QStringList names{" two  blanks .txt", "-rf --delete", "Ünïcødé ñame.txt", "line\nbreak.txt",
                                "-sub dir/ñ in\nner -x.txt", "--/--"};
        for (const QString& name : names)
            QVERIFY(writeLocalFile(odd + '/' + name, name.toUtf8() + " content\n"));
        const QString single = local.filePath("single/-dash and blank.txt");
        QVERIFY(writeLocalFile(single, "single\n"));
        QVERIFY(browseIncoming(daemon));
        MainWindow& w = *window;

        answerer->chooseFolder(odd);
        answerer->clickButton(QMessageBox::Yes);
        QVERIFY(pressInWindow("ctrl+shift+u"));
        QCOMPARE(answerer->seen().last(), uploadQuestion(1, daemon, QString()));
        QVERIFY(waitIdle(w));
        QVERIFY(uploadFilesByKey({single}, {QMessageBox::Yes}));
        QCOMPARE(answerer->seen().last(), uploadQuestion(1, daemon, QString()));
        QVERIFY(waitIdle(w));

        QCOMPARE(contentsOf(arrived(daemon, "odd")), contentsOf(odd));
        QCOMPARE(fileContents(arrived(daemon, "-dash and blank.txt")), QByteArray("single\n"));
        // Nothing else came of the names: no option taken from them, no file beside them.
        QStringList top = contentsOf(daemon.modulePath(incoming)).keys();
        top = top.filter(QRegularExpression("^(?!odd/)"));
        QCOMPARE(top, QStringList({"-dash and blank.txt", "odd", "photos", "photos/old.jpg", "readme.txt"}));
        QVERIFY(waitUntil([&] { return rowNamed(w, "-dash and blank.txt") && rowNamed(w, "odd"); }));
        QVERIFY(noWindowLeftOpen());
    }

    // Files dropped on a folder row go into that folder, once the question is answered; the
    // folder's rows show them.
    void dropOnFolderRowUploadsIntoIt()
    {
        RsyncDaemon daemon;
        QTemporaryDir local;
        const QString first = local.filePath("new.jpg");
        const QString second = local.filePath("from camera/b c.png");
        QVERIFY(writeLocalFile(first, unrepeatedBytes(90 * 1024)));
        QVERIFY(writeLocalFile(second, "second picture\n"));
        QVERIFY(browseIncoming(daemon));
        MainWindow& w = *window;
        QVERIFY(clickRow(w, "photos"));
        // The row is looked up again after each wait: a listing meanwhile would replace it.
        QVERIFY(waitUntil([&] {
            QTreeWidgetItem* photos = rowNamed(w, "photos");
            return photos && rowNamed(w, "old.jpg", photos) != nullptr;
        }));

        answerer->clickButton(QMessageBox::Yes);
        QTreeWidgetItem* photos = rowNamed(w, "photos");
        QVERIFY(photos);
        QVERIFY(dropFiles(w, {first, second}, rowPlace(w, photos)));
        QVERIFY(waitUntil([&] { return answerer->pending() == 0; }));
        QCOMPARE(answerer->seen().last(), uploadQuestion(2, daemon, "photos/"));
        QVERIFY(waitIdle(w));
        QCOMPARE(fileDigest(arrived(daemon, "photos/new.jpg")), fileDigest(first));
        QCOMPARE(fileContents(arrived(daemon, "photos/b c.png")), QByteArray("second picture\n"));
        QCOMPARE(daemon.logText().count("rsync to incoming/photos/ from"), 2);
        QVERIFY(waitUntil([&] {
            QTreeWidgetItem* folder = rowNamed(w, "photos");
            return folder && rowNames(w, folder) == QStringList({"b c.png", "new.jpg", "old.jpg"});
        }));
        QTreeWidgetItem* shown = rowNamed(w, "new.jpg", rowNamed(w, "photos"));
        QVERIFY(shown);
        QCOMPARE(shown->text(ListingItem::FullSize), QString::number(90 * 1024));
        QVERIFY(trayMessageShown("Upload finished\n" + second));
        QVERIFY(noWindowLeftOpen());
    }
};

QTEST_MAIN(UploadEdgesTest)
#include "tst_uploadedges.moc"

using namespace windowdriver;
