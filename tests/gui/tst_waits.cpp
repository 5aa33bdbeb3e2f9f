// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// What happens while the window waits (the keychain, a question, a listing, the pause
// between two transfers): the window goes on answering, and whatever comes in the meantime
// acts only on what it is about.
#include "mainwindow.h"
#include "password.h"
#include "testsupport.h"
#include "ui_mainwindow.h"
#include "windowdriver.h"

#include <QAbstractEventDispatcher>
#include <QStandardPaths>
#include <QThread>
#include <QtTest>

#include <functional>
#include <optional>

using namespace testsupport;
using namespace windowdriver;

namespace {

// Runs an action once, the first time the window waits on the keychain: inside a nested
// event loop of the keychain call (the listings' waits run none), with no dialog open.
class OnKeychainWait
{
public:
    explicit OnKeychainWait(std::function<void()> action)
        : m_action(std::move(action))
        , m_level(QThread::currentThread()->loopLevel())
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (QThread::currentThread()->loopLevel() <= m_level || QApplication::activeModalWidget()
                || QApplication::activePopupWidget())
                return;
            m_timer.stop();
            m_done = true;
            m_action();
        });
        m_timer.start(0);
    }
    bool done() const { return m_done; }

private:
    std::function<void()> m_action;
    int m_level;
    QTimer m_timer;
    bool m_done = false;
};

// What a user could click while a wait holds the window: the queue's last entry (its
// question, nested in the wait, answered No), another module of the list, a folder of the
// tree and Connection (none of them asks anything here).
void interfere(Window& w, DialogAnswerer& answerer)
{
    const int last = formOf(w).listDownload->model()->rowCount() - 1;
    if (last >= 0) {
        answerer.clickButton(QMessageBox::No);
        clickQueueRow(w, last);
    }
    chooseModule(w, QStringLiteral("other"));
    clickRow(w, rowNamed(w, QStringLiteral("d")));
    call(&w, "on_connectButton_clicked");
}

// A daemon whose files are written before open(), a save folder for its modules, and a
// window browsing pub at 1 MB/s, where a file of 300 KB takes a third of a second.
struct SlowPub {
    RsyncDaemon daemon;
    QTemporaryDir save;
    DialogAnswerer answerer;
    std::optional<Window> window;

    bool open(const QStringList& modules = {QStringLiteral("pub")})
    {
        if (!daemon.start())
            return false;
        storeSettings(daemonSettings(daemon.port(), save.path(), modules));
        window.emplace();
        setBandwidth(*window, 1, 1);
        return chooseModule(*window, QStringLiteral("pub"));
    }
    // Empty when the file of pub arrived whole and was asked for once.
    QString arrivalProblem(const QString& file) const
    {
        if (fileContents(save.filePath(file)) != fileContents(daemon.modulePath(QStringLiteral("pub")) + '/' + file))
            return file + QStringLiteral(" differs");
        const int requests = requestsInLog(daemon, QStringLiteral("pub/") + file);
        return requests == 1 ? QString() : file + QStringLiteral(" asked for %1 times").arg(requests);
    }
};

const QString stopQuestion = QStringLiteral("Do you want to stop downloading and delete this file from download queue ?");
const QString deleteQuestion = QStringLiteral("Do you want to delete this file from download queue ?");

} // namespace

class WaitsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { nameApplication(); }
    void init() { clearSettings(); }
    void cleanup() { clearQuitRequest(); }

    // --- the keychain ---------------------------------------------------------------

    void moduleClickedDuringKeychainWait_data()
    {
        QTest::addColumn<bool>("loginForgotten"); // the folder is first refused: the login is read again
        QTest::newRow("keychain write after the listing") << false;
        QTest::newRow("keychain read after a refusal") << true;
    }
    // The folder's row is deleted by the click while its listing waits on the keychain.
    void moduleClickedDuringKeychainWait()
    {
        QFETCH(bool, loginForgotten);
        RsyncDaemon daemon;
        daemon.addMembersModule("vault", "Members only", {{"dave", "dave-pw"}});
        daemon.writeFile("vault", "inner/deep.txt", "deep\n");
        QVERIFY(daemon.start());
        storeSettings(daemonSettings(daemon.port(), QString(), {}));
        DialogAnswerer answerer;
        answerer.enterText("dave");
        answerer.enterText("dave-pw");
        Window w;
        QVERIFY(chooseModule(w, "vault"));
        QCOMPARE(rowNames(w), QStringList{"inner"});
        if (loginForgotten)
            changeBrowsed(w, [](Place& place) { place.user.clear(); });

        OnKeychainWait click([&] { chooseModule(w, "vault"); });
        QVERIFY(clickRow(w, rowNamed(w, "inner")));
        QVERIFY(click.done());
        // The tree is the module's root as the click listed it again; nothing was expanded.
        QCOMPARE(rowNames(w), QStringList{"inner"});
        QVERIFY(!rowNamed(w, "inner")->isExpanded());
        QCOMPARE(rowNamed(w, "inner")->childCount(), 0);
        QVERIFY(!remoteTreeOf(w)->listingAgain());
        QVERIFY(!w.handlingClick());
        QCOMPARE(answerer.seen().size(), 2);
        QVERIFY(answerer.unexpected().isEmpty());
    }

    // Another server is chosen while the login of the first is read from the keychain.
    void serverChangedDuringKeychainRead()
    {
        RsyncDaemon first;
        first.addMembersModule("priv", "Private stuff", {{"carol", "secret"}});
        first.writeFile("priv", "secret.txt", "first\n");
        RsyncDaemon second;
        second.addMembersModule("priv", "Private stuff", {{"carol", "secret"}});
        second.writeFile("priv", "secret.txt", "second\n");
        QVERIFY(first.start());
        QVERIFY(second.start());
        storeSettings(daemonSettings(first.port(), QString(), {}));
        storeSettings({{"connexion/server/localhost", second.port()},
                       {"Passwords/" + localhost() + "/priv/carol", true}});
        setPassword(keychainKey("carol", localhost(), "priv"), "secret");
        DialogAnswerer answerer;
        Window w;
        TraceCapture trace;

        OnKeychainWait serverChange([&] {
            formOf(w).khistorycombobox->setCurrentText("localhost");
            call(&w, "on_connectButton_clicked");
        });
        QVERIFY(chooseModule(w, "priv"));
        QVERIFY(serverChange.done());
        QCOMPARE(browsedOf(w).place.server, QString("localhost"));
        QCOMPARE(browsedOf(w).place.port, uint(second.port()));
        QCOMPARE(moduleNames(w), QStringList{"priv"});
        QCOMPARE(formOf(w).treeWidget->topLevelItemCount(), 0);
        QVERIFY(browsedOf(w).place.user.isEmpty() && browsedOf(w).password.isEmpty());
        // The first server's login went nowhere else, and is stored for no other place.
        QVERIFY(!second.logText().contains("carol"));
        QVERIFY(!trace.contains("carol@localhost"));
        QVERIFY(!storedSetting("Passwords/localhost/priv/carol").isValid());
        bool found = true;
        getPassword(keychainKey("carol", "localhost", "priv"), &found);
        QVERIFY(!found);
        QVERIFY(answerer.seen().isEmpty());
    }

    // --- the queue's questions ------------------------------------------------------

    void lateAnswerToQueueQuestion_data()
    {
        QTest::addColumn<int>("clickedRow");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("answeredWhen");
        QTest::newRow("delete, answered once the entry was fetched") << 1 << deleteQuestion << "fetched";
        QTest::newRow("delete, answered once the entry runs") << 1 << deleteQuestion << "next runs";
        QTest::newRow("stop, answered once the next entry runs") << 0 << stopQuestion << "next runs";
    }
    // Queue a.bin, b.bin, c.txt; a question about a.bin or b.bin stays open until the queue
    // has moved on, then Yes: it changes nothing, and every file arrives once.
    void lateAnswerToQueueQuestion()
    {
        QFETCH(int, clickedRow);
        QFETCH(QString, question);
        QFETCH(QString, answeredWhen);
        SlowPub remote;
        remote.daemon.addModule("pub");
        const QStringList files{"a.bin", "b.bin", "c.txt"};
        remote.daemon.writeSizedFile("pub", "a.bin", 300 * 1024);
        remote.daemon.writeSizedFile("pub", "b.bin", 300 * 1024);
        remote.daemon.writeFile("pub", "c.txt", "the last one\n");
        // Answered while b.bin runs, it is held at its start until then, however fast it goes.
        if (answeredWhen == "next runs")
            remote.daemon.hold("pub/b.bin");
        QVERIFY(remote.open());
        Window& w = *remote.window;
        DialogAnswerer& answerer = remote.answerer;
        for (const QString& file : files)
            QVERIFY(clickRow(w, rowNamed(w, file)));
        const auto nextRuns = [&] {
            return transferOf(w)->entry().path == "b.bin" && !transferIdle(w) && remote.daemon.held("pub/b.bin");
        };
        const auto fetched = [&] { return !queueTexts(w).contains(queueEntry("b.bin", "pub", remote.daemon.port())); };
        answerer.queue([&](QWidget* dialog) {
            const bool reached = waitUntil(answeredWhen == "fetched" ? std::function<bool()>(fetched) : nextRuns);
            qobject_cast<QMessageBox*>(dialog)->button(QMessageBox::Yes)->click();
            remote.daemon.release("pub/b.bin");
            QVERIFY(reached);
        });

        QVERIFY(clickQueueRow(w, clickedRow));
        QCOMPARE(answerer.seen(), QStringList{messageBox(question)});
        QVERIFY(waitIdle(w));
        for (const QString& file : files)
            QCOMPARE(remote.arrivalProblem(file), QString());
        QCOMPARE(answerer.seen().size(), 1);
    }

    // The queue ends while the question about a local copy is open: the clicked file still
    // goes into its module's save folder.
    void queueEndsDuringLocalCopyQuestion()
    {
        SlowPub remote;
        remote.daemon.addModule("pub");
        remote.daemon.writeSizedFile("pub", "slow.bin", 300 * 1024);
        const QString name = "brevoli-partly-here.txt";
        remote.daemon.writeFile("pub", name, "the whole of it\n");
        QVERIFY(writeLocalFile(remote.save.filePath(name), "the"));
        QVERIFY(remote.open());
        Window& w = *remote.window;
        QVERIFY(clickRow(w, rowNamed(w, "slow.bin")));
        remote.answerer.queue([&](QWidget* dialog) {
            QVERIFY(waitIdle(w));
            qobject_cast<QMessageBox*>(dialog)->button(QMessageBox::Yes)->click();
        });

        QVERIFY(clickRow(w, rowNamed(w, name)));
        QCOMPARE(remote.answerer.seen().size(), 1);
        QVERIFY(waitIdle(w));
        QCOMPARE(remote.arrivalProblem(name), QString());
        QVERIFY(!QFile::exists("/" + name));
        QCOMPARE(remote.arrivalProblem("slow.bin"), QString());
    }

    void headLeavesQueueWhileItIsPrepared_data()
    {
        QTest::addColumn<QString>("module");
        QTest::newRow("save folder question") << "other";
        QTest::newRow("login question") << "priv";
    }
    // A stored queue of pub/a.bin, x.txt of another module, pub/c.txt. While the save folder
    // or the login of x.txt is asked for, x.txt leaves the queue (its question answered Yes):
    // c.txt is fetched in its place, without that login, and x.txt is not fetched.
    void headLeavesQueueWhileItIsPrepared()
    {
        QFETCH(QString, module);
        RsyncDaemon daemon;
        daemon.addModule("pub");
        daemon.writeSizedFile("pub", "a.bin", 300 * 1024);
        daemon.writeFile("pub", "c.txt", "c\n");
        daemon.addModule("other");
        daemon.writeFile("other", "x.txt", "x\n");
        daemon.addMembersModule("priv", "Private stuff", {{"carol", "secret"}});
        daemon.writeFile("priv", "x.txt", "x\n");
        // a.bin is held at its start until the window is up: x.txt comes after that.
        daemon.hold("pub/a.bin");
        QVERIFY(daemon.start());
        QTemporaryDir save;
        storeSettings(daemonSettings(daemon.port(), save.path(), {"pub", "priv"}));
        // Two users stored for priv: its login is asked for.
        storeSettings({{"Passwords/" + localhost() + "/priv/carol", true},
                       {"Passwords/" + localhost() + "/priv/dave", true}});
        storeQueue({queueEntry("a.bin"), queueEntry("x.txt", module), queueEntry("c.txt")}, 3);
        DialogAnswerer answerer;
        answerer.clickButton(QMessageBox::Yes); // the stored queue goes on
        // The folder chooser stays open and is answered next; the login question, a popup,
        // closes as the queue's question opens.
        answerer.queue([](QWidget* question) {
            clickQueueRow(*qobject_cast<MainWindow*>(question->parentWidget()), 0);
        });
        answerer.clickButton(QMessageBox::Yes);
        if (module == "other")
            answerer.chooseFolder(save.path());
        TraceCapture trace;
        Window w;
        daemon.release("pub/a.bin");

        QVERIFY(waitIdle(w));
        QCOMPARE(answerer.seen().filter(stopQuestion).size(), 1);
        QVERIFY(answerer.unexpected().isEmpty());
        QCOMPARE(answerer.pending(), 0);
        QCOMPARE(transferSources(trace), (QStringList{"[127.0.0.1]::pub/a.bin", "[127.0.0.1]::pub/c.txt"}));
        QCOMPARE(fileContents(save.filePath("c.txt")), QByteArray("c\n"));
        QVERIFY(!QFile::exists(save.filePath("x.txt")));
    }

    // --- every wait of a journey ------------------------------------------------------

    void clicksDuringAnyWait_data()
    {
        QTest::addColumn<QString>("wait");
        QTest::addColumn<QStringList>("arriving");
        const QStringList queued{"a.bin", "b.bin", "c.txt"};
        QTest::newRow("keychain write") << "keychain write" << queued;
        QTest::newRow("keychain read") << "keychain read" << queued;
        QTest::newRow("retry question") << "retry question" << queued;
        QTest::newRow("stop question") << "stop question" << QStringList{"b.bin", "c.txt"};
        QTest::newRow("delete question") << "delete question" << QStringList{"a.bin", "c.txt"};
        QTest::newRow("local copy question") << "local copy question" << queued + QStringList{"partial.txt"};
    }
    // A queue of a.bin, b.bin and c.txt runs from pub; during one wait of a journey another
    // module, a folder and Connection are clicked, then the wait is answered. Every file still
    // queued arrives once, from its own server, port and module, with its own login.
    void clicksDuringAnyWait()
    {
        QFETCH(QString, wait);
        QFETCH(QStringList, arriving);
        SlowPub remote;
        RsyncDaemon& daemon = remote.daemon;
        daemon.addModule("pub");
        daemon.writeSizedFile("pub", "a.bin", 300 * 1024);
        daemon.writeSizedFile("pub", "b.bin", 300 * 1024);
        daemon.writeFile("pub", "c.txt", "c\n");
        daemon.writeFile("pub", "d/inner.txt", "inner\n");
        daemon.writeFile("pub", "partial.txt", "the whole of it\n");
        daemon.writeFile("pub", "gone.txt", "refused\n");
        daemon.refuse("pub/gone.txt");
        daemon.addModule("other");
        daemon.writeFile("other", "d/elsewhere.txt", "elsewhere\n");
        daemon.addMembersModule("priv", "Private stuff", {{"carol", "secret"}});
        daemon.writeFile("priv", "secret.txt", "for carol\n");
        QVERIFY(writeLocalFile(remote.save.filePath(".brevoli-partial/partial.txt"), "the"));
        if (wait == "keychain read") {
            storeSettings({{"Passwords/" + localhost() + "/priv/carol", true}});
            setPassword(keychainKey("carol", localhost(), "priv"), "secret");
        }
        QVERIFY(remote.open({"pub", "priv", "other"}));
        Window& w = *remote.window;
        DialogAnswerer& answerer = remote.answerer;
        TraceCapture trace;
        for (const QString& file : {"a.bin", "b.bin", "c.txt"})
            QVERIFY(clickRow(w, rowNamed(w, file)));
        const auto interfereThen = [&](QMessageBox::StandardButton button) {
            answerer.queue([&w, &answerer, button](QWidget* dialog) {
                interfere(w, answerer);
                qobject_cast<QMessageBox*>(dialog)->button(button)->click();
            });
        };

        if (wait.startsWith("keychain")) {
            if (wait == "keychain write") {
                answerer.enterText("carol");
                answerer.enterText("secret");
            }
            OnKeychainWait click([&] { interfere(w, answerer); });
            QVERIFY(chooseModule(w, "priv"));
            QVERIFY(click.done());
        } else if (wait == "retry question") {
            QVERIFY(clickRow(w, rowNamed(w, "gone.txt")));
            interfereThen(QMessageBox::No);
        } else if (wait == "stop question" || wait == "delete question") {
            interfereThen(QMessageBox::Yes);
            QVERIFY(clickQueueRow(w, wait == "stop question" ? 0 : 1));
        } else {
            interfereThen(QMessageBox::Yes);
            QVERIFY(clickRow(w, rowNamed(w, "partial.txt")));
        }
        QVERIFY(waitSettled(w));
        // No to the retry question keeps the entry, marked as failed; everything else left.
        QCOMPARE(queueTexts(w), wait == "retry question"
                     ? QStringList{failedEntry(queueEntry("gone.txt", "pub", daemon.port()))}
                     : QStringList());
        QVERIFY(answerer.unexpected().isEmpty());
        QCOMPARE(answerer.pending(), 0);
        const bool askedAboutQueue = wait == "stop question" || wait == "delete question";
        QCOMPARE(answerer.seen().filter(" this file from download queue ?").size(), askedAboutQueue ? 2 : 1);
        for (const QString& file : arriving)
            QCOMPARE(remote.arrivalProblem(file), QString());
        const QString port = QStringLiteral(" --port %1 ").arg(daemon.port());
        for (const QString& line : trace.lines())
            if (line.contains(" -aXP "))
                QVERIFY2(line.contains(port + "--partial-dir=.brevoli-partial -aXP --no-specials --no-devices [127.0.0.1]::pub/"), qPrintable(line));
        // A login is stored only for the place it was given for.
        QVERIFY(!storedSetting("Passwords/" + localhost() + "/other/carol").isValid());
        bool found = true;
        getPassword(keychainKey("carol", localhost(), "other"), &found);
        QVERIFY(!found);
        QVERIFY(!daemon.logText().contains("other/ from carol"));
    }

    // --- the window goes on while it waits --------------------------------------------

    void clickDuringPause_data()
    {
        QTest::addColumn<bool>("removeHead"); // else a file is clicked in the tree
        QTest::addColumn<QStringList>("fetched");
        QTest::newRow("a file clicked waits its turn") << false << QStringList{"one.txt", "two.txt", "three.txt"};
        QTest::newRow("the waiting head removed: the next one starts") << true << QStringList{"one.txt", "three.txt"};
    }
    // one.txt is fetched; during the pause before two.txt, three.txt is clicked or two.txt
    // is removed from the queue. One transfer at a time, in the queue's order.
    void clickDuringPause()
    {
        QFETCH(bool, removeHead);
        QFETCH(QStringList, fetched);
        RsyncDaemon daemon;
        daemon.addModule("pub");
        const QStringList files{"one.txt", "two.txt", "three.txt"};
        for (const QString& file : files)
            daemon.writeFile("pub", file, file.toUtf8());
        QVERIFY(daemon.start());
        QTemporaryDir save;
        storeSettings(daemonSettings(daemon.port(), save.path(), {"pub"}));
        DialogAnswerer answerer;
        Window w;
        // The pause after one.txt outlasts by far the steps taken in it, on any machine; the
        // later ones are short.
        runnerOf(w)->setPauseBetweenTransfersMs(3000);
        QVERIFY(chooseModule(w, "pub"));
        TraceCapture trace;
        QVERIFY(clickRow(w, rowNamed(w, "one.txt")));
        QVERIFY(clickRow(w, rowNamed(w, "two.txt")));
        if (removeHead)
            QVERIFY(clickRow(w, rowNamed(w, "three.txt")));
        QVERIFY(waitUntil([&] { return transferIdle(w); }));
        runnerOf(w)->setPauseBetweenTransfersMs(50);
        QCOMPARE(queueTexts(w).first(), queueEntry("two.txt", "pub", daemon.port()));

        if (removeHead) {
            answerer.clickButton(QMessageBox::Yes);
            QVERIFY(clickQueueRow(w, 0));
            QCOMPARE(answerer.seen(), QStringList{messageBox(stopQuestion)});
            QCOMPARE(queueTexts(w), QStringList{queueEntry("three.txt", "pub", daemon.port())});
        } else {
            QVERIFY(clickRow(w, rowNamed(w, "three.txt")));
            QVERIFY(transferIdle(w));
            QCOMPARE(queueTexts(w), onPort({queueEntry("two.txt"), queueEntry("three.txt")}, daemon.port()));
            QVERIFY(answerer.seen().isEmpty());
        }
        QVERIFY(waitIdle(w));
        QStringList sources;
        for (const QString& file : fetched) {
            sources << "[127.0.0.1]::pub/" + file;
            QCOMPARE(fileContents(save.filePath(file)), file.toUtf8());
        }
        QCOMPARE(transferSources(trace), sources);
        QVERIFY(answerer.unexpected().isEmpty());
    }

    // Timers go on while a folder is listed; the listing's rows are the same.
    void timersRunDuringListing()
    {
        RsyncDaemon daemon;
        daemon.addModule("pub");
        daemon.writeFile("pub", "readme.txt", "hello\n");
        QVERIFY(daemon.start());
        storeSettings(daemonSettings(daemon.port(), QString(), {}));
        DialogAnswerer answerer;
        Window w;
        QTemporaryDir bin;
        // The listing answers late, as a distant server does.
        PathOverride path(firstOnPath(fakeRsync(
            bin, "sleep 0.3\nexec '" + QStandardPaths::findExecutable("rsync").toUtf8() + "' \"$@\"")));
        int ticks = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(10);

        QVERIFY(chooseModule(w, "pub"));
        QVERIFY(ticks > 0);
        QCOMPARE(rowNames(w), QStringList{"readme.txt"});
        QVERIFY(answerer.seen().isEmpty());
    }

    // A long listing waits once per piece of output; none of those waits leaves its bound
    // armed behind it, or thousands would fire together seconds later and freeze the window.
    void longListingLeavesNoTimerArmed()
    {
        RsyncDaemon daemon;
        daemon.addModule("pub");
        for (int i = 0; i < 3000; ++i)
            daemon.writeFile("pub", QStringLiteral("file-%1-with-a-rather-long-name.txt").arg(i), "");
        QVERIFY(daemon.start());
        storeSettings(daemonSettings(daemon.port(), QString(), {}));
        DialogAnswerer answerer;
        Window w;
        const QObject* dispatcher = QAbstractEventDispatcher::instance();
        const int pendingBefore = dispatcher->children().size();

        QVERIFY(chooseModule(w, "pub"));
        QCOMPARE(rowNames(w).size(), 3000);
        // The toolkit's own short timers may still run out; a wait's bound would last 10 s.
        QTRY_COMPARE_WITH_TIMEOUT(dispatcher->children().size(), pendingBefore, 2000);
        QVERIFY(answerer.seen().isEmpty());
    }
};

QTEST_MAIN(WaitsTest)
#include "tst_waits.moc"
