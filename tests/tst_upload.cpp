// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// Uploads into writable modules of a real rsync daemon: started by a drop of local files
// on the tree and by the actions with the file chooser, through the same queue as downloads.
#include "mainwindow.h"
#include "testsupport.h"
#include "tools.h"
#include "ui_mainwindow.h"
#include "windowdriver.h"

#include <QtTest>

#include <optional>

using namespace testsupport;
using namespace windowdriver;

namespace {

// A daemon with an open writable module "in" (holding "d/old.txt" and "top.txt"), the
// read-only "pub", and "drop", writable by carol alone; a window browsing "in".
struct WritableRemote {
    // The real rsync daemon behind every test; its port and module paths feed the stored settings,
    // the confirmation targets and the checks on arrived files.
    RsyncDaemon daemon;
    // Given as the save folder in the stored settings, so the restored download of top.txt is
    // looked for here.
    QTemporaryDir save;
    // Holds every local file that localFile writes, and is the folder the file chooser is pointed
    // at.
    QTemporaryDir local;
    // Answers queued here go in order to the window's dialogs; seen, pending and unexpected let a
    // test check which questions came and whether one found no answer.
    DialogAnswerer answerer;
    // Optional, so the window is made only after the daemon runs and the settings are stored, and
    // can be reset to end one run before the next.
    std::optional<Window> window;

    // Returns false if the daemon does not start, or if the chosen module shows no top-level rows.
    bool open(const QString& module = QStringLiteral("in"))
    {
        daemon.addModule(QStringLiteral("in"), QStringLiteral("Incoming"), {QStringLiteral("read only = no")});
        daemon.writeFile(QStringLiteral("in"), QStringLiteral("d/old.txt"), "old\n");
        daemon.writeFile(QStringLiteral("in"), QStringLiteral("top.txt"), "top\n");
        daemon.addModule(QStringLiteral("pub"), QStringLiteral("Public mirror"));
        daemon.writeFile(QStringLiteral("pub"), QStringLiteral("readme.txt"), "hello\n");
        daemon.addMembersModule(QStringLiteral("drop"), QStringLiteral("Members"), {{"carol", "secret"}});
        daemon.writeFile(QStringLiteral("drop"), QStringLiteral("x.txt"), "x\n");
        // The drop box can be written but not read or listed, so a test must add it by name, and
        // its listing is refused.
        daemon.addModule(QStringLiteral("dropbox"), QString(),
                         {QStringLiteral("read only = no"), QStringLiteral("write only = yes"), QStringLiteral("list = no")});
        if (!daemon.start())
            return false;
        // Only "in" and "pub" are stored as known modules; "box" and "dropbox" are reached by
        // setting the service or adding a name.
        storeSettings(daemonSettings(daemon.port(), save.path(), {QStringLiteral("in"), QStringLiteral("pub")}));
        // Emplaced only after storeSettings, so the new window finds the daemon's port and modules
        // already stored.
        window.emplace();
        // For "pub" this needs its readme.txt row; an empty tree counts as a failed open.
        return chooseModule(*window, module) && window->ui->treeWidget->topLevelItemCount() > 0;
    }
    QString localFile(const QString& name, const QByteArray& content)
    {
        const QString path = local.filePath(name);
        // An empty path tells a failed write; namesArriveExact checks for it before dropping.
        return writeLocalFile(path, content) ? path : QString();
    }
    QString arrived(const QString& pathInModule, const QString& module = QStringLiteral("in")) const
    {
        // The file's place on the daemon's disk, e.g. "d/a.txt" in "in" gives the module's folder
        // followed by "/d/a.txt".
        return daemon.modulePath(module) + '/' + pathInModule;
    }
    QString target(const QString& folder) const
    {
        return QStringLiteral("127.0.0.1:%1/in/%2").arg(daemon.port()).arg(folder);
    }
};

QPoint emptyPlace(MainWindow& w)
{
    // Five pixels from the left and three above the viewport's bottom: below the last row while
    // the few rows of these modules leave the viewport's lower part empty, so a drop there lands
    // on the root.
    return QPoint(5, w.ui->treeWidget->viewport()->height() - 3);
}

} // namespace

class UploadTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { nameApplication(); }
    // open() stores its own settings, so each test starts from none.
    void init() { clearSettings(); }
    // Each window leaves a quit request, which would otherwise reach the next test's first dialog.
    void cleanup() { clearQuitRequest(); }

    void dropQueuesFilesIntoFolderOrRoot_data()
    {
        QTest::addColumn<QString>("row"); // "" for the tree's empty area
        QTest::addColumn<QString>("folder");
        QTest::newRow("folder row") << "d" << "d";
        // A file row is not a folder, so the drop goes to the folder that holds it.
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
        // 70000 bytes inside a subfolder; the subfolder itself is dropped below, so the upload
        // holds one file and one folder.
        const QString two = remote.localFile("sub/two.bin", QByteArray(70000, 'z'));
        const QString sub = QFileInfo(two).path();
        // The only answer queued: none of these names is on the server yet, so just the
        // confirmation is asked.
        remote.answerer.clickButton(QMessageBox::Yes);
        // The target folder is open, so that its listing is seen to be made anew.
        if (!folder.isEmpty())
            QVERIFY(treeRow(w, folder + "/old.txt"));
        // Where the drop lands: the named row, or the blank area that stands for the module root.
        const QPoint place = row.isEmpty() ? emptyPlace(w) : rowPlace(w, treeRow(w, row));
        QVERIFY(dropFiles(w, {one, sub}, place));
        // Both the confirmation target and the arrived paths use this prefix: "d/" for the folder
        // cases, nothing for the root.
        const QString into = folder.isEmpty() ? QString() : folder + '/';
        // Waiting until the queued answer is used makes sure the upload was confirmed before
        // waitIdle is relied on.
        QVERIFY(waitUntil([&] { return remote.answerer.pending() == 0; }));
        QVERIFY(waitIdle(w));
        // Exactly one dialog, naming the two dropped items and the folder the drop resolved to.
        QCOMPARE(remote.answerer.seen(), QStringList{messageBox("Upload 2 items to " + remote.target(into) + '?')});
        QCOMPARE(fileContents(remote.arrived(into + "one.txt")), QByteArray("first\n"));
        // The dropped folder arrives under its own name, so its file lies at "sub/two.bin" beneath
        // the target.
        QCOMPARE(fileContents(remote.arrived(into + "sub/two.bin")), QByteArray(70000, 'z'));
        // The folder shown is listed anew: the new names are there.
        QVERIFY(waitUntil([&] {
            // Looked up on each poll, so a row rebuilt by the relisting is still found; a null
            // parent stands for the top-level rows.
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
        // The selected row, folder "d", is where the chosen files go.
        w.ui->treeWidget->setCurrentItem(treeRow(w, "d"));
        // Answers the file dialog with both names from the local folder.
        remote.answerer.chooseFiles(remote.local.path(), {"a.txt", "b.txt"});
        remote.answerer.clickButton(QMessageBox::Yes);
        w.ui->actionUploadFiles->trigger();
        QVERIFY(waitIdle(w));
        // The confirmation comes after the chooser, so it is the last dialog seen.
        QCOMPARE(remote.answerer.seen().last(), messageBox("Upload 2 items to " + remote.target("d/") + '?'));
        QCOMPARE(fileContents(remote.arrived("d/a.txt")), QByteArray("aaa\n"));
        QCOMPARE(fileContents(remote.arrived("d/b.txt")), QByteArray("bbb\n"));
        // Every dialog found an answer waiting.
        QVERIFY(remote.answerer.unexpected().isEmpty());
    }

    void listedNameReplacedOrLeftOut_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("content");
        // Yes replaces the server's top.txt with the local "new top\n"; No leaves its "top\n"
        // untouched.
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
        // The first answer goes to the replace question, the second to the upload confirmation
        // that follows it.
        remote.answerer.clickButton(QMessageBox::StandardButton(answer));
        remote.answerer.clickButton(QMessageBox::Yes);
        QVERIFY(dropFiles(w, {top, fresh}, emptyPlace(w)));
        QVERIFY(waitUntil([&] { return remote.answerer.pending() == 0; }));
        QVERIFY(waitIdle(w));
        // Only top.txt is listed: fresh.txt is not on the server, so it raises no question.
        QCOMPARE(remote.answerer.seen().first(),
                 messageBox("The folder already holds:\ntop.txt\nReplace them, or leave them out of the upload?"));
        QCOMPARE(fileContents(remote.arrived("top.txt")), content);
        // The new name is uploaded whatever the answer about top.txt.
        QCOMPARE(fileContents(remote.arrived("fresh.txt")), QByteArray("fresh\n"));
    }

    void readOnlyModuleQuotesDaemonAndEntryStaysFailed()
    {
        WritableRemote remote;
        // "pub" has no "read only = no", so the daemon refuses writes to it.
        QVERIFY(remote.open(QStringLiteral("pub")));
        Window& w = *remote.window;
        const QString file = remote.localFile("nope.txt", "nope\n");
        remote.answerer.clickButton(QMessageBox::Yes);
        // The second answer, No, goes to the question shown when the upload fails, which quotes
        // the daemon.
        remote.answerer.clickButton(QMessageBox::No);
        QVERIFY(dropFiles(w, {file}, emptyPlace(w)));
        // Thirty seconds allowed for the daemon's refusal to come back and be shown.
        QVERIFY(waitUntil([&] { return remote.answerer.pending() == 0; }, 30000));
        // Not retried, the entry stays in the queue as a failed one, and nothing runs.
        QVERIFY(waitUntil([&] {
            const QVector<QueueEntry> entries = w.queuedEntries();
            return !w.transfer.process && entries.size() == 1 && entries[0].state == EntryState::Failed;
        }));
        QVERIFY2(remote.answerer.seen().last().contains("The server said: module is read only"),
                 qPrintable(remote.answerer.seen().last()));
        // The refused file never appears in the module.
        QVERIFY(!QFile::exists(remote.daemon.modulePath("pub") + "/nope.txt"));
    }

    void membersModuleAsksLoginThenUploads()
    {
        WritableRemote remote;
        // Added before open(), since the daemon's modules are written before it starts.
        remote.daemon.addMembersModule(QStringLiteral("box"), QString(), {{"carol", "secret"}},
                                       {QStringLiteral("read only = no")});
        QVERIFY(remote.open());
        Window& w = *remote.window;
        // The module is chosen by name, without a listing: the upload meets the refusal first.
        w.connexion.service = QStringLiteral("box");
        // An empty tree means no listing was asked for, so nothing has met the login yet.
        w.ui->treeWidget->clear();
        const QString file = remote.localFile("mine.txt", "for carol\n");
        TraceCapture trace;
        // Answers in the order the upload asks: a Yes, the user name, the password and a further
        // Yes.
        remote.answerer.clickButton(QMessageBox::Yes);
        remote.answerer.enterText("carol");
        remote.answerer.enterText("secret");
        remote.answerer.clickButton(QMessageBox::Yes);
        QVERIFY(dropFiles(w, {file}, emptyPlace(w)));
        QVERIFY(waitUntil([&] { return remote.answerer.pending() == 0; }, 30000));
        QVERIFY(waitIdle(w));
        QCOMPARE(fileContents(remote.arrived("mine.txt", "box")), QByteArray("for carol\n"));
        // The traced command names the user with the host, in rsync's "user@host::module/" form.
        QVERIFY(trace.contains(" -- " + file + " [carol@127.0.0.1]::box/"));
        // The password may be given to rsync but must not show up in any traced line.
        for (const QString& line : trace.lines())
            QVERIFY2(!line.contains("secret"), qPrintable(line));
        QVERIFY2(remote.answerer.unexpected().isEmpty(), qPrintable(remote.answerer.unexpected().join(QStringLiteral(" | ")).replace('\n', ' ')));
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
        // Invokes the slot by name, as the hidden-service action would.
        QVERIFY(call(&w, "on_actionHiddenService_triggered"));
        QVERIFY(waitUntil([&] { return remote.answerer.pending() == 0; }));
        QVERIFY(moduleNames(w).contains("dropbox"));
        QCOMPARE(w.connexion.service, QStringLiteral("dropbox"));
        // The refused listing leaves the tree empty.
        QCOMPARE(w.ui->treeWidget->topLevelItemCount(), 0);
        // The last dialog explains the refusal as a drop box.
        QVERIFY2(remote.answerer.seen().last().contains("This module is a drop box"), qPrintable(remote.answerer.seen().last()));
        const QString file = remote.localFile("left.txt", "left here\n");
        remote.answerer.clickButton(QMessageBox::Yes);
        QVERIFY(dropFiles(w, {file}, emptyPlace(w)));
        QVERIFY(waitUntil([&] { return remote.answerer.pending() == 0; }));
        QVERIFY(waitIdle(w));
        QCOMPARE(fileContents(remote.arrived("left.txt", "dropbox")), QByteArray("left here\n"));
        QVERIFY2(remote.answerer.unexpected().isEmpty(), qPrintable(remote.answerer.unexpected().join(" | ").replace('\n', ' ')));
    }

    // A stopped upload keeps its partial file on the server; sent again, it arrives whole.
    void stoppedUploadResumesWhenSentAgain()
    {
        WritableRemote remote;
        QVERIFY(remote.open());
        Window& w = *remote.window;
        w.connexion.bandwidthLimit = 200; // KB/s: the upload lasts long enough to be stopped
        w.connexion.bandwidthLimitUnit = 0;
        QByteArray content;
        // 150000 numbers of up to ten digits, each with a blank, come to over a megabyte: at 200
        // KB/s the upload lasts several seconds.
        for (int i = 0; i < 150000; ++i)
            content += QByteArray::number(i * 7919) + ' ';
        const QString file = remote.localFile("big.bin", content);
        // Taken from a row inside "d", so "d" is open and its children are listed.
        QTreeWidgetItem* folder = treeRow(w, "d/old.txt")->parent();
        remote.answerer.clickButton(QMessageBox::Yes);
        QVERIFY(dropFiles(w, {file}, rowPlace(w, folder)));
        const QString partial = remote.arrived("d/big.bin");
        // rsync writes into a hidden temporary file while it sends.
        QVERIFY(waitUntil([&] {
            // rsync's hidden temporary name starts with ".big.bin."; over 100000 bytes there means
            // a good part has gone before the stop.
            const QStringList temporary = QDir(remote.arrived("d")).entryList({".big.bin.*"}, QDir::Files | QDir::Hidden);
            return !temporary.isEmpty() && QFileInfo(remote.arrived("d/" + temporary.first())).size() > 100000;
        }, 30000));
        // Answers the question that clicking the running queue row raises, stopping the upload.
        remote.answerer.clickButton(QMessageBox::Yes);
        QVERIFY(clickQueueRow(w, 0));
        QVERIFY(waitIdle(w));
        // The stopped upload leaves a partial file under the final name, bigger than nothing and
        // smaller than the whole.
        QVERIFY(QFileInfo(partial).size() > 0);
        QVERIFY(QFileInfo(partial).size() < content.size());

        // No limit, so the second send runs at full speed.
        w.connexion.bandwidthLimit = 0;
        // The folder's listing shows the partial file: it is replaced, from where it stopped.
        remote.answerer.clickButton(QMessageBox::Yes);
        remote.answerer.clickButton(QMessageBox::Yes);
        // The replace question comes from the listing, so the drop waits until big.bin is shown in
        // "d".
        QVERIFY(waitUntil([&] { return rowNames(w, treeRow(w, "d/old.txt")->parent()).contains("big.bin"); }));
        QVERIFY(dropFiles(w, {file}, rowPlace(w, treeRow(w, "d"))));
        QVERIFY(waitUntil([&] { return remote.answerer.pending() == 0; }));
        QVERIFY(waitIdle(w));
        // The partial file is replaced and now holds the full content.
        QCOMPARE(fileContents(partial), content);
        QVERIFY2(remote.answerer.unexpected().isEmpty(), qPrintable(remote.answerer.unexpected().join(" | ").replace('\n', ' ')));
    }

    // Restored at the next start from the stored values, uploads and downloads go in
    // their order; an upload first asks for no save folder.
    void restoredQueueWithUploadsCompletes()
    {
        WritableRemote remote;
        QVERIFY(remote.open());
        const QString file = remote.localFile("restored.bin", QByteArray(200000, 'r'));
        // Written by hand as the stored queue would hold it.
        QueueEntry upload;
        upload.direction = TransferDirection::Upload;
        upload.localSource = file;
        upload.path = QStringLiteral("d");
        upload.server = localhost();
        upload.port = remote.daemon.port();
        upload.service = QStringLiteral("in");
        upload.ipversion = 4;
        // The download shares the server, port, module and IP version, and only changes direction
        // and path.
        QueueEntry download = upload;
        download.direction = TransferDirection::Download;
        // A download has no local source; it goes to the save folder.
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
        // Constructing the window asks about the stored queue and runs it.
        Window w;
        // The one queued answer is already used by the time the constructor returns.
        QCOMPARE(remote.answerer.pending(), 0);
        QVERIFY(waitIdle(w));
        QCOMPARE(fileContents(remote.arrived("d/restored.bin")), QByteArray(200000, 'r'));
        // The download lands in the stored save folder with no question about where.
        QCOMPARE(fileContents(remote.save.filePath("top.txt")), QByteArray("top\n"));
        const QStringList lines = trace.lines();
        // Index of the first traced line holding the text, or -1 if none does.
        const auto at = [&](const QString& text) {
            for (int i = 0; i < lines.size(); ++i)
                if (lines[i].contains(text))
                    return i;
            return -1;
        };
        QVERIFY(at(" -- " + file + " [127.0.0.1]::in/d/") >= 0);
        // The upload's command comes before the download's, the order they were stored in.
        QVERIFY(at(" -- " + file + " [127.0.0.1]::in/d/") < at("[127.0.0.1]::in/top.txt "));
        QVERIFY2(remote.answerer.unexpected().isEmpty(), qPrintable(remote.answerer.unexpected().join(" | ").replace('\n', ' ')));
    }

    void namesArriveExact_data()
    {
        QTest::addColumn<QString>("name");
        // Each name is one that a shell, rsync's option parsing or its pattern matching could
        // change or split.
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
        // Checked, since a name such as the one with a newline must still be writable locally.
        QVERIFY(!file.isEmpty());
        remote.answerer.clickButton(QMessageBox::Yes);
        QVERIFY(dropFiles(w, {file}, rowPlace(w, treeRow(w, "d"))));
        QVERIFY(waitUntil([&] { return remote.answerer.pending() == 0; }));
        QVERIFY(waitIdle(w));
        QStringList names{name, "old.txt"};
        names.sort();
        // Sorted on both sides so the listing order does not matter; an exact match also shows
        // that no temporary or split file was left in "d".
        QStringList arrived = QDir(remote.arrived("d")).entryList(QDir::Files | QDir::NoDotAndDotDot);
        arrived.sort();
        QCOMPARE(arrived, names);
        QCOMPARE(fileContents(remote.arrived("d/" + name)), QByteArray("exact\n"));
    }
};

QTEST_MAIN(UploadTest)
#include "tst_upload.moc"
