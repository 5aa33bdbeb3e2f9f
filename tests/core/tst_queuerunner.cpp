// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// The queue runner against a real rsync daemon, its questions answered by a script: the
// order entries run in, failures and their retry, the pause, a login after a refusal, and
// the queue kept in the settings.

#include "coresupport.h"
#include "credentials.h"
#include "queueentry.h"
#include "queuemodel.h"
#include "queuequestions.h"
#include "queuerunner.h"

#include "savefolders.h"
#include "queuestorage.h"
#include "transfer.h"

#include <QSettings>
#include <QtTest>

#include <functional>

using namespace testsupport;

namespace {

// Answers as the test says, and keeps what it was asked and told.
class ScriptedQuestions : public QueueQuestions
{
public:
    // Offers no login from browsing, so any login comes through chooseLogin.
    std::optional<Login> browsedLogin(const QueueEntry&) override { return std::nullopt; }
    // Records the daemon's refusal, or a placeholder when asked before any attempt. The scripted
    // login is returned, and an empty user counts as cancelling; a test that leaves login at its
    // default cancels this way.
    bool chooseLogin(const QueueEntry&, QString* user, QString* password,
                     const std::optional<QString>& refusalWords) override
    {
        loginsAsked << refusalWords.value_or(QStringLiteral("<before anything was sent>"));
        *user = login.user;
        *password = login.password;
        return !login.user.isEmpty();
    }
    bool confirmSaveFolder(const QString&, const QString&) override { return true; }
    // Counts the question and answers with an empty folder, which means none was chosen. With no
    // stored folder, this keeps a restored queue from being taken in.
    QString chooseSaveFolder(const QString&, const QString&) override
    {
        ++foldersAsked;
        return QString();
    }
    uint findIpVersion(const QString&) override { return 4; }
    uint serverPort(const QString&) override { return 873; }
    // Records the reason and runs onRetry before answering, so a test can bring the daemon back
    // before the runner acts on the answer. Answers are taken from the front of retryAnswers, and
    // once they run out every answer is No.
    bool askRetry(const QString& why) override
    {
        retriesAsked << why;
        if (onRetry)
            onRetry();
        return retryAnswers.isEmpty() ? false : retryAnswers.takeFirst();
    }
    // A failed entry is always left as it is.
    FailedEntryChoice askAboutFailed(const QueueEntry&) override { return FailedEntryChoice::Leave; }
    void tellNoSaveFolder(const QString& row) override { notes << "no save folder: " + row; }
    void tellQueueNotRestored(const QueueEntry& first) override { notes << "not restored: " + first.path; }
    void tellCrashed() override { notes << QStringLiteral("crashed"); }
    void tellStarted(const QueueEntry& entry) override { notes << "started: " + entry.path; }
    // The notice is written as its int value; a transfer that went well shows 0 in
    // entriesRunOneAtATimeInOrder.
    void tellEnded(const QueueEntry& entry, TransferEnd::Notice notice) override
    {
        notes << QStringLiteral("ended: %1 %2").arg(entry.path).arg(int(notice));
    }
    bool autosaves() override { return false; }
    bool quitting() override { return false; }
    QString bandwidthLimit() override { return QString(); }

    // What the test scripts: the login to give, the retry answers in order, and a hook run on each
    // retry question.
    Login login;
    QList<bool> retryAnswers;
    std::function<void()> onRetry;
    // What was asked and told, in order, for the tests to compare.
    QStringList loginsAsked;
    QStringList retriesAsked;
    int foldersAsked = 0;
    QStringList notes;
};

// A runner with its queue and transfer, saving into a folder of its own.
struct Runner {
    Runner()
    {
        SaveFolders folders(settings);
        for (const QString module : {QStringLiteral("pub"), QStringLiteral("priv")})
            folders.store(QStringLiteral("127.0.0.1"), module, save.path());
        // A short pause keeps the wait in pauseBetweenTransfersOver at 20 * 2 + 100 = 140 ms.
        runner.setPauseBetweenTransfersMs(20);
        // Each start records whether a transfer was still active. Every test that checks
        // startedWhileBusy expects false: entries run strictly one after another.
        QObject::connect(&runner, &QueueRunner::starting, &runner, [this](const QueueEntry& entry) {
            // One at a time: nothing else runs when an entry starts.
            startedWhileBusy |= transfer.state() != Transfer::State::Idle;
            started << entry.path;
        });
    }
    // Waits up to 60 seconds for an empty queue and a stopped runner.
    bool waitEmpty() const
    {
        return waitUntil([this] { return queue.rowCount() == 0 && !runner.isRunning(); }, 60000);
    }
    // Nothing runs, and nothing waits to start but failed entries.
    bool waitSettled() const
    {
        // next() below 0 means no Waiting row is left; failed rows may remain.
        return waitUntil([this] { return !runner.isRunning() && queue.next() < 0; }, 60000);
    }

