// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// The transfer object against a real rsync daemon and stand-ins for rsync: what arrives,
// what it reports as it goes, how it stops, and what its end tells.

#include "complaint.h"
#include "coresupport.h"
#include "queueentry.h"
#include "transfer.h"
#include "transferend.h"

#include <QtTest>

#include <optional>

using namespace testsupport;

namespace {

// What a transfer told: its progress signals and its ends.
struct Told {
    explicit Told(Transfer& transfer)
    {
        QObject::connect(&transfer, &Transfer::progressed, &scope, [this] { ++progressed; });
        QObject::connect(&transfer, &Transfer::ended, &scope, [this](const TransferFacts& facts) { ends << facts; });
    }
    bool waitEnded(int timeoutMs = 30000) const
    {
        return waitUntil([this] { return !ends.isEmpty(); }, timeoutMs);
    }

    QObject scope;
    int progressed = 0;
    QList<TransferFacts> ends;
};

// The first line of the trace that contains the text, -1 when none does.
int traceLine(const TraceCapture& trace, const QString& text, int from = 0)
{
    const QStringList lines = trace.lines();
    for (int i = from; i < lines.size(); ++i)
        if (lines[i].contains(text))
            return i;
    return -1;
}

} // namespace

class TransferTest : public QObject
{
    Q_OBJECT

    RsyncDaemon daemon;

private slots:
    void initTestCase()
    {
        nameApplication();
        daemon.addStandardModules();
        daemon.writeSizedFile(QStringLiteral("pub"), QStringLiteral("held.iso"), 2 * 1024 * 1024);
        daemon.addModule(QStringLiteral("incoming"), QStringLiteral("Incoming"), {QStringLiteral("read only = no")});
        daemon.hold(QStringLiteral("pub/held.iso"));
        QVERIFY(daemon.start());
    }

    // A download lands in the save folder, an upload in the module's folder, byte for byte;
    // the progress is told as it goes, and the end once, as rsync's success.
    void runsToItsEnd_data()
    {
        QTest::addColumn<bool>("upload");
        QTest::newRow("download") << false;
        QTest::newRow("upload") << true;
    }
    void runsToItsEnd()
    {
        QFETCH(bool, upload);
        QTemporaryDir save;
        QueueEntry entry = downloadEntry(daemon.place(QStringLiteral("pub"), QStringLiteral("a/b/big.iso")));
        QString source = daemon.modulePath(QStringLiteral("pub")) + QStringLiteral("/a/b/big.iso");
        QString target = save.filePath(QStringLiteral("big.iso"));
        if (upload) {
            entry = uploadEntry(daemon.place(QStringLiteral("incoming"), QStringLiteral("sent")), source);
            target = daemon.modulePath(QStringLiteral("incoming")) + QStringLiteral("/sent/big.iso");
            QVERIFY(QDir().mkpath(daemon.modulePath(QStringLiteral("incoming")) + QStringLiteral("/sent")));
        }
        Transfer transfer;
        Told told(transfer);
        TraceCapture trace;

        transfer.start(entry, save.path(), QString(), TransferOptions());
        QVERIFY(transfer.state() == Transfer::State::Running);
        QCOMPARE(transfer.runs(), quint64(1));
        QVERIFY(told.waitEnded());

        QCOMPARE(fileContents(target), fileContents(source));
        QCOMPARE(told.ends.size(), 1);
        const TransferFacts& facts = told.ends.first();
        QCOMPARE(facts.exitCode, 0);
        QVERIFY(!facts.crashed && !facts.startFailed);
        QVERIFY(facts.stop == StopReason::None);
        QCOMPARE(facts.server, entry.server);
        QCOMPARE(facts.port, entry.port);
        // Only a download has a save folder to blame.
        QCOMPARE(facts.saveFolder, upload ? QString() : save.path());
        QVERIFY(told.progressed > 0);
        QCOMPARE(transfer.progress().currentName, std::string("big.iso"));
        QCOMPARE(transfer.progress().currentPercent, 100);
        QVERIFY(transfer.state() == Transfer::State::Idle);
        QCOMPARE(transfer.processId(), qint64(0));
        QVERIFY(transfer.entry() == entry);
        // The trace tells the start, the command line, the reads and the end, in that order.
        const int launched = traceLine(trace, QStringLiteral("download() => launch a rsync processus to download a file"));
        QVERIFY(launched >= 0);
        QVERIFY(trace.lines().value(launched + 1).contains(QStringLiteral(" - rsync -4 --port ")));
        const int read = traceLine(trace, QStringLiteral("readRsyncOutput()"), launched);
        QVERIFY(read > launched);
        QVERIFY(traceLine(trace, QStringLiteral("Download finished with status 0"), read) > read);
    }

    void stopWhenIdleDoesNothing()
    {
        Transfer transfer;
        Told told(transfer);
        TraceCapture trace;
        transfer.stop(StopReason::User);
        QCoreApplication::processEvents();
        QVERIFY(transfer.state() == Transfer::State::Idle);
        QVERIFY(told.ends.isEmpty());
        QCOMPARE(transfer.processId(), qint64(0));
        QVERIFY(!trace.contains(QStringLiteral("cancelled()")));
    }

