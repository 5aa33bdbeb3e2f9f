// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// Uploads into writable modules of a real rsync daemon: started by a drop of local files
// on the tree and by the actions with the file chooser, through the same queue as downloads.
#include "mainwindow.h"
#include "queueentry.h"
#include "queuestorage.h"
#include "testsupport.h"
#include "ui_mainwindow.h"
#include "windowdriver.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QThread>
#include <QtTest>

#include <memory>
#include <optional>

#include <unistd.h>

using namespace testsupport;
using namespace windowdriver;

namespace {

// A daemon with an open writable module "in" (holding "d/old.txt" and "top.txt"), the
// read-only "pub", and "drop", writable by carol alone; a window browsing "in".
struct WritableRemote {
    RsyncDaemon daemon;
    QTemporaryDir save;
    QTemporaryDir local;
    DialogAnswerer answerer;
    std::optional<Window> window;

    bool open(const QString& module = QStringLiteral("in"))
    {
        daemon.addModule(QStringLiteral("in"), QStringLiteral("Incoming"), {QStringLiteral("read only = no")});
        daemon.writeFile(QStringLiteral("in"), QStringLiteral("d/old.txt"), "old\n");
        daemon.writeFile(QStringLiteral("in"), QStringLiteral("top.txt"), "top\n");
        daemon.addModule(QStringLiteral("pub"), QStringLiteral("Public mirror"));
        daemon.writeFile(QStringLiteral("pub"), QStringLiteral("readme.txt"), "hello\n");
        daemon.addMembersModule(QStringLiteral("drop"), QStringLiteral("Members"), {{"carol", "secret"}});
        daemon.writeFile(QStringLiteral("drop"), QStringLiteral("x.txt"), "x\n");
        daemon.addModule(QStringLiteral("dropbox"), QString(),
                         {QStringLiteral("read only = no"), QStringLiteral("write only = yes"), QStringLiteral("list = no")});
        if (!daemon.start())
            return false;
        storeSettings(daemonSettings(daemon.port(), save.path(), {QStringLiteral("in"), QStringLiteral("pub")}));
        window.emplace();
        return chooseModule(*window, module) && formOf(*window).treeWidget->topLevelItemCount() > 0;
    }
    QString localFile(const QString& name, const QByteArray& content)
    {
        const QString path = local.filePath(name);
        return writeLocalFile(path, content) ? path : QString();
    }
    QString arrived(const QString& pathInModule, const QString& module = QStringLiteral("in")) const
    {
        return daemon.modulePath(module) + '/' + pathInModule;
    }
    QString target(const QString& folder) const
    {
        return QStringLiteral("127.0.0.1:%1/in/%2").arg(daemon.port()).arg(folder);
    }
};

QPoint emptyPlace(MainWindow& w)
{
    return QPoint(5, formOf(w).treeWidget->viewport()->height() - 3);
}

// A file large enough for an upload at 200 KB/s to run a few seconds.
QByteArray slowContent()
{
    QByteArray content;
    for (int i = 0; i < 150000; ++i)
        content += QByteArray::number(i * 7919) + ' ';
    return content;
}

// A client connection that the daemon counts against the module's "max connections": it
// has entered the module and waits there. Null when the daemon never let it in.
std::unique_ptr<QTcpSocket> holdModule(quint16 port, const QString& module)
{
    for (int attempt = 0; attempt < 50; ++attempt) {
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(QHostAddress::LocalHost, port);
        if (!socket->waitForConnected(2000) || !socket->waitForReadyRead(2000))
            return nullptr;
        socket->readLine();
        socket->write("@RSYNCD: 31.0\n" + module.toUtf8() + '\n');
        // The message of the day comes first; the daemon's answer is its line starting with '@'.
        QByteArray answer;
        while (!answer.startsWith('@') && (socket->canReadLine() || socket->waitForReadyRead(2000)))
            answer = socket->readLine();
        if (answer.startsWith("@RSYNCD: OK"))
            return socket;
        // The listing's connection may still hold the one place for a moment.
        QTest::qWait(100);
    }
    return nullptr;
}

// A command that runs the daemon with a folder of its own as a 64 KiB file system: mounted
// without privileges in a user and mount namespace, where the daemon then runs as an
// ordinary user (as root there, it would set its groups, which such a namespace forbids).
// Empty where the system allows no such namespace.
QStringList smallDiskLauncher(const QString& folder)
{
    const QStringList launcher{QStringLiteral("unshare"), QStringLiteral("-rm"), QStringLiteral("sh"), QStringLiteral("-c"),
                               QStringLiteral("mount -t tmpfs -o size=64k tmpfs \"$0\" && "
                                              "exec unshare --user --map-user=1 --map-group=1 \"$@\""),
                               folder};
    QProcess probe;
    probe.start(launcher.first(), launcher.mid(1) << QStringLiteral("true"));
    const bool works = probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0;
    return works ? launcher : QStringList();
}

// Runs the event loop until a call posted now has run: whatever the window posted before it
// (the listing that follows a transfer's end) has started by then.
bool laterCallRan(QObject* context)
{
    const auto ran = std::make_shared<bool>(false);
    QTimer::singleShot(0, context, [ran] { *ran = true; });
    return waitUntil([ran] { return *ran; });
}

// Runs the event loop until the pause before the next transfer, if one had begun, is over
// and what it started has begun: a timer started later, a little longer, runs out after it.
bool pauseOver(MainWindow& w)
{
    const auto over = std::make_shared<bool>(false);
    const int pauseMs = runnerOf(w)->pauseBetweenTransfersMs();
    QTimer::singleShot(pauseMs + pauseMs / 10 + 50, [over] { *over = true; });
    return waitUntil([over] { return *over; }) && laterCallRan(&w);
}

// Waits, without the event loop, until the daemon serves no connection: a receiver cut off
// has kept or dropped the part it got, before the window can hear of the end and list it.
bool connectionsEnded(const RsyncDaemon& daemon)
{
    QElapsedTimer waited;
    waited.start();
    while (daemon.connections() > 0) {
        if (waited.elapsed() > 30000)
            return false;
        QThread::msleep(10);
    }
    return true;
}

// The size of the daemon's hidden temporary file of an upload under way, -1 while there is none.
qint64 temporarySize(const QString& folder, const QString& name)
{
    const QStringList found = QDir(folder).entryList({'.' + name + ".*"}, QDir::Files | QDir::Hidden);
    return found.isEmpty() ? -1 : QFileInfo(folder + '/' + found.first()).size();
}

// How many times the tree listed a module's root, read from the trace.
int rootListings(const TraceCapture& trace, const QString& module)
{
    int count = 0;
    for (const QString& line : trace.lines())
        count += line.contains("--contimeout=") && line.endsWith("]::" + module + '/') ? 1 : 0;
    return count;
}

} // namespace

class UploadTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { nameApplication(); }
    void init() { clearSettings(); }
    void cleanup() { clearQuitRequest(); }

    void dropQueuesFilesIntoFolderOrRoot_data()
    {
        QTest::addColumn<QString>("row"); // "" for the tree's empty area
        QTest::addColumn<QString>("folder");
        QTest::newRow("folder row") << "d" << "d";
        QTest::newRow("file row: its folder") << "d/old.txt" << "d";
        QTest::newRow("empty area: the root") << "" << "";
    }
    void dropQueuesFilesIntoFolderOrRoot()
    {
        QFETCH(QString, row);
        QFETCH(QString, folder);
        WritableRemote remote;
        QVERIFY(remote.open());
        Window& w = *remote.window;
        const QString one = remote.localFile("one.txt", "first\n");
        const QString two = remote.localFile("sub/two.bin", QByteArray(70000, 'z'));
        const QString sub = QFileInfo(two).path();
        remote.answerer.clickButton(QMessageBox::Yes);
        // The target folder is open, so that its listing is seen to be made anew.
        if (!folder.isEmpty())
            QVERIFY(treeRow(w, folder + "/old.txt"));
        const QPoint place = row.isEmpty() ? emptyPlace(w) : rowPlace(w, treeRow(w, row));
        QVERIFY(dropFiles(w, {one, sub}, place));
        const QString into = folder.isEmpty() ? QString() : folder + '/';
        QVERIFY(waitUntil([&] { return remote.answerer.pending() == 0; }));
        QVERIFY(waitIdle(w));
        QCOMPARE(remote.answerer.seen(), QStringList{messageBox("Upload 2 items to " + remote.target(into) + '?')});
        QCOMPARE(fileContents(remote.arrived(into + "one.txt")), QByteArray("first\n"));
        QCOMPARE(fileContents(remote.arrived(into + "sub/two.bin")), QByteArray(70000, 'z'));
        // The folder shown is listed anew: the new names are there.
        QVERIFY(waitUntil([&] {
            QTreeWidgetItem* parent = folder.isEmpty() ? nullptr : treeRow(w, folder);
            return (folder.isEmpty() || parent) && rowNames(w, parent).contains("one.txt");
        }));
    }

    void filesActionSendsChosenFilesIntoSelectedFolder()
    {
        WritableRemote remote;
        QVERIFY(remote.open());
        Window& w = *remote.window;
        remote.localFile("a.txt", "aaa\n");
        remote.localFile("b.txt", "bbb\n");
        formOf(w).treeWidget->setCurrentItem(treeRow(w, "d"));
        remote.answerer.chooseFiles(remote.local.path(), {"a.txt", "b.txt"});
        remote.answerer.clickButton(QMessageBox::Yes);
        formOf(w).actionUploadFiles->trigger();
        QVERIFY(waitIdle(w));
        QCOMPARE(remote.answerer.seen().last(), messageBox("Upload 2 items to " + remote.target("d/") + '?'));
        QCOMPARE(fileContents(remote.arrived("d/a.txt")), QByteArray("aaa\n"));
        QCOMPARE(fileContents(remote.arrived("d/b.txt")), QByteArray("bbb\n"));
        QVERIFY(remote.answerer.unexpected().isEmpty());
    }

    void listedNameReplacedOrLeftOut_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("replace") << int(QMessageBox::Yes) << QByteArray("new top\n");
        QTest::newRow("leave out") << int(QMessageBox::No) << QByteArray("top\n");
    }
    void listedNameReplacedOrLeftOut()
    {
        QFETCH(int, answer);
        QFETCH(QByteArray, content);
        WritableRemote remote;
        QVERIFY(remote.open());
        Window& w = *remote.window;
        const QString top = remote.localFile("top.txt", "new top\n");
        const QString fresh = remote.localFile("fresh.txt", "fresh\n");
        remote.answerer.clickButton(QMessageBox::StandardButton(answer));
        remote.answerer.clickButton(QMessageBox::Yes);
        QVERIFY(dropFiles(w, {top, fresh}, emptyPlace(w)));
        QVERIFY(waitUntil([&] { return remote.answerer.pending() == 0; }));
        QVERIFY(waitIdle(w));
        QCOMPARE(remote.answerer.seen().first(),
                 messageBox("The folder already holds:\ntop.txt\nReplace them, or leave them out of the upload?"));
        QCOMPARE(fileContents(remote.arrived("top.txt")), content);
        QCOMPARE(fileContents(remote.arrived("fresh.txt")), QByteArray("fresh\n"));
    }

    void readOnlyModuleSaysSoAndEntryStaysFailed()
    {
        WritableRemote remote;
        QVERIFY(remote.open(QStringLiteral("pub")));
        Window& w = *remote.window;
        const QString file = remote.localFile("nope.txt", "nope\n");
        remote.answerer.clickButton(QMessageBox::Yes);
        QVERIFY(dropFiles(w, {file}, emptyPlace(w)));
        QVERIFY(waitUntil([&] { return remote.answerer.pending() == 0; }, 30000));
        // No retry is offered, the entry stays in the queue as a failed one, and nothing runs.
        QVERIFY(waitUntil([&] {
            const QVector<QueueEntry> entries = queuedEntriesOf(w);
            return transferIdle(w) && entries.size() == 1 && entries[0].state == EntryState::Failed;
        }));
        QCOMPARE(queuedEntriesOf(w).first().failure,
                 QStringLiteral("The module pub on 127.0.0.1 does not take uploads (read only)."));
        QCOMPARE(remote.answerer.seen().size(), 1);
        QVERIFY(remote.answerer.unexpected().isEmpty());
        QVERIFY(!QFile::exists(remote.daemon.modulePath("pub") + "/nope.txt"));
        remote.answerer.clickButton(QMessageBox::Cancel);
        QVERIFY(clickQueueRow(w, 0));
        QVERIFY2(remote.answerer.seen().last().contains("This upload failed:\n"), qPrintable(remote.answerer.seen().last()));
        QCOMPARE(queuedEntriesOf(w).size(), 1);
    }

    void membersModuleAsksLoginThenUploads()
    {
        WritableRemote remote;
        remote.daemon.addMembersModule(QStringLiteral("box"), QString(), {{"carol", "secret"}},
                                       {QStringLiteral("read only = no")});
        QVERIFY(remote.open());
        Window& w = *remote.window;
        // The module is shown without a listing, by a row of its own: the upload meets the
        // refusal first.
        changeBrowsed(w, [&](Place& place) { place.module = QStringLiteral("box"); });
        remoteTreeOf(w)->clear();
        remoteTreeOf(w)->addTreeItem("shown.txt", "1 B ", "1", "text", "2024/01/01", false, QString(), nullptr);
        const QString file = remote.localFile("mine.txt", "for carol\n");
        TraceCapture trace;
        remote.answerer.clickButton(QMessageBox::Yes);
        remote.answerer.enterText("carol");
        remote.answerer.enterText("secret");
        remote.answerer.clickButton(QMessageBox::Yes);
        QVERIFY(dropFiles(w, {file}, emptyPlace(w)));
        QVERIFY(waitUntil([&] { return remote.answerer.pending() == 0; }, 30000));
        QVERIFY(waitIdle(w));
        QCOMPARE(fileContents(remote.arrived("mine.txt", "box")), QByteArray("for carol\n"));
        QVERIFY(trace.contains(" -- " + file + " [carol@127.0.0.1]::box/"));
        for (const QString& line : trace.lines())
            QVERIFY2(!line.contains("secret"), qPrintable(line));
        QVERIFY2(remote.answerer.unexpected().isEmpty(), qPrintable(remote.answerer.unexpected().join(QStringLiteral(" | ")).replace('\n', ' ')));
    }

    // The question is answered after the window turned to another daemon of the same host with a
    // module of the same name: nothing is queued for either.
    void uploadGivenUpWhenAnotherDaemonIsBrowsed()
    {
        WritableRemote remote;
        QVERIFY(remote.open());
        Window& w = *remote.window;
        const QString file = remote.localFile("elsewhere.txt", "elsewhere\n");
        const uint port = remote.daemon.port();
        remote.answerer.queue([&](QWidget* dialog) {
            // As another port typed does: the tree empties.
            changeBrowsed(w, [&](Place& place) { place.port = port + 1; });
            remoteTreeOf(w)->clear();
            qobject_cast<QMessageBox*>(dialog)->button(QMessageBox::Yes)->click();
        });
        QVERIFY(dropFiles(w, {file}, emptyPlace(w)));
        // The answer is given inside the question's own event loop, which has ended, and the
        // upload's fate decided, before this wait sees the answer taken.
        QVERIFY(waitUntil([&] { return remote.answerer.pending() == 0; }));
        QVERIFY(!openModalDialog());
        QVERIFY(queuedEntriesOf(w).isEmpty());
        QVERIFY(transferIdle(w));
        QVERIFY(!QFile::exists(remote.arrived("elsewhere.txt")));
        QVERIFY2(remote.answerer.unexpected().isEmpty(), qPrintable(remote.answerer.unexpected().join(" | ")));
    }

    // A write-only drop box is added by name, its refused listing explained, and uploaded into.
    void writeOnlyDropBoxTakesUploads()
    {
        WritableRemote remote;
        QVERIFY(remote.open());
        Window& w = *remote.window;
        // Added, it is chosen and its listing refused.
        remote.answerer.enterText("dropbox");
        remote.answerer.clickButton(QMessageBox::Ok);
        QVERIFY(call(&w, "on_actionHiddenService_triggered"));
        QVERIFY(waitUntil([&] { return remote.answerer.pending() == 0; }));
        QVERIFY(moduleNames(w).contains("dropbox"));
        QCOMPARE(browsedOf(w).place.module, QStringLiteral("dropbox"));
        QCOMPARE(formOf(w).treeWidget->topLevelItemCount(), 0);
        QVERIFY2(remote.answerer.seen().last().contains("This module is a drop box"), qPrintable(remote.answerer.seen().last()));
        const QString file = remote.localFile("left.txt", "left here\n");
        remote.answerer.clickButton(QMessageBox::Yes);
        QVERIFY(dropFiles(w, {file}, emptyPlace(w)));
        QVERIFY(waitUntil([&] { return remote.answerer.pending() == 0; }));
        QVERIFY(waitIdle(w));
        QCOMPARE(fileContents(remote.arrived("left.txt", "dropbox")), QByteArray("left here\n"));
        QVERIFY2(remote.answerer.unexpected().isEmpty(), qPrintable(remote.answerer.unexpected().join(" | ").replace('\n', ' ')));
    }

    // A stopped upload keeps its partial file on the server, apart from the real name; sent
    // again, it arrives whole, and the part is gone.
    void stoppedUploadResumesWhenSentAgain()
    {
        WritableRemote remote;
        QVERIFY(remote.open());
        Window& w = *remote.window;
        // KB/s: slow enough for the upload to be seen part way; the daemon is frozen there, so
        // that it is still under way when it is stopped, whatever the machine's pace.
        setBandwidth(w, 200, 0);
        const QByteArray content = slowContent();
        const QString file = remote.localFile("big.bin", content);
        QTreeWidgetItem* folder = treeRow(w, "d/old.txt")->parent();
        remote.answerer.clickButton(QMessageBox::Yes);
        QVERIFY(dropFiles(w, {file}, rowPlace(w, folder)));
        const QString partial = remote.arrived("d/.brevoli-partial/big.bin");
        // rsync writes into a hidden temporary file while it sends.
        QVERIFY(waitUntil([&] { return temporarySize(remote.arrived("d"), "big.bin") > 100000; }, 30000));
        remote.daemon.freeze();
        QVERIFY(temporarySize(remote.arrived("d"), "big.bin") < content.size());
        remote.answerer.clickButton(QMessageBox::Yes);
        QVERIFY(clickQueueRow(w, 0));
        // rsync has been asked to stop; the window hears of its end from the event loop. The
        // daemon's side goes on first and keeps what it got, so that the folder's listing after
        // the stop shows it.
        QVERIFY(!transferIdle(w));
        remote.daemon.thaw();
        QVERIFY(connectionsEnded(remote.daemon));
        QVERIFY(waitIdle(w));
        QVERIFY(QFileInfo(partial).size() > 100000);
        QVERIFY(QFileInfo(partial).size() < content.size());
        QVERIFY(!QFileInfo::exists(remote.arrived("d/big.bin")));

        setBandwidth(w, 0, browsedOf(w).bandwidthLimitUnit);
        // The folder's listing shows the partial folder, not the name: sent again, the file is
        // asked about no more, and goes on from where it stopped.
        remote.answerer.clickButton(QMessageBox::Yes);
        QVERIFY(waitUntil([&] {
            QTreeWidgetItem* d = rowNamed(w, "d");
            return d && d->isExpanded() && rowNames(w, d).contains(".brevoli-partial");
        }));
        QVERIFY(!rowNames(w, rowNamed(w, "d")).contains("big.bin"));
        QVERIFY(dropFiles(w, {file}, rowPlace(w, rowNamed(w, "d"))));
        QVERIFY(waitUntil([&] { return remote.answerer.pending() == 0; }));
        QVERIFY(waitIdle(w));
        QCOMPARE(fileContents(remote.arrived("d/big.bin")), content);
        QVERIFY(!QFileInfo::exists(remote.arrived("d/.brevoli-partial")));
        QVERIFY2(remote.answerer.unexpected().isEmpty(), qPrintable(remote.answerer.unexpected().join(" | ").replace('\n', ' ')));
    }

    // Restored at the next start from the stored values, uploads and downloads go in
    // their order; an upload first asks for no save folder.
    void restoredQueueWithUploadsCompletes()
    {
        WritableRemote remote;
        QVERIFY(remote.open());
        const QString file = remote.localFile("restored.bin", QByteArray(200000, 'r'));
        QueueEntry upload;
        upload.direction = TransferDirection::Upload;
        upload.localSource = file;
        upload.path = QStringLiteral("d");
        upload.server = localhost();
        upload.port = remote.daemon.port();
        upload.service = QStringLiteral("in");
        upload.ipversion = 4;
        QueueEntry download = upload;
        download.direction = TransferDirection::Download;
        download.localSource.clear();
        download.path = QStringLiteral("top.txt");
        // That run ends; its quit must not end the next run's first question.
        remote.window.reset();
        clearQuitRequest();
        {
            QSettings settings;
            writeQueue(settings, {upload, download});
        }
        remote.answerer.clickButton(QMessageBox::Yes); // the stored queue goes on
        TraceCapture trace;
        Window w;
        QCOMPARE(remote.answerer.pending(), 0);
        QVERIFY(waitIdle(w));
        QCOMPARE(fileContents(remote.arrived("d/restored.bin")), QByteArray(200000, 'r'));
        QCOMPARE(fileContents(remote.save.filePath("top.txt")), QByteArray("top\n"));
        const QStringList lines = trace.lines();
        const auto at = [&](const QString& text) {
            for (int i = 0; i < lines.size(); ++i)
                if (lines[i].contains(text))
                    return i;
            return -1;
        };
        QVERIFY(at(" -- " + file + " [127.0.0.1]::in/d/") >= 0);
        QVERIFY(at(" -- " + file + " [127.0.0.1]::in/d/") < at("[127.0.0.1]::in/top.txt "));
        QVERIFY2(remote.answerer.unexpected().isEmpty(), qPrintable(remote.answerer.unexpected().join(" | ").replace('\n', ' ')));
    }

    // While an upload runs, the quit question and its row's stop question speak of uploading.
    void runningUploadQuestionsSpeakOfUploading_data()
    {
        QTest::addColumn<bool>("autosave");
        QTest::addColumn<QString>("quitQuestion");
        QTest::newRow("queue saved automatically")
            << true
            << "Quit Brevoli?\n\nYes: stop uploading and quit. The queue is kept and offered again at the next "
               "start.\nNo: go on uploading.";
        QTest::newRow("queue not saved automatically")
            << false
            << "Quit Brevoli?\n\nYes: stop uploading and quit, without saving the queue.\nSave: save the queue "
               "for the next start, stop uploading and quit.\nNo: go on uploading.";
    }
    void runningUploadQuestionsSpeakOfUploading()
    {
        QFETCH(bool, autosave);
        QFETCH(QString, quitQuestion);
        WritableRemote remote;
        QVERIFY(remote.open());
        Window& w = *remote.window;
        settingsOf(w).autosaveCheckbox->setChecked(autosave);
        // KB/s: slow enough for the upload to be seen part way; the daemon is frozen there, so
        // that it runs while the questions are asked, whatever the machine's pace.
        setBandwidth(w, 200, 0);
        const QString file = remote.localFile("slow.bin", slowContent());
        const QString behind = remote.localFile("behind.txt", "behind\n");
        remote.answerer.clickButton(QMessageBox::Yes);
        QVERIFY(dropFiles(w, {file, behind}, emptyPlace(w)));
        QVERIFY(waitUntil([&] {
            return !transferIdle(w) && transferOf(w)->progress().currentBytes > 0
                && temporarySize(remote.arrived(QString()), "slow.bin") > 0;
        }, 30000));
        remote.daemon.freeze();
        remote.answerer.clickButton(QMessageBox::Yes);
        QVERIFY(clickQueueRow(w, 1));
        QCOMPARE(remote.answerer.seen().last(), messageBox("Do you want to delete this item from the queue?"));
        QCOMPARE(formOf(w).listDownload->model()->rowCount(), 1);

        remote.answerer.clickButton(QMessageBox::No);
        formOf(w).actionExit->trigger();
        QCOMPARE(remote.answerer.seen().last(), messageBox(quitQuestion));
        QVERIFY(!transferIdle(w));

        remote.answerer.clickButton(QMessageBox::Yes);
        QVERIFY(clickQueueRow(w, 0));
        QCOMPARE(remote.answerer.seen().last(),
                 messageBox("Do you want to stop uploading and delete this item from the queue?"));
        // Stopped part way: the daemon keeps the part it got, and no more, apart from the name.
        remote.daemon.thaw();
        QVERIFY(connectionsEnded(remote.daemon));
        QVERIFY(waitIdle(w));
        const QString part = remote.arrived(".brevoli-partial/slow.bin");
        QVERIFY(QFileInfo(part).size() > 0);
        QVERIFY(QFileInfo(part).size() < slowContent().size());
        QVERIFY(!QFileInfo::exists(remote.arrived("slow.bin")));
        QVERIFY2(remote.answerer.unexpected().isEmpty(), qPrintable(remote.answerer.unexpected().join(" | ").replace('\n', ' ')));
    }

    // After an upload into the module's root, the root is listed anew when its listing
    // worked, even empty; a drop box's, which cannot be listed, is not tried again.
    void uploadIntoRootListsItAgainOnlyIfListable_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<bool>("listable");
        QTest::newRow("empty module: listed anew") << "empty" << true;
        QTest::newRow("drop box: not listed again") << "box" << false;
    }
    void uploadIntoRootListsItAgainOnlyIfListable()
    {
        QFETCH(QString, module);
        QFETCH(bool, listable);
        WritableRemote remote;
        remote.daemon.addModule(QStringLiteral("empty"), QStringLiteral("Empty"), {QStringLiteral("read only = no")});
        remote.daemon.addModule(QStringLiteral("box"), QStringLiteral("Drop box"),
                                {QStringLiteral("read only = no"), QStringLiteral("write only = yes")});
        QVERIFY(remote.open());
        Window& w = *remote.window;
        if (!listable)
            remote.answerer.clickButton(QMessageBox::Ok); // its listing's failure is explained
        QVERIFY(chooseModule(w, module));
        QVERIFY(waitUntil([&] { return remote.answerer.pending() == 0; }));
        QCOMPARE(formOf(w).treeWidget->topLevelItemCount(), 0);
        const QString file = remote.localFile("new.txt", "new\n");
        TraceCapture trace;
        remote.answerer.clickButton(QMessageBox::Yes);
        dropFiles(w, {file}, emptyPlace(w));
        QVERIFY(waitUntil([&] { return remote.answerer.pending() == 0; }));
        QVERIFY(waitIdle(w));
        QCOMPARE(fileContents(remote.arrived("new.txt", module)), QByteArray("new\n"));
        if (listable) {
            QVERIFY(waitUntil([&] { return rowNames(w).contains("new.txt"); }));
        } else {
            // A listing after the upload would have started before a call posted now.
            QVERIFY(laterCallRan(&w));
            QCOMPARE(formOf(w).treeWidget->topLevelItemCount(), 0);
        }
        QCOMPARE(rootListings(trace, module), listable ? 1 : 0);
        QVERIFY2(remote.answerer.unexpected().isEmpty(), qPrintable(remote.answerer.unexpected().join(" | ").replace('\n', ' ')));
    }

    // The daemon takes the upload's connection but refuses the upload: the box quotes its
    // words or rsync's, or, where no retry can mend it, the entry says why in plain words
    // without a box; the entry stays failed, and nothing arrives.
    void daemonRefusalEndsInBoxAndFailedEntry_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("said");
        QTest::addColumn<bool>("asked");
        QTest::newRow("max connections reached") << "one" << "The server said: max connections (1) reached" << true;
        QTest::newRow("folder the daemon may not write") << "locked" << "failed: Permission denied (13)" << true;
        QTest::newRow("disk full") << "full" << "The module full on 127.0.0.1 has no space left." << false;
    }
    void daemonRefusalEndsInBoxAndFailedEntry()
    {
        QFETCH(QString, module);
        QFETCH(QString, said);
        QFETCH(bool, asked);
        WritableRemote remote;
        remote.daemon.addModule(QStringLiteral("one"), QString(),
                                {QStringLiteral("read only = no"), QStringLiteral("max connections = 1")});
        // A daemon running as root writes anywhere: this module's transfers run as nobody.
        QStringList locked{QStringLiteral("read only = no")};
        if (getuid() == 0)
            locked << QStringLiteral("uid = nobody") << QStringLiteral("gid = nogroup");
        const QString lockedPath = remote.daemon.addModule(QStringLiteral("locked"), QString(), locked);
        remote.daemon.writeFile(QStringLiteral("locked"), QStringLiteral("there.txt"), "there\n");
        const QString fullPath = remote.daemon.addModule(QStringLiteral("full"), QString(), {QStringLiteral("read only = no")});
        if (module == "full") {
            const QStringList launcher = smallDiskLauncher(fullPath);
            if (launcher.isEmpty())
                QSKIP("No user namespace may mount a small file system here");
            remote.daemon.setLauncher(launcher);
            // In there it may change neither its user nor its groups: it keeps its own.
            remote.daemon.setGlobalOptions({QStringLiteral("uid = "), QStringLiteral("gid = ")});
        }
        QVERIFY(QFile::setPermissions(remote.daemon.root(), QFile::permissions(remote.daemon.root())
                                                                 | QFile::ExeOther | QFile::ReadOther));
        QVERIFY(QFile::setPermissions(lockedPath, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                                      | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
        QVERIFY(remote.open());
        Window& w = *remote.window;
        QVERIFY(chooseModule(w, module));
        QVERIFY(waitUntil([&] { return remote.answerer.pending() == 0; }));
        std::unique_ptr<QTcpSocket> holder;
        if (module == "one") {
            holder = holdModule(remote.daemon.port(), module);
            QVERIFY(holder);
        }
        // Larger than the small file system.
        const QString file = remote.localFile("refused.txt", QByteArray(200000, 'r'));
        remote.answerer.clickButton(QMessageBox::Yes);
        if (asked)
            remote.answerer.clickButton(QMessageBox::No); // not retried
        TraceCapture trace;
        dropFiles(w, {file}, emptyPlace(w));
        QVERIFY(waitUntil([&] { return remote.answerer.pending() == 0; }, 30000));
        QVERIFY(waitUntil([&] {
            const QVector<QueueEntry> entries = queuedEntriesOf(w);
            return transferIdle(w) && entries.size() == 1 && entries[0].state == EntryState::Failed;
        }));
        const QString box = remote.answerer.seen().last();
        QVERIFY2(!asked || (box.contains(said) && box.endsWith("\nDo you want to retry?\n")), qPrintable(box));
        QVERIFY2(asked || box.startsWith("Brevoli\nUpload 1 item"), qPrintable(box));
        QVERIFY2(queuedEntriesOf(w)[0].failure.contains(said), qPrintable(queuedEntriesOf(w)[0].failure));
        QVERIFY(!QFile::exists(remote.arrived("refused.txt", module)));
        // One box for one refusal: the module is not listed again after it, to be refused again.
        // Such a listing would have started once the pause after the transfer is over.
        const int boxes = remote.answerer.seen().size();
        QVERIFY(pauseOver(w));
        QCOMPARE(rootListings(trace, module), 0);
        QCOMPARE(remote.answerer.seen().size(), boxes);
        QVERIFY2(remote.answerer.unexpected().isEmpty(), qPrintable(remote.answerer.unexpected().join(" | ").replace('\n', ' ')));
    }

    void namesArriveExact_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("blanks") << " two  blanks .txt";
        QTest::newRow("leading dash") << "-rf --delete";
        QTest::newRow("non-ASCII") << "Ünïcødé ñame.txt";
        QTest::newRow("newline") << "line\nbreak.txt";
        QTest::newRow("pattern characters") << "a[b]*?.txt";
    }
    void namesArriveExact()
    {
        QFETCH(QString, name);
        WritableRemote remote;
        QVERIFY(remote.open());
        Window& w = *remote.window;
        const QString file = remote.localFile(name, "exact\n");
        QVERIFY(!file.isEmpty());
        remote.answerer.clickButton(QMessageBox::Yes);
        QVERIFY(dropFiles(w, {file}, rowPlace(w, treeRow(w, "d"))));
        QVERIFY(waitUntil([&] { return remote.answerer.pending() == 0; }));
        QVERIFY(waitIdle(w));
        QStringList names{name, "old.txt"};
        names.sort();
        QStringList arrived = QDir(remote.arrived("d")).entryList(QDir::Files | QDir::NoDotAndDotDot);
        arrived.sort();
        QCOMPARE(arrived, names);
        QCOMPARE(fileContents(remote.arrived("d/" + name)), QByteArray("exact\n"));
    }
};

QTEST_MAIN(UploadTest)
#include "tst_upload.moc"
