// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// Faults the program has to survive: a daemon that goes away in the middle of a transfer,
// the program itself killed in the middle of a queue, a server that accepts and never
// answers, refused connections and unknown modules, and a settings file that cannot be
// written or holds garbage.
#include "queuestorage.h"
#include "rsynccommand.h"
#include "testsupport.h"
#include "windowdriver.h"

#include <QHeaderView>
#include <QTcpServer>
#include <QThread>
#include <QtTest>

#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <iostream>

using namespace testsupport;
using namespace windowdriver;

namespace {

const char* queueAndWaitSwitch = "--queue-and-wait";

// The start question, as DialogAnswerer describes it (the text is empty, the rest informative).
QString interruptedQuestion()
{
    return messageBox(QString()) + QStringLiteral("Downloads were interrupted when Brevoli last ended.\n\nYes: resume "
                                                  "them now.\nNo: keep them for the next start, without downloading "
                                                  "now.\nDelete: clear the list of interrupted downloads.");
}

// The processes whose command line mentions a text (an orphaned rsync names its save folder).
QList<qint64> processesMentioning(const QString& text)
{
    QList<qint64> found;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        if (pid.toLongLong() <= 0 || pid.toLongLong() == QCoreApplication::applicationPid())
            continue;
        QFile cmdline(QStringLiteral("/proc/") + pid + QStringLiteral("/cmdline"));
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(text.toUtf8()))
            found << pid.toLongLong();
    }
    return found;
}

// The exit codes of the transfers, in order, read from their traces.
QList<int> transferExitCodes(const TraceCapture& trace)
{
    QList<int> codes;
    const QString marker = QStringLiteral("Download finished with status ");
    for (const QString& line : trace.lines())
        if (line.contains(marker))
            codes << line.section(marker, 1).toInt();
    return codes;
}

// A folder holding an `rsync` that records its arguments, one call a file, and ends at once.
class RecordingRsync
{
public:
    RecordingRsync()
        : m_path(firstOnPath(m_bin.path()))
    {
        fakeRsync(m_bin,
                  QStringLiteral("printf '%s\\n' \"$@\" > \"$(mktemp '%1/call.XXXXXX')\"").arg(m_calls.path()).toUtf8());
    }
    int calls() const { return QDir(m_calls.path()).entryList(QDir::Files).size(); }

private:
    QTemporaryDir m_bin;
    QTemporaryDir m_calls;
    PathOverride m_path;
};

// Makes a file unwritable even for root (immutable), as long as it lives.
class ReadOnlyFile
{
public:
    explicit ReadOnlyFile(const QString& path)
        : m_path(path)
    {
        if (geteuid() != 0) {
            // A rename into the folder would replace the file: the folder is locked too.
            m_held = QFile::setPermissions(path, QFileDevice::ReadOwner)
                && QFile::setPermissions(QFileInfo(path).path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            return;
        }
        m_held = setImmutable(true);
    }
    ~ReadOnlyFile()
    {
        if (geteuid() != 0) {
            QFile::setPermissions(QFileInfo(m_path).path(),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        } else if (m_held) {
            setImmutable(false);
        }
    }
    bool held() const { return m_held; }

private:
    bool setImmutable(bool on)
    {
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return done;
    }
    QString m_path;
    bool m_held = false;
};

// What a user sees of the stored preferences and layout, and of the restored queue.
QVariantMap observable(MainWindow& w)
{
    return {{QStringLiteral("toolbar style"), int(formOf(w).toolBar->toolButtonStyle())},
            {QStringLiteral("limit"), browsedOf(w).bandwidthLimit},
            {QStringLiteral("limit unit"), browsedOf(w).bandwidthLimitUnit},
            {QStringLiteral("geometry"), w.saveGeometry()},
            {QStringLiteral("window state"), w.saveState()},
            {QStringLiteral("columns"), formOf(w).treeWidget->header()->saveState()},
            {QStringLiteral("splitter"), formOf(w).splitter->saveState()},
            {QStringLiteral("splitter2"), formOf(w).splitter_2->saveState()},
            {QStringLiteral("history"), formOf(w).khistorycombobox->historyItems()},
            {QStringLiteral("server"), formOf(w).khistorycombobox->currentText()},
            {QStringLiteral("queue"), queueTexts(w)},
            {QStringLiteral("transfer"), !transferIdle(w)}};
}

// The first run of the crash test, in a process of its own: browse pub, click the given
// files with a slow limit, report, and go on transferring until killed.
int queueAndWait(const QStringList& files)
{
    nameApplication();
    DialogAnswerer answerer;
    Window w;
    setBandwidth(w, 1, 1);
    if (!chooseModule(w, QStringLiteral("pub")))
        return 2;
    for (const QString& file : files)
        if (!clickRow(w, treeRow(w, file)))
            return 3;
    std::cout << "queued" << std::endl;
    return QApplication::exec();
}

} // namespace

class FaultsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { nameApplication(); }
    void init() { clearSettings(); }
    void cleanup() { clearQuitRequest(); }