    // A stop returns at once, while rsync still runs; the end comes when rsync has ended,
    // with the reason. The next run keeps nothing of the stopped one.
    void stopWhileTheDaemonHolds()
    {
        QTemporaryDir save;
        Transfer transfer;
        Told told(transfer);
        TraceCapture trace;
        transfer.start(downloadEntry(daemon.place(QStringLiteral("pub"), QStringLiteral("held.iso"))), save.path(), QString(),
                       TransferOptions());
        QVERIFY(waitUntil([&] { return daemon.held(QStringLiteral("pub/held.iso")); }, 30000));
        const qint64 rsync = transfer.processId();
        QVERIFY(rsync != 0);

        transfer.stop(StopReason::User);
        QVERIFY(transfer.state() == Transfer::State::Stopping);
        QCOMPARE(transfer.processId(), rsync);
        QVERIFY(told.ends.isEmpty());
        QVERIFY(trace.contains(QStringLiteral("cancelled() => download cancelled: Terminating process")));
        QVERIFY(told.waitEnded());
        QVERIFY(told.ends.first().stop == StopReason::User);
        QVERIFY(classifyTransferEnd(told.ends.first()).kind == TransferEnd::Stopped);
        QVERIFY(!trace.contains(QStringLiteral("Process does not terminate after 30s, closing process")));
        QVERIFY(!processRunning(rsync));
        daemon.release(QStringLiteral("pub/held.iso"));

        transfer.start(downloadEntry(daemon.place(QStringLiteral("pub"), QStringLiteral("readme.txt"))), save.path(), QString(),
                       TransferOptions());
        QVERIFY(transfer.stopReason() == StopReason::None);
        QVERIFY(transfer.progress().currentName.empty());
        QVERIFY(waitUntil([&] { return told.ends.size() == 2; }, 30000));
        QVERIFY(told.ends.last().stop == StopReason::None);
        QCOMPARE(told.ends.last().exitCode, 0);
        QCOMPARE(transfer.runs(), quint64(2));
        QCOMPARE(transfer.progress().currentName, std::string("readme.txt"));
        QCOMPARE(fileContents(save.filePath(QStringLiteral("readme.txt"))), QByteArray("hello from pub\n"));
    }

    // An end that failed tells why: the daemon's words, or that rsync could not start.
    void failedEnds_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("rsyncMissing");
        QTest::addColumn<bool>("startFailed");
        QTest::addColumn<bool>("loginRefused");
        QTest::addColumn<QString>("daemonWords");
        QTest::newRow("login refused") << "carol" << "wrong" << false << false << true << "auth failed on module priv";
        QTest::newRow("rsync missing") << "carol" << "secret" << true << true << false << QString();
    }
    void failedEnds()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, rsyncMissing);
        QFETCH(bool, startFailed);
        QFETCH(bool, loginRefused);
        QFETCH(QString, daemonWords);
        QTemporaryDir save, emptyBin;
        std::optional<PathOverride> path;
        if (rsyncMissing)
            path.emplace(emptyBin.path());
        QueueEntry entry = downloadEntry(daemon.place(QStringLiteral("priv"), QStringLiteral("secret.txt")));
        entry.user = user;
        Transfer transfer;
        Told told(transfer);

        transfer.start(entry, save.path(), password, TransferOptions());
        QVERIFY(told.waitEnded());

        const TransferFacts& facts = told.ends.first();
        QCOMPARE(facts.startFailed, startFailed);
        QCOMPARE(facts.said.loginRefused, loginRefused);
        QCOMPARE(facts.said.daemonWords, daemonWords);
        QVERIFY(startFailed || facts.exitCode != 0);
        QCOMPARE(facts.saveFolder, save.path());
        QVERIFY(transfer.state() == Transfer::State::Idle);
        QVERIFY(!QFileInfo::exists(save.filePath(QStringLiteral("secret.txt"))));
        QCoreApplication::processEvents();
        QCOMPARE(told.ends.size(), 1);
    }

    // An rsync that ignores the request to end is killed once the stop wait is over; the
    // stop itself waited for nothing.
    void killedAfterTheStopWait()
    {
        QTemporaryDir save, bin;
        PathOverride path(firstOnPath(
            fakeRsync(bin, "trap '' TERM\necho 'receiving file list'\necho ready\nwhile :; do sleep 0.1; done")));
        Transfer transfer;
        Told told(transfer);
        TraceCapture trace;
        const int stopWaitMs = 300;
        transfer.setStopWaitMs(stopWaitMs);
        transfer.start(downloadEntry(daemon.place(QStringLiteral("pub"), QStringLiteral("b.iso"))), save.path(), QString(),
                       TransferOptions());
        // Only once the script reports can it be sure to ignore the request.
        QVERIFY(waitUntil([&] { return transfer.progress().currentName == "ready"; }));
        QElapsedTimer sinceStop;
        sinceStop.start();

        transfer.stop(StopReason::User);
        QVERIFY(transfer.state() == Transfer::State::Stopping);
        QVERIFY(told.ends.isEmpty());
        QVERIFY(told.waitEnded(10000));

        QVERIFY(sinceStop.elapsed() >= stopWaitMs);
        QVERIFY(trace.contains(QStringLiteral("Process does not terminate after 30s, closing process")));
        const TransferFacts& facts = told.ends.first();
        QVERIFY(facts.crashed);
        QVERIFY(facts.stop == StopReason::User);
        QVERIFY(classifyTransferEnd(facts).crashed);
        QCoreApplication::processEvents();
        QCOMPARE(told.ends.size(), 1);
        QCOMPARE(trace.lines().filter(QStringLiteral("Download finished with status")).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TransferTest)
#include "tst_transfer.moc"
