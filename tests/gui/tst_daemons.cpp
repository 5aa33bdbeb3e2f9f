// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// Daemons as they are found out there. Each case is a real rsync daemon with settings
// that public daemons use, driven through the window as a user would: the module list,
// a folder listing and transfers, or, where the daemon refuses, what the user is told,
// in the daemon's or rsync's own words.
#include "testsupport.h"
#include "windowdriver.h"

#include <QtTest>

#include <signal.h>
#include <unistd.h>

using namespace testsupport;
using namespace windowdriver;

namespace {

// Exit-code texts are read once the program runs: the table is another file's static.
QString protocolError()
{
    return rsyncErrorString(5);
}
const QString busy = QStringLiteral("The server said: max connections (1) reached -- try again later");

QString loginQuestion(const QString& refusal)
{
    return QStringLiteral("Brevoli\n") + refusal
        + QStringLiteral("\nSelect the user you want to connect with or enter a new one");
}

QString anonymousRefused(const QString& module)
{
    return loginQuestion(QStringLiteral("The server refused the anonymous login for the module %1.").arg(module));
}

const QString passwordQuestion = QStringLiteral("Brevoli Request\nEnter password");

// What a dialog description (DialogAnswerer::seen) traces when it is a message box.
QString tracedBox(const QString& seen)
{
    const QString text = seen.section('\n', 1);
    return QStringLiteral("Message box => ") + QString(text).chopped(text.endsWith('\n') ? 1 : 0).replace('\n', ' ');
}

// An rsync client that holds a connection of the daemon: it fetches a large file slowly.
class ConnectionHolder
{
public:
    explicit ConnectionHolder(const RsyncDaemon& daemon)
        : m_daemon(daemon)
    {
    }
    ~ConnectionHolder() { release(); }

    bool hold(const QString& pathInModule)
    {
        // The daemon may still be ending a connection the window has finished with.
        if (!waitUntil([&] { return m_daemon.connections() == 0; }))
            return false;
        const QString request = QStringLiteral("rsync on ") + pathInModule + QStringLiteral(" from ");
        const int before = m_daemon.logText().count(request);
        m_client.start(QStringLiteral("rsync"),
                       {QStringLiteral("--bwlimit=50K"), QStringLiteral("--port=") + QString::number(m_daemon.port()),
                        QStringLiteral("[127.0.0.1]::") + pathInModule, m_save.path() + '/'});
        // Logged once the daemon has given the client its connection.
        return waitUntil([&] { return m_daemon.logText().count(request) > before; });
    }
    // Ends the client, and waits until the daemon has let its connection go.
    bool release()
    {
        if (m_client.state() == QProcess::NotRunning)
            return true;
        // The client's receiver is a process of its own, on the same connection.
        for (qint64 child : childProcesses(m_client.processId()))
            ::kill(pid_t(child), SIGKILL);
        m_client.kill();
        m_client.waitForFinished();
        return waitUntil([&] { return m_daemon.connections() == 0; });
    }

private:
    const RsyncDaemon& m_daemon;
    QTemporaryDir m_save;
    QProcess m_client;
};

enum class Situation { Busy, HostsDeny, UnknownModule, WrongPassword, ClosedPort, UnknownHost };
enum class Where { ModuleList, Listing, Transfer };

// The daemon the situations are tried on; modules busy and closed beside the standard set.
struct Situations {
    RsyncDaemon daemon;
    bool start()
    {
        daemon.addStandardModules();
        daemon.addModule(QStringLiteral("busy"), QString(), {QStringLiteral("max connections = 1")});
        daemon.writeSizedFile(QStringLiteral("busy"), QStringLiteral("big.bin"), 3 * 1024 * 1024);
        daemon.writeFile(QStringLiteral("busy"), QStringLiteral("readme.txt"), "busy\n");
        daemon.addModule(QStringLiteral("closed"), QString(), {QStringLiteral("hosts deny = *")});
        daemon.writeFile(QStringLiteral("closed"), QStringLiteral("readme.txt"), "closed\n");
        return daemon.start();
    }
};

// A daemon configuration: one module, "mirror", and what a user gets from it.
enum class Setup { Plain, Busy, Hidden, Unreadable, Slow };

const QString mirror = QStringLiteral("mirror");

} // namespace