    // --- the daemon goes away ------------------------------------------------------

    void daemonGoneMidTransfer_data()
    {
        QTest::addColumn<bool>("killed"); // else stopped: its connections end on SIGTERM
        QTest::newRow("daemon stopped") << false;
        QTest::newRow("daemon killed") << true;
    }
    void daemonGoneMidTransfer()
    {
        QFETCH(bool, killed);
        RsyncDaemon daemon;
        daemon.addModule(QStringLiteral("pub"));
        const QString source = daemon.writeSizedFile(QStringLiteral("pub"), QStringLiteral("large.bin"), 200 << 20);
        QVERIFY(daemon.start());
        QTemporaryDir save;
        storeSettings(daemonSettings(daemon.port(), save.path(), {QStringLiteral("pub")}));
        DialogAnswerer answerer;
        Window w;
        QVERIFY(chooseModule(w, QStringLiteral("pub")));
        // 20 MB/s: slow enough for the file to be seen part way; the daemon is frozen there, so
        // that the file is surely cut, whatever the machine's pace.
        setBandwidth(w, 20, 1);
        TraceCapture trace;
        QVERIFY(clickRow(w, treeRow(w, QStringLiteral("large.bin"))));
        QVERIFY(waitUntil([&] { return bytesIn(save.path()) > (16 << 20); }, 30000));
        daemon.freeze();
        // rsync's receiver is a process of its own: it keeps the cut part, and may end after
        // the process the window runs.
        const QList<qint64> rsyncs = rsyncProcesses(w);

        // The daemon is back before the question is answered; the rest goes at full speed.
        bool restarted = false;
        qint64 kept = 0;
        answerer.queue([&](QWidget* dialog) {
            for (int i = 0; i < 1000 && std::any_of(rsyncs.begin(), rsyncs.end(), processRunning); ++i)
                QThread::msleep(10);
            kept = QFileInfo(save.filePath(QStringLiteral(".brevoli-partial/large.bin"))).size();
            restarted = daemon.restart();
            setBandwidth(w, 0, browsedOf(w).bandwidthLimitUnit);
            qobject_cast<QMessageBox*>(dialog)->button(QMessageBox::Yes)->click();
        });
        if (killed)
            for (qint64 pid : processesMentioning(daemon.root() + QStringLiteral("/rsyncd.conf")))
                ::kill(pid_t(pid), SIGKILL);
        else
            daemon.stop();
        QVERIFY(waitIdle(w, 90000));
        QVERIFY(restarted);

        const QList<int> codes = transferExitCodes(trace);
        QCOMPARE(codes.size(), 2);
        QVERIFY(codes.first() != 0);
        QVERIFY(!rsyncErrorString(codes.first()).isEmpty());
        // The server's side is blamed, then rsync's words (how many bytes came before the cut).
        QCOMPARE(answerer.seen().size(), 1);
        QVERIFY2(answerer.seen().first().startsWith(messageBox(serverEndedText()).chopped(1) + "\nrsync said: ")
                     && answerer.seen().first().endsWith("\nDo you want to retry?\n"),
                 qPrintable(answerer.seen().first()));
        QCOMPARE(codes.last(), 0);
        QCOMPARE(transferSources(trace), QStringList({"[127.0.0.1]::pub/large.bin", "[127.0.0.1]::pub/large.bin"}));
        QCOMPARE(treeOf(save.path()), QStringList{QStringLiteral("large.bin")});
        QCOMPARE(fileDigest(save.filePath(QStringLiteral("large.bin"))), fileDigest(source));
        // The cut part was kept, and the retry sent only the rest of it.
        QVERIFY(kept > (16 << 20));
        const QRegularExpression sent(QStringLiteral("sent (\\d+) bytes"));
        QRegularExpressionMatchIterator reports = sent.globalMatch(daemon.logText());
        qint64 lastSent = -1;
        while (reports.hasNext())
            lastSent = reports.next().captured(1).toLongLong();
        QVERIFY(lastSent > 0);
        QVERIFY(lastSent < (200 << 20) - kept / 2);
    }