    // Members are built in declaration order, so the settings, credentials, questions, queue and
    // transfer all exist before the runner that uses them, and the runner is destroyed first.
    QTemporaryDir save;
    QSettings settings;
    Credentials credentials{settings};
    ScriptedQuestions questions;
    QueueModel queue;
    Transfer transfer;
    QueueRunner runner{&queue, &transfer, &questions, settings, credentials};
    QStringList started;
    bool startedWhileBusy = false;
};

// Runs the event loop until a timer started now, due well after the runner's pause between
// transfers, has fired: timers of one thread fire in the order they are due, so a transfer
// that pause would have started is under way by then.
bool pauseBetweenTransfersOver(const QueueRunner& runner)
{
    // With the 20 ms pause this timer is due after 140 ms. A precise timer keeps it from firing
    // much before its interval.
    QTimer later;
    later.setSingleShot(true);
    later.setTimerType(Qt::PreciseTimer);
    later.start(runner.pauseBetweenTransfersMs() * 2 + 100);
    return waitUntil([&] { return !later.isActive(); });
}

} // namespace

class QueueRunnerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { nameApplication(); }
    // Qt Test calls init before every test function, so each test starts from the settings
    // clearSettings() leaves.
    void init() { clearSettings(); }

    // Two entries run strictly one after another and in queue order, each one's started and ended
    // notes come before the next one starts, and no retry is asked.
    void entriesRunOneAtATimeInOrder()
    {
        RsyncDaemon daemon;
        daemon.addModule(QStringLiteral("pub"));
        daemon.writeFile(QStringLiteral("pub"), QStringLiteral("first.txt"), "first\n");
        daemon.writeFile(QStringLiteral("pub"), QStringLiteral("second.txt"), "second\n");
        QVERIFY(daemon.start());
        Runner run;
        run.queue.append(downloadEntry(daemon.place(QStringLiteral("pub"), QStringLiteral("first.txt"))));
        run.queue.append(downloadEntry(daemon.place(QStringLiteral("pub"), QStringLiteral("second.txt"))));

        run.runner.startNextIfIdle();
        QVERIFY(run.waitEmpty());
        QCOMPARE(run.started, (QStringList{"first.txt", "second.txt"}));
        QVERIFY(!run.startedWhileBusy);
        QCOMPARE(fileContents(run.save.filePath(QStringLiteral("first.txt"))), QByteArray("first\n"));
        QCOMPARE(fileContents(run.save.filePath(QStringLiteral("second.txt"))), QByteArray("second\n"));
        QCOMPARE(run.questions.notes, (QStringList{"started: first.txt", "ended: first.txt 0", "started: second.txt",
                                                   "ended: second.txt 0"}));
        QVERIFY(run.questions.retriesAsked.isEmpty());
    }

    void failedEntryRetriedOnYesOnly_data()
    {
        QTest::addColumn<bool>("retry");
        QTest::newRow("No keeps it failed") << false;
        QTest::newRow("Yes runs it again") << true;
    }
    // The daemon is started and then stopped so that its place is known but nothing listens. The
    // first run fails with "Nothing listens on port", and the retry question brings the daemon
    // back before the script answers. Yes gives a second run that fetches the file; No leaves the
    // entry failed with that reason.
    void failedEntryRetriedOnYesOnly()
    {
        QFETCH(bool, retry);
        RsyncDaemon daemon;
        daemon.addModule(QStringLiteral("pub"));
        daemon.writeFile(QStringLiteral("pub"), QStringLiteral("late.txt"), "late\n");
        QVERIFY(daemon.start());
        // Stopped before the runner exists, so the very first attempt finds the port closed.
        daemon.stop();
        Runner run;
        run.questions.retryAnswers = {retry};
        // The daemon is back once the question is asked: a retry fetches the file.
        run.questions.onRetry = [&] { QVERIFY(daemon.restart()); };
        run.queue.append(downloadEntry(daemon.place(QStringLiteral("pub"), QStringLiteral("late.txt"))));

        run.runner.startNextIfIdle();
        QVERIFY(run.waitSettled());
        QCOMPARE(run.questions.retriesAsked.size(), 1);
        QVERIFY2(run.questions.retriesAsked.first().startsWith(QStringLiteral("Nothing listens on port")),
                 qPrintable(run.questions.retriesAsked.first()));
        QCOMPARE(run.transfer.runs(), quint64(retry ? 2 : 1));
        if (retry) {
            QCOMPARE(run.queue.rowCount(), 0);
            QCOMPARE(fileContents(run.save.filePath(QStringLiteral("late.txt"))), QByteArray("late\n"));
        } else {
            QCOMPARE(run.queue.rowCount(), 1);
            QVERIFY(run.queue.entry(0).state == EntryState::Failed);
            QVERIFY(run.queue.entry(0).failure.startsWith(QStringLiteral("Nothing listens on port")));
            QVERIFY(!QFileInfo::exists(run.save.filePath(QStringLiteral("late.txt"))));
            // Passed over: nothing runs it again on its own.
            QVERIFY(pauseBetweenTransfersOver(run.runner));
            QCOMPARE(run.transfer.runs(), quint64(1));
        }
    }

    // The daemon holds held.txt, so the transfer is still under way when pause() comes. Pausing
    // stops it and puts the entry back as Waiting at the head without asking about a retry. After
    // release and resume it starts again, which is why held.txt appears twice in started.
    void pauseStopsTransferUntilResumed()
    {
        RsyncDaemon daemon;
        daemon.addModule(QStringLiteral("pub"));
        daemon.writeFile(QStringLiteral("pub"), QStringLiteral("held.txt"), "held\n");
        daemon.writeFile(QStringLiteral("pub"), QStringLiteral("after.txt"), "after\n");
        daemon.hold(QStringLiteral("pub/held.txt"));
        QVERIFY(daemon.start());
        Runner run;
        run.queue.append(downloadEntry(daemon.place(QStringLiteral("pub"), QStringLiteral("held.txt"))));
        run.queue.append(downloadEntry(daemon.place(QStringLiteral("pub"), QStringLiteral("after.txt"))));
        run.runner.startNextIfIdle();
        QVERIFY(waitUntil([&] { return daemon.held(QStringLiteral("pub/held.txt")); }, 30000));

        run.runner.pause();
        QVERIFY(run.runner.paused());
        QVERIFY(waitUntil([&] { return !run.runner.isRunning(); }, 30000));
        QVERIFY(pauseBetweenTransfersOver(run.runner));
        // One run: the pause started nothing further, not even after.txt.
        QCOMPARE(run.transfer.runs(), quint64(1));
        QVERIFY(run.transfer.state() == Transfer::State::Idle);
        QCOMPARE(run.queue.rowCount(), 2);
        QCOMPARE(run.queue.entry(0).path, QStringLiteral("held.txt"));
        QVERIFY(run.queue.entry(0).state == EntryState::Waiting);
        QVERIFY(run.questions.retriesAsked.isEmpty());

        daemon.release(QStringLiteral("pub/held.txt"));
        run.runner.resume();
        QVERIFY(run.waitEmpty());
        QCOMPARE(run.started, (QStringList{"held.txt", "held.txt", "after.txt"}));
        QCOMPARE(fileContents(run.save.filePath(QStringLiteral("held.txt"))), QByteArray("held\n"));
        QCOMPARE(fileContents(run.save.filePath(QStringLiteral("after.txt"))), QByteArray("after\n"));
    }

    // The wrong password in the environment makes the first attempt fail authentication.
    // chooseLogin is then asked once with the daemon's own refusal, the retry question comes once
    // and the script answers Yes, and the second run uses the scripted login.
    void refusedLoginIsAskedWithDaemonWords()
    {
        RsyncDaemon daemon;
        QVERIFY(daemon.startStandard());
        // No prompt of rsync's can reach a terminal.
        EnvOverride password("RSYNC_PASSWORD", "wrong");
        Runner run;
        run.questions.login = {QStringLiteral("carol"), QStringLiteral("secret")};
        run.questions.retryAnswers = {true};
        run.queue.append(downloadEntry(daemon.place(QStringLiteral("priv"), QStringLiteral("secret.txt"))));

        run.runner.startNextIfIdle();
        QVERIFY(run.waitEmpty());
        QCOMPARE(run.questions.loginsAsked.size(), 1);
        QVERIFY2(run.questions.loginsAsked.first().contains(QStringLiteral("auth failed on module priv")),
                 qPrintable(run.questions.loginsAsked.first()));
        QCOMPARE(run.questions.retriesAsked.size(), 1);
        QCOMPARE(run.transfer.runs(), quint64(2));
        // The last entry the transfer ran carries the user that chooseLogin gave.
        QCOMPARE(run.transfer.entry().user, QStringLiteral("carol"));
        QCOMPARE(fileContents(run.save.filePath(QStringLiteral("secret.txt"))), QByteArray("for carol only\n"));
    }

    // The login question cancelled after a refusal: nothing more is asked, the entry fails.
    void cancelledLoginAsksNoRetry()
    {
        RsyncDaemon daemon;
        QVERIFY(daemon.startStandard());
        EnvOverride password("RSYNC_PASSWORD", "wrong");
        Runner run;
        // A Yes waits in retryAnswers, so it would show as a second run if the retry question were
        // asked after the cancel.
        run.questions.retryAnswers = {true};
        run.queue.append(downloadEntry(daemon.place(QStringLiteral("priv"), QStringLiteral("secret.txt"))));

        run.runner.startNextIfIdle();
        QVERIFY(run.waitSettled());
        QVERIFY(pauseBetweenTransfersOver(run.runner));
        QCOMPARE(run.questions.loginsAsked.size(), 1);
        QCOMPARE(run.questions.retriesAsked, QStringList());
        QCOMPARE(run.transfer.runs(), quint64(1));
        QCOMPARE(run.queue.entry(0).state, EntryState::Failed);
        QVERIFY(!QFileInfo::exists(run.save.filePath(QStringLiteral("secret.txt"))));
    }

    void queueKeptInSettings_data()
    {
        QTest::addColumn<bool>("saveFolderKnown");
        QTest::newRow("restored") << true;
        QTest::newRow("no save folder chosen: kept for later") << false;
    }
    // The first runner saves a paused queue of a download, a failed entry and an upload, and is
    // then destroyed. A second runner reads the same settings. With a save folder stored, restore
    // brings all three back unchanged and says nothing. With the Folder group removed, it asks for
    // a folder once, gets none, takes no entries in and names the first one in its note.
    void queueKeptInSettings()
    {
        QFETCH(bool, saveFolderKnown);
        QueueEntry download;
        download.server = QStringLiteral("files.example");
        download.port = 8873;
        download.service = QStringLiteral("pub");
        download.path = QStringLiteral("a/b.txt");
        download.user = QStringLiteral("carol");
        download.size = 42;
        QueueEntry failed = download;
        failed.path = QStringLiteral("gone.txt");
        failed.state = EntryState::Failed;
        failed.failure = QStringLiteral("It went away.");
        const QueueEntry upload = uploadEntry(placeOf(download), QStringLiteral("/home/carol/notes"));
        const QVector<QueueEntry> entries{download, failed, upload};
        {
            Runner first;
            for (const QueueEntry& entry : entries)
                first.queue.append(entry);
            first.queue.setPaused(true);
            first.runner.save();
        }
        Runner second;
        if (saveFolderKnown)
            SaveFolders(second.settings).store(download.server, download.service, second.save.path());
        else
            second.settings.remove(QStringLiteral("Folder"));
        second.runner.restore();
        QVERIFY(!second.runner.isRunning());
        if (saveFolderKnown) {
            QVERIFY(second.runner.paused());
            // The fields are also compared one by one below, so a failure names the field that
            // differs.
            QCOMPARE(second.queue.entries(), entries);
            for (int row = 0; row < entries.size(); ++row) {
                const QueueEntry entry = second.queue.entry(row);
                QCOMPARE(entry.user, entries[row].user);
                QCOMPARE(entry.size, entries[row].size);
                QVERIFY(entry.state == entries[row].state);
                QCOMPARE(entry.failure, entries[row].failure);
                QVERIFY(entry.direction == entries[row].direction);
            }
            QVERIFY(second.questions.notes.isEmpty());
        } else {
            QCOMPARE(second.questions.foldersAsked, 1);
            QCOMPARE(second.queue.rowCount(), 0);
            QCOMPARE(second.questions.notes, QStringList{"not restored: a/b.txt"});
            // Saved by this run, the store still holds them behind its own entries.
            second.runner.save();
            QCOMPARE(readQueue(second.settings), entries);
            QVERIFY(readQueuePaused(second.settings));
        }
        // In both cases nothing is left stored afterwards.
        second.runner.deleteStored();
        QVERIFY(!hasStoredQueue(second.settings));
    }
};

QTEST_GUILESS_MAIN(QueueRunnerTest)
#include "tst_queuerunner.moc"