Q_DECLARE_METATYPE(Situation)
Q_DECLARE_METATYPE(Where)
Q_DECLARE_METATYPE(Setup)

class DaemonsTest : public QObject
{
    Q_OBJECT
    Situations m_situations;

private slots:
    void initTestCase()
    {
        nameApplication();
        QVERIFY(m_situations.start());
    }
    void init() { clearSettings(); }
    void cleanup() { clearQuitRequest(); }

    // --- errors in the daemon's and rsync's own words ---------------------------------

    void errorsInTheirOwnWords_data()
    {
        QTest::addColumn<Situation>("situation");
        QTest::addColumn<Where>("where");
        QTest::addColumn<QStringList>("dialogs"); // as DialogAnswerer describes them

        const QString denied = QStringLiteral("The server said: access denied to closed from localhost (127.0.0.1)");
        const QString unknown = QStringLiteral("The server said: Unknown module 'nosuch'");
        const QString refusedLogin = QStringLiteral("The server said: auth failed on module priv");
        const QString refused = QStringLiteral(
            "rsync said: [Receiver] failed to connect to 127.0.0.1 (127.0.0.1): Connection refused (111)");
        const QString unresolved = QStringLiteral("rsync said: getaddrinfo: nosuch.invalid 873: Name or service not known");
        // The closed port's number is known once the row runs: %1 stands for it.
        const QString nothingListens = QStringLiteral("Nothing listens on port %1 of 127.0.0.1.");
        const QString noSuchServer = QStringLiteral("No server is known by the name nosuch.invalid.");
        const auto box = [](const QString& code, const QString& words) { return rsyncErrorBox(code + '\n' + words); };
        const auto retry = [](const QString& code, const QString& words) { return retryQuestion(code + '\n' + words); };

        QTest::newRow("closed port, module list")
            << Situation::ClosedPort << Where::ModuleList << QStringList{box(nothingListens, refused)};
        QTest::newRow("unknown host, module list")
            << Situation::UnknownHost << Where::ModuleList << QStringList{box(noSuchServer, unresolved)};
        QTest::newRow("max connections, listing")
            << Situation::Busy << Where::Listing << QStringList{box(protocolError(), busy)};
        QTest::newRow("hosts deny, listing")
            << Situation::HostsDeny << Where::Listing << QStringList{box(protocolError(), denied)};
        QTest::newRow("unknown module, listing")
            << Situation::UnknownModule << Where::Listing << QStringList{box(protocolError(), unknown)};
        QTest::newRow("wrong password, listing")
            << Situation::WrongPassword << Where::Listing
            << QStringList{anonymousRefused("priv"), passwordQuestion,
                           loginQuestion("The server refused the user carol for the module priv.\n" + refusedLogin)};
        QTest::newRow("closed port, listing")
            << Situation::ClosedPort << Where::Listing << QStringList{box(nothingListens, refused)};
        QTest::newRow("max connections, transfer")
            << Situation::Busy << Where::Transfer << QStringList{retry(protocolError(), busy)};
        QTest::newRow("hosts deny, transfer")
            << Situation::HostsDeny << Where::Transfer << QStringList{retry(protocolError(), denied)};
        QTest::newRow("unknown module, transfer")
            << Situation::UnknownModule << Where::Transfer << QStringList();
        QTest::newRow("wrong password, transfer")
            << Situation::WrongPassword << Where::Transfer
            << QStringList{anonymousRefused("priv"), passwordQuestion, retry(protocolError(), refusedLogin),
                           loginQuestion("The server refused the user carol for the module priv.\n" + refusedLogin)};
        QTest::newRow("closed port, transfer")
            << Situation::ClosedPort << Where::Transfer << QStringList{retry(nothingListens, refused)};
        QTest::newRow("unknown host, transfer")
            << Situation::UnknownHost << Where::Transfer << QStringList{retry(noSuchServer, unresolved)};
    }
    void errorsInTheirOwnWords()
    {
        QFETCH(Situation, situation);
        QFETCH(Where, where);
        QFETCH(QStringList, dialogs);
        const RsyncDaemon& daemon = m_situations.daemon;
        QString server = localhost();
        uint port = daemon.port();
        QString module;
        switch (situation) {
        case Situation::Busy: module = QStringLiteral("busy"); break;
        case Situation::HostsDeny: module = QStringLiteral("closed"); break;
        case Situation::UnknownModule: module = QStringLiteral("nosuch"); break;
        case Situation::WrongPassword: module = QStringLiteral("priv"); break;
        case Situation::ClosedPort: port = closedPort(); module = QStringLiteral("pub"); break;
        case Situation::UnknownHost: server = QStringLiteral("nosuch.invalid"); port = 873; module = QStringLiteral("pub"); break;
        }
        if (situation == Situation::ClosedPort)
            dialogs.replaceInStrings(QStringLiteral("%1"), QString::number(port));
        FixtureDig dig;
        ConnectionHolder holder(daemon);
        if (situation == Situation::Busy)
            QVERIFY(holder.hold(QStringLiteral("busy/big.bin")));
        QTemporaryDir save;
        storeSettings({{QStringLiteral("Folder/") + server + '/' + module, save.path()}});
        // A retried transfer takes the server's port from the settings.
        if (where == Where::Transfer)
            storeSettings({{QStringLiteral("connexion/server/") + server, port}});
        DialogAnswerer answerer;
        Window w;
        TraceCapture trace;
        if (situation == Situation::WrongPassword) {
            answerer.enterText(QStringLiteral("carol"));
            answerer.enterText(QStringLiteral("wrong"));
            if (where == Where::Transfer)
                answerer.clickButton(QMessageBox::Yes);
            answerer.cancel();
        }
        // A cancelled login question ends the asking: nothing more is said. A failure no retry
        // can mend says nothing either.
        if (situation != Situation::WrongPassword && !dialogs.isEmpty())
            answerer.clickButton(where == Where::Transfer ? QMessageBox::No : QMessageBox::Ok);
        if (where == Where::ModuleList) {
            w.populateList(server, port);
            QVERIFY(moduleNames(w).isEmpty());
        } else {
            setBrowsedModule(w, server, port, module);
            if (where == Where::Listing) {
                remoteTreeOf(w)->listModule();
            } else {
                remoteTreeOf(w)->addTreeItem(QStringLiteral("readme.txt"), QStringLiteral("5 B "),
                                             QStringLiteral("5"), QStringLiteral("text"), QStringLiteral("2026/01/01"),
                                             false, QString(), nullptr);
                QVERIFY(clickRow(w, formOf(w).treeWidget->topLevelItem(0)));
                QVERIFY(waitSettled(w));
                formOf(w).treeWidget->clear();
            }
        }

        QCOMPARE(answerer.seen(), dialogs);
        QVERIFY(answerer.unexpected().isEmpty());
        for (const QString& dialog : dialogs)
            if (dialog.startsWith(messageBox(QString())))
                QVERIFY2(trace.contains(tracedBox(dialog)), qPrintable(tracedBox(dialog)));
        // Nothing else changed: no row, no file, no transfer, and a queue that is empty or
        // keeps the failed transfer's entry, marked as such.
        QCOMPARE(formOf(w).treeWidget->topLevelItemCount(), 0);
        QVERIFY(treeOf(save.path()).isEmpty());
        const QVector<QueueEntry> queued = queuedEntriesOf(w);
        QCOMPARE(queued.size(), where == Where::Transfer ? 1 : 0);
        for (const QueueEntry& entry : queued)
            QVERIFY(entry.path == "readme.txt" && entry.state == EntryState::Failed);
        QVERIFY(transferIdle(w));
    }