    // With two entries queued and the daemon stopped mid-transfer, each failure is asked
    // about once and No keeps its entry, marked as failed, in the queue and its store; the
    // queue goes on past it. Retried once the daemon is back, the entry completes.
    void failedEntriesStayQueued()
    {
        RsyncDaemon daemon;
        daemon.addModule(QStringLiteral("pub"));
        const QString source = daemon.writeSizedFile(QStringLiteral("pub"), QStringLiteral("large.bin"), 200 << 20);
        daemon.writeFile(QStringLiteral("pub"), QStringLiteral("small.txt"), "small\n");
        QVERIFY(daemon.start());
        QTemporaryDir save;
        QVariantMap values = daemonSettings(daemon.port(), save.path(), {QStringLiteral("pub")});
        values.insert(QStringLiteral("Autosave"), int(Qt::Checked));
        storeSettings(values);
        DialogAnswerer answerer;
        Window w;
        QVERIFY(chooseModule(w, QStringLiteral("pub")));
        // Seen part way, the daemon is frozen there: the transfer is under way when it stops.
        setBandwidth(w, 20, 1);
        QVERIFY(clickRow(w, treeRow(w, QStringLiteral("large.bin"))));
        QVERIFY(clickRow(w, treeRow(w, QStringLiteral("small.txt"))));
        QVERIFY(waitUntil([&] { return bytesIn(save.path()) > (16 << 20); }, 30000));
        daemon.freeze();
        answerer.clickButton(QMessageBox::No);
        answerer.clickButton(QMessageBox::No);
        daemon.stop();
        const auto failed = [&](int row) { return queuedEntriesOf(w).value(row).state == EntryState::Failed; };
        QVERIFY(waitUntil([&] { return transferIdle(w) && failed(0) && failed(1); }, 60000));

        const QStringList rows{queueEntry("large.bin", "pub", daemon.port()), queueEntry("small.txt", "pub", daemon.port())};
        QCOMPARE(answerer.seen().size(), 2);
        QVERIFY2(answerer.seen().at(0).startsWith(messageBox(serverEndedText()).chopped(1) + "\nrsync said: "),
                 qPrintable(answerer.seen().at(0)));
        QVERIFY2(answerer.seen().at(1).startsWith(
                     messageBox(QString("Nothing listens on port %1 of 127.0.0.1.").arg(daemon.port())).chopped(1)),
                 qPrintable(answerer.seen().at(1)));
        QCOMPARE(queueTexts(w), (QStringList{failedEntry(rows[0]), failedEntry(rows[1])}));
        QVERIFY(formOf(w).listDownload->model()->index(0, 0).data(Qt::ToolTipRole).toString().startsWith(serverEndedText() + "\nrsync said: "));
        QCOMPARE(storedQueue(), rows);
        QSettings settings;
        QCOMPARE(settings.beginReadArray("Queue"), 2);
        for (int i = 0; i < 2; ++i) {
            settings.setArrayIndex(i);
            QCOMPARE(settings.value("state").toString(), QStringLiteral("failed"));
        }
        settings.endArray();

        // Back up, the first entry retried: it alone runs, the second stays failed.
        QVERIFY(daemon.restart());
        setBandwidth(w, 0, browsedOf(w).bandwidthLimitUnit);
        answerer.clickButton(QMessageBox::Retry);
        QVERIFY(clickQueueRow(w, 0));
        QVERIFY(waitUntil([&] { return formOf(w).listDownload->model()->rowCount() == 1 && transferIdle(w); }, 60000));
        QCOMPARE(fileDigest(save.filePath(QStringLiteral("large.bin"))), fileDigest(source));
        QCOMPARE(queueTexts(w), QStringList{failedEntry(rows[1])});
        QVERIFY(!QFileInfo::exists(save.filePath(QStringLiteral("small.txt"))));
        QVERIFY(answerer.seen().last().contains("\nRetry puts it back in the queue, Remove takes it out"));

        // The next run restores it as failed, and leaves it be.
        {
            answerer.clickButton(QMessageBox::Yes);
            Window again;
            QVERIFY(answerer.seen().last().contains("Transfers that had failed were in the queue"));
            QCOMPARE(queueTexts(again), QStringList{failedEntry(rows[1])});
            QVERIFY(transferIdle(again));
        }
        // A run's end asks the event loops to end; this test's window goes on.
        clearQuitRequest();

        // Remove takes the other one out, from the store too.
        answerer.clickButtonText(QStringLiteral("Remove"));
        QVERIFY(clickQueueRow(w, 0));
        QCOMPARE(formOf(w).listDownload->model()->rowCount(), 0);
        QCOMPARE(storedQueue(), QStringList());
        QVERIFY(answerer.unexpected().isEmpty());
    }

    // --- the program is killed -----------------------------------------------------

    // A process of the program's own code clicks four files and is killed (SIGKILL) while
    // the second runs; the next start offers what was left and completes it. Its rsync,
    // left alone, goes on or ends as it can; killed with it, it leaves a cut file.
    void killedMidQueueResumesAtNextStart_data()
    {
        QTest::addColumn<bool>("transferKilledToo");
        QTest::newRow("program killed") << false;
        QTest::newRow("program and its transfer killed") << true;
    }
    void killedMidQueueResumesAtNextStart()
    {
        QFETCH(bool, transferKilledToo);
        RsyncDaemon daemon;
        daemon.addModule(QStringLiteral("pub"));
        const QStringList files{"first.txt", "large.bin", "third.txt", "fourth.txt"};
        daemon.writeFile(QStringLiteral("pub"), files[0], "the first file\n");
        daemon.writeSizedFile(QStringLiteral("pub"), files[1], 4 << 20);
        daemon.writeFile(QStringLiteral("pub"), files[2], "the third file\n");
        daemon.writeFile(QStringLiteral("pub"), files[3], "the fourth file\n");
        QVERIFY(daemon.start());
        QTemporaryDir save;
        QVariantMap values = daemonSettings(daemon.port(), save.path(), {QStringLiteral("pub")});
        values.insert(QStringLiteral("Autosave"), int(Qt::Checked));
        storeSettings(values);
        const auto source = [&](const QString& name) { return daemon.modulePath("pub") + '/' + name; };

        QProcess first;
        first.setStandardErrorFile(QProcess::nullDevice());
        first.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(queueAndWaitSwitch), files.join(',')});
        QVERIFY(first.waitForStarted());
        // Killed once the first file is in, the queue of the three others stored, and
        // the large one on its way.
        QVERIFY(waitUntil(
            [&] {
                return fileContents(save.filePath(files[0])) == fileContents(source(files[0]))
                    && storedSetting(QStringLiteral("Queue/size")).toInt() == 3
                    && bytesIn(save.path()) > (512 << 10);
            },
            30000));
        // Frozen there, the large file is still on its way when the program is killed.
        daemon.freeze();
        QCOMPARE(first.readAllStandardOutput(), QByteArray("queued\n"));
        const QList<qint64> transfer = processesMentioning(save.path());
        QVERIFY(!transfer.isEmpty());
        first.kill();
        QVERIFY(first.waitForFinished());
        QCOMPARE(first.exitStatus(), QProcess::CrashExit);
        if (transferKilledToo)
            for (qint64 pid : transfer)
                ::kill(pid_t(pid), SIGKILL);
        daemon.thaw();
        const bool orphanEnded = waitUntil([&] { return processesMentioning(save.path()).isEmpty(); }, 20000);
        for (qint64 orphan : processesMentioning(save.path()))
            ::kill(pid_t(orphan), SIGKILL);
        QVERIFY(orphanEnded);

        TraceCapture trace;
        DialogAnswerer answerer;
        // The rows the start offers, read as they join the queue: the large file, whole already
        // when the orphan went on, may be fetched at once and gone before the window is built.
        QStringList offered;
        answerer.queue([&](QWidget* question) {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (auto* starting = qobject_cast<MainWindow*>(top)) {
                    QAbstractItemModel* queue = formOf(*starting).listDownload->model();
                    connect(queue, &QAbstractItemModel::rowsInserted, queue,
                            [&offered, queue](const QModelIndex&, int first, int last) {
                                for (int row = first; row <= last; ++row)
                                    offered << queue->index(row, 0).data().toString();
                            });
                }
            }
            qobject_cast<QMessageBox*>(question)->button(QMessageBox::Yes)->click();
        });
        Window w;
        QCOMPARE(offered, onPort({queueEntry(files[1]), queueEntry(files[2]), queueEntry(files[3])}, daemon.port()));
        QVERIFY(waitIdle(w));

        QCOMPARE(answerer.seen(), QStringList{interruptedQuestion()});
        for (const QString& file : files)
            QCOMPARE(fileDigest(save.filePath(file)), fileDigest(source(file)));
        // None twice, none missing: the large file was asked for once by each run.
        QCOMPARE(transferSources(trace), (QStringList{"[127.0.0.1]::pub/large.bin", "[127.0.0.1]::pub/third.txt",
                                                      "[127.0.0.1]::pub/fourth.txt"}));
        QCOMPARE(requestsInLog(daemon, "pub/first.txt"), 1);
        QCOMPARE(requestsInLog(daemon, "pub/large.bin"), 2);
        QCOMPARE(requestsInLog(daemon, "pub/third.txt"), 1);
        QCOMPARE(requestsInLog(daemon, "pub/fourth.txt"), 1);
        QCOMPARE(storedSetting(QStringLiteral("Queue/size")).toInt(), 0);
        QStringList expected = files;
        expected.sort();
        QCOMPARE(QDir(save.path()).entryList(QDir::Files, QDir::Name), expected);
    }

    // --- a server that never answers -----------------------------------------------

    // Each wait gives up in its bounded time and says so; the same window then works.
    void silentServer()
    {
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        RsyncDaemon daemon;
        QVERIFY(daemon.startStandard());
        QTemporaryDir save;
        storeSettings(daemonSettings(silent.serverPort(), save.path(), {QStringLiteral("pub")}));
        storeSettings({{QStringLiteral("Hidden/127.0.0.1/ghost"), true}});
        const QString timedOut = QStringLiteral("The server did not answer within 10 s.");
        DialogAnswerer answerer;
        for (int i = 0; i < 2; ++i)
            answerer.clickButton(QMessageBox::Ok);

        // Module list, then the presence test of the remembered hidden module.
        Window w;
        QCOMPARE(answerer.seen(), QStringList{rsyncErrorBox(timedOut)});
        QVERIFY(moduleNames(w).isEmpty());
        // Folder listing: silence, then the wait for the end; one failure, one box.
        changeBrowsed(w, [&](Place& place) { place.module = QStringLiteral("pub"); });
        remoteTreeOf(w)->listModule();
        QCOMPARE(answerer.seen().size(), 2);
        QCOMPARE(answerer.seen().at(1), messageBox("The server does not answer."));
        QCOMPARE(formOf(w).treeWidget->topLevelItemCount(), 0);
        QVERIFY(!remoteTreeOf(w)->listingAgain());
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(answerer.unexpected().isEmpty());

        // The real daemon, through the connect button.
        formOf(w).portEdit->setText(QString::number(daemon.port()));
        QTest::mouseClick(formOf(w).connectButton, Qt::LeftButton);
        QCOMPARE(moduleNames(w), (QStringList{"pub", "priv", "ghost"}));
        QVERIFY(chooseModule(w, QStringLiteral("pub")));
        QVERIFY(clickRow(w, treeRow(w, QStringLiteral("readme.txt"))));
        QVERIFY(waitIdle(w));
        QCOMPARE(fileContents(save.filePath("readme.txt")), fileContents(daemon.modulePath("pub") + "/readme.txt"));
        QCOMPARE(answerer.seen().size(), 2);
    }

    // --- refused connections and unknown modules -----------------------------------

    void refusedOrUnknown_data()
    {
        QTest::addColumn<bool>("transfer");
        QTest::addColumn<bool>("refused"); // else the module is unknown
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("words"); // what rsync or the daemon said
        const QString refusedWords =
            "rsync said: [Receiver] failed to connect to 127.0.0.1 (127.0.0.1): Connection refused (111)";
        const QString unknownWords = "The server said: Unknown module 'nosuch'";
        QTest::newRow("folder listing, refused connection") << false << true << 10 << refusedWords;
        QTest::newRow("folder listing, unknown module") << false << false << 5 << unknownWords;
        QTest::newRow("transfer, refused connection") << true << true << 10 << refusedWords;
        QTest::newRow("transfer, unknown module") << true << false << 5 << unknownWords;
    }
    void refusedOrUnknown()
    {
        QFETCH(bool, transfer);
        QFETCH(bool, refused);
        QFETCH(int, code);
        QFETCH(QString, words);
        RsyncDaemon daemon;
        QVERIFY(daemon.startStandard());
        const quint16 port = refused ? closedPort() : daemon.port();
        const QString module = refused ? QStringLiteral("pub") : QStringLiteral("nosuch");
        QTemporaryDir save;
        storeSettings({{QStringLiteral("Folder/127.0.0.1/") + module, save.path()}});
        DialogAnswerer answerer;
        Window w;
        setBrowsedModule(w, localhost(), port, module);
        // What happened in the user's words, then rsync's or the daemon's.
        const QString cause =
            refused ? QStringLiteral("Nothing listens on port %1 of 127.0.0.1.").arg(port) : rsyncErrorString(code);
        QStringList expected;
        if (transfer) {
            // An unknown module is no refused login: no question about the user. Nor is it
            // mended by a retry: none is offered.
            if (refused) {
                answerer.clickButton(QMessageBox::No);
                expected << retryQuestion(cause + '\n' + words);
            }
            remoteTreeOf(w)->addTreeItem(QStringLiteral("readme.txt"), QStringLiteral("15 B "),
                                         QStringLiteral("15"), QStringLiteral("text"), QStringLiteral("2024/01/01"),
                                         false, QString(), nullptr);
            QVERIFY(clickRow(w, formOf(w).treeWidget->topLevelItem(0)));
            QVERIFY(waitSettled(w));
            QCOMPARE(queueTexts(w), QStringList{failedEntry(queueEntry("readme.txt", module, port))});
            if (!refused)
                QCOMPARE(queuedEntriesOf(w).first().failure, QStringLiteral("The server 127.0.0.1 has no module nosuch."));
        } else {
            answerer.clickButton(QMessageBox::Ok);
            expected << rsyncErrorBox(cause + '\n' + words);
            remoteTreeOf(w)->listModule();
            QCOMPARE(formOf(w).treeWidget->topLevelItemCount(), 0);
        }
        QCOMPARE(answerer.seen(), expected);
        QVERIFY(answerer.unexpected().isEmpty());
        QVERIFY(treeOf(save.path()).isEmpty());
    }

    // --- the settings file ---------------------------------------------------------

    // Each garbage value gives the window the value it has when the key is absent.
    void garbageSettingsFallBack_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::newRow("toolbar style as text") << QByteArray("[toolbar]\nstate=text\n");
        QTest::newRow("toolbar style out of range") << QByteArray("[toolbar]\nstate=99\n");
        QTest::newRow("limit unit out of range") << QByteArray("[General]\nbandwidthlimitunit=99\n");
        QTest::newRow("negative limit unit") << QByteArray("[General]\nbandwidthlimitunit=-1\n");
        QTest::newRow("limit as text") << QByteArray("[General]\nbandwidthlimit=fast\n");
        QTest::newRow("limit beyond an int") << QByteArray("[General]\nbandwidthlimit=4294967295\n");
        QTest::newRow("negative limit") << QByteArray("[General]\nbandwidthlimit=-5\n");
        QTest::newRow("binary junk in the layout")
            << QByteArray("[window]\ngeometry=@ByteArray(\x01\xd9\xd0\xcb\\0\\x3junk\xff\xfe)\n"
                          "state=@ByteArray(\xff\xff\xff\\0)\n[splitter]\nstate=@ByteArray(x)\n"
                          "[splitter2]\nstate=garbage\n[treeWidget]\nstate=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x3junk)\n");
        QTest::newRow("queue count as text")
            << QByteArray("[Downloads]\nrows=abc\n0=readme.txt => 127.0.0.1/pub\n");
        QTest::newRow("lines of no shape") << QByteArray("[General\n=\nno value here\n\x01\x02\x03\n[window]\ngeometry\n");
        QByteArray junk;
        for (int i = 0; i < 4096; ++i)
            junk += char((i * 131 + 7) % 256);
        QTest::newRow("binary file") << junk;
    }
    void garbageSettingsFallBack()
    {
        QFETCH(QByteArray, ini);
        QVariantMap absent;
        {
            DialogAnswerer answerer;
            Window w;
            absent = observable(w);
        }
        clearQuitRequest();
        const QString file = QSettings().fileName();
        QFile stored(file);
        QVERIFY(stored.open(QIODevice::WriteOnly | QIODevice::Truncate));
        stored.write(ini);
        stored.close();
        QSettings().sync();

        DialogAnswerer answerer;
        Window w;
        const QVariantMap garbage = observable(w);
        for (auto it = absent.constBegin(); it != absent.constEnd(); ++it)
            QVERIFY2(garbage.value(it.key()) == it.value(), qPrintable(it.key()));
        QVERIFY(answerer.seen().isEmpty());
        // The preferences still open and show the same.
        QVERIFY(call(&w, "on_action_Settings_triggered"));
        QCOMPARE(settingsOf(w).spinBox->value(), 0);
        QCOMPARE(settingsOf(w).UnitCombobox->currentIndex(), 0);
        settingsOf(w).dialog->hide();
    }

    // Entries that cannot be read are left out; every one that can is restored, in order.
    void readableQueueEntriesRestored_data()
    {
        QTest::addColumn<QVariant>("rows");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("restored");
        const QString readme = queueEntry("readme.txt");
        const QString second = queueEntry("second.txt");
        QTest::newRow("truncated entry between two") << QVariant(3) << QStringList{readme, "a/b/c.t", second}
                                                     << QStringList{readme, second};
        QTest::newRow("truncated first entry") << QVariant(2) << QStringList{"readme.txt => 127.0.0", second}
                                               << QStringList{second};
        QTest::newRow("count beyond the entries") << QVariant(5) << QStringList{readme, second}
                                                  << QStringList{readme, second};
        QTest::newRow("empty entry") << QVariant(2) << QStringList{QString(), second} << QStringList{second};
        QTest::newRow("count as text") << QVariant("two") << QStringList{readme, second} << QStringList{};
        // Nothing to restore: no question.
        QTest::newRow("negative count") << QVariant(-3) << QStringList{readme, second} << QStringList{};
        QTest::newRow("no entry readable") << QVariant(2) << QStringList{"a/b.c", QString()} << QStringList{};
    }
    void readableQueueEntriesRestored()
    {
        QFETCH(QVariant, rows);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, restored);
        QTemporaryDir save;
        storeSettings({{QStringLiteral("Folder/127.0.0.1/pub"), save.path()}});
        storeQueue(stored, rows);
        RecordingRsync rsync;
        DialogAnswerer answerer;
        if (!restored.isEmpty())
            answerer.clickButton(QMessageBox::Yes);
        TraceCapture trace;
        Window w;
        QCOMPARE(queueTexts(w), restored);
        QVERIFY(waitIdle(w));
        QStringList sources;
        for (const QString& entry : restored) {
            QueueEntry parsed;
            QVERIFY(parseQueueEntry(entry, &parsed));
            sources << daemonAddress(parsed.server, parsed.service + '/' + parsed.path);
        }
        QCOMPARE(transferSources(trace), sources);
        QCOMPARE(rsync.calls(), restored.size());
        QCOMPARE(answerer.seen(), restored.isEmpty() ? QStringList() : QStringList{interruptedQuestion()});
    }

    // The start's question names what the stored queue holds and what Yes will do with it.
    void startQuestionSaysWhatIsStored_data()
    {
        QTest::addColumn<QString>("entries"); // d: download, u: upload, capitals: failed
        QTest::addColumn<bool>("paused");
        QTest::addColumn<QString>("question");
        QTest::newRow("downloads") << "dD" << false << interruptedQuestion();
        QTest::newRow("uploads") << "uD" << false
                                 << messageBox(QString()) + "Uploads were interrupted when Brevoli last ended.\n\n"
                                        "Yes: resume them now.\nNo: keep them for the next start, without uploading "
                                        "now.\nDelete: clear the list of interrupted uploads.";
        QTest::newRow("both") << "du" << false
                              << messageBox(QString()) + "Transfers were interrupted when Brevoli last ended.\n\n"
                                     "Yes: resume them now.\nNo: keep them for the next start, without transferring "
                                     "now.\nDelete: clear the list of interrupted transfers.";
        const QString paused = messageBox(QString()) + "The queue was paused when Brevoli last ended.\n\n"
                                   "Yes: put it back, still paused, until you choose Resume the queue.\n"
                                   "No: keep it for the next start.\nDelete: clear the queue.";
        QTest::newRow("paused") << "du" << true << paused;
        QTest::newRow("failed only") << "DU" << true
                                     << messageBox(QString()) + "Transfers that had failed were in the queue when "
                                            "Brevoli last ended.\n\nYes: put them back in the queue, where each can be "
                                            "retried.\nNo: keep them for the next start.\nDelete: clear them.";
    }
    void startQuestionSaysWhatIsStored()
    {
        QFETCH(QString, entries);
        QFETCH(bool, paused);
        QFETCH(QString, question);
        QVector<QueueEntry> stored;
        Place place;
        place.server = localhost();
        place.module = QStringLiteral("pub");
        for (const QChar kind : entries) {
            QueueEntry entry = kind.toLower() == 'u' ? uploadEntry(place, QStringLiteral("/tmp/x")) : downloadEntry(place.at("a.txt"));
            if (kind.isUpper()) {
                entry.state = EntryState::Failed;
                entry.failure = QStringLiteral("gone");
            }
            stored << entry;
        }
        {
            QSettings settings;
            writeQueue(settings, stored);
            writeQueuePaused(settings, paused);
        }
        DialogAnswerer answerer;
        answerer.clickButton(QMessageBox::No);
        Window w;
        QCOMPARE(answerer.seen(), QStringList{question});
        QSettings settings;
        QCOMPARE(readQueue(settings).size(), stored.size());
    }

    // Nothing can be stored: the program still starts from what the file holds, works,
    // and leaves the file as it was, queue included.
    void unwritableSettingsFile()
    {
        QTemporaryDir save;
        const QStringList entries{queueEntry("readme.txt"), queueEntry("second.txt")};
        storeSettings({{QStringLiteral("Folder/127.0.0.1/pub"), save.path()},
                       {QStringLiteral("toolbar/state"), int(Qt::ToolButtonTextUnderIcon)},
                       {QStringLiteral("Autosave"), int(Qt::Checked)}});
        storeQueue(entries, entries.size());
        const QString file = QSettings().fileName();
        const QByteArray before = fileContents(file);
        ReadOnlyFile readOnly(file);
        if (!readOnly.held())
            QSKIP("The settings file cannot be made unwritable here");
        QFile probe(file);
        QVERIFY(!probe.open(QIODevice::WriteOnly | QIODevice::Append));

        RecordingRsync rsync;
        DialogAnswerer answerer;
        answerer.clickButton(QMessageBox::Yes);
        {
            Window w;
            QCOMPARE(formOf(w).toolBar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
            QCOMPARE(queueTexts(w), entries);
            QVERIFY(waitIdle(w));
            QCOMPARE(rsync.calls(), entries.size());
            w.saveSettings();
            runnerOf(w)->save();
            QSettings shared;
            shared.sync();
            QVERIFY(shared.status() != QSettings::NoError);
        }
        QCOMPARE(answerer.seen(), QStringList{interruptedQuestion()});
        QCOMPARE(fileContents(file), before);
        QCOMPARE(QDir(QFileInfo(file).path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QFileInfo(file).fileName()});
    }
};

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], queueAndWaitSwitch) == 0)
        return queueAndWait(QString::fromLocal8Bit(argv[2]).split(','));
    application.setAttribute(Qt::AA_Use96Dpi, true);
    FaultsTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_faults.moc"