    // --- configurations of public daemons ---------------------------------------------

    void configurations_data()
    {
        QTest::addColumn<QStringList>("globals");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QStringList>("files"); // each holds its own path
        QTest::addColumn<QStringList>("listed"); // the module's root as rows
        QTest::addColumn<QStringList>("fetched"); // clicked in this order
        QTest::addColumn<QString>("dropped"); // the refused option transfers run without

        const QStringList files{"readme.txt", "notes.txt", "d/inner.txt"};
        const QStringList listed{"d", "notes.txt", "readme.txt"};
        const QStringList one{"readme.txt"};
        const QStringList two{"readme.txt", "notes.txt"}; // the second waits in the queue
        QTest::newRow("refuse options = checksum dry-run xattrs")
            << QStringList() << QStringList{"refuse options = checksum dry-run xattrs"} << Setup::Plain << files
            << listed << two << "xattrs";
        QTest::newRow("refuse options = xattrs acls delete")
            << QStringList() << QStringList{"refuse options = xattrs acls delete"} << Setup::Plain << files << listed
            << two << "xattrs";
        QTest::newRow("refuse options = perms")
            << QStringList() << QStringList{"refuse options = perms"} << Setup::Plain << files << listed << two
            << "perms";
        QTest::newRow("max connections = 1")
            << QStringList() << QStringList{"max connections = 1"} << Setup::Busy << files
            << QStringList{"big.bin", "d", "notes.txt", "readme.txt"} << two << "";
        QTest::newRow("exclude = index/")
            << QStringList() << QStringList{"exclude = index/"} << Setup::Plain
            << files + QStringList{"index/all.html", "d/index/deep.html"} << listed << one << "";
        QTest::newRow("ignore nonreadable = yes")
            << QStringList() << QStringList{"ignore nonreadable = yes", "uid = nobody", "gid = nogroup"}
            << Setup::Unreadable << files << listed << one << "";
        QTest::newRow("timeout = 5, slow transfer")
            << QStringList() << QStringList{"timeout = 5"} << Setup::Slow << files
            << QStringList{"d", "notes.txt", "readme.txt", "slow.bin"} << QStringList{"slow.bin"} << "";
        QTest::newRow("read only, list = no, hosts allow and deny")
            << QStringList() << QStringList{"read only = yes", "list = no", "hosts allow = 127.0.0.1", "hosts deny = *"}
            << Setup::Hidden << files << listed << one << "";
        QTest::newRow("charset = utf-8")
            << QStringList() << QStringList{"charset = utf-8"} << Setup::Plain
            << QStringList{"caf\u00e9.txt", "na\u00efve \u00df/\u00fcn\u00ef \u65e5\u672c.txt"}
            << QStringList{"caf\u00e9.txt", "na\u00efve \u00df"}
            << QStringList{"na\u00efve \u00df/\u00fcn\u00ef \u65e5\u672c.txt"} << "";
        QTest::newRow("use chroot = yes, numeric ids = yes")
            << QStringList{"use chroot = yes", "numeric ids = yes"} << QStringList() << Setup::Plain << files
            << listed << one << "";
    }
    void configurations()
    {
        QFETCH(QStringList, globals);
        QFETCH(QStringList, options);
        QFETCH(Setup, setup);
        QFETCH(QStringList, files);
        QFETCH(QStringList, listed);
        QFETCH(QStringList, fetched);
        QFETCH(QString, dropped);
        if ((setup == Setup::Unreadable || globals.contains("use chroot = yes")) && geteuid() != 0)
            QSKIP("The daemon changes its user or root only when it runs as root");
        RsyncDaemon daemon;
        daemon.setGlobalOptions(globals);
        daemon.addModule(mirror, QStringLiteral("Mirror"), options);
        for (const QString& file : files)
            daemon.writeFile(mirror, file, file.toUtf8() + '\n');
        if (setup == Setup::Busy)
            daemon.writeSizedFile(mirror, QStringLiteral("big.bin"), 3 * 1024 * 1024);
        if (setup == Setup::Slow)
            daemon.writeSizedFile(mirror, QStringLiteral("slow.bin"), 4400000);
        if (setup == Setup::Unreadable) {
            const QString locked = daemon.writeFile(mirror, QStringLiteral("locked.bin"), "locked\n");
            QVERIFY(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
            // The daemon reads as nobody: the folders on its way must let it through.
            QVERIFY(QFile::setPermissions(daemon.root(), QFile::permissions(daemon.root()) | QFileDevice::ExeOther));
        }
        QVERIFY(daemon.start());
        QTemporaryDir save;
        storeSettings(daemonSettings(daemon.port(), save.path(), {mirror}));
        DialogAnswerer answerer;
        ConnectionHolder holder(daemon);
        Window w;
        TraceCapture trace;
        if (setup == Setup::Slow) {
            // About five and a half seconds, longer than the daemon's timeout.
            setBandwidth(w, 800, 0);
        }
        QStringList dialogs;
        if (setup == Setup::Hidden) {
            QVERIFY(moduleNames(w).isEmpty());
            answerer.enterText(mirror);
            dialogs << QStringLiteral("Brevoli Request\nHidden service name");
            QVERIFY(call(&w, "on_actionHiddenService_triggered"));
        } else {
            QCOMPARE(moduleNames(w), QStringList{mirror});
            if (setup == Setup::Busy) {
                QVERIFY(holder.hold(mirror + QStringLiteral("/big.bin")));
                answerer.clickButton(QMessageBox::Ok);
                dialogs << rsyncErrorBox(protocolError() + '\n' + busy);
                QVERIFY(chooseModule(w, mirror));
                QCOMPARE(formOf(w).treeWidget->topLevelItemCount(), 0);
                QVERIFY(holder.release());
            }
            QVERIFY(chooseModule(w, mirror));
        }
        QCOMPARE(rowNames(w), listed);
        QList<QTreeWidgetItem*> rows;
        for (const QString& path : fetched)
            rows << treeRow(w, path);
        QVERIFY(!rows.contains(nullptr));
        if (setup == Setup::Busy) {
            // The queue's transfers wait for a free connection: the user retries once it is.
            QVERIFY(holder.hold(mirror + QStringLiteral("/big.bin")));
            answerer.queue([&](QWidget* box) {
                holder.release();
                qobject_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click();
            });
            dialogs << retryQuestion(protocolError() + '\n' + busy);
        }
        // Clicked one after the other: the first starts, the others wait in the queue.
        for (QTreeWidgetItem* row : rows)
            QVERIFY(clickRow(w, row));
        QVERIFY(waitIdle(w, 30000));

        for (const QString& path : fetched)
            QCOMPARE(fileContents(save.filePath(path.section('/', -1))),
                     fileContents(daemon.modulePath(mirror) + '/' + path));
        QCOMPARE(answerer.seen(), dialogs);
        QVERIFY(answerer.unexpected().isEmpty());
        // A refused option: the refused transfer runs again at once, and the later ones
        // start without it.
        const QStringList transfers = trace.lines().filter(QStringLiteral(" -aXP "));
        QCOMPARE(transfers.size(), fetched.size() + (dropped.isEmpty() && setup != Setup::Busy ? 0 : 1));
        const QString without = QStringLiteral(" -aXP --no-") + dropped + ' ';
        for (int i = 0; !dropped.isEmpty() && i < transfers.size(); ++i)
            QVERIFY2(transfers[i].contains(without) == (i > 0), qPrintable(transfers[i]));
        QCOMPARE(trace.lines().filter(QStringLiteral("the server refuses --")).size(), dropped.isEmpty() ? 0 : 1);
        // The presence test is let in, though the daemon may refuse its dry run.
        if (!dropped.isEmpty())
            QVERIFY(w.testServerPresence(mirror));
        if (setup == Setup::Hidden) {
            // Remembered, and found again when the server is chosen again.
            w.populateList(localhost(), daemon.port());
            QCOMPARE(moduleNames(w), QStringList{mirror});
        }
    }
};

QTEST_MAIN(DaemonsTest)
#include "tst_daemons.moc"
