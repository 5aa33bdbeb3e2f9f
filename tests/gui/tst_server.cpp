// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "addresses.h"
#include "digoutput.h"
#include "mainwindow.h"
#include "testsupport.h"
#include "transferend.h"
#include "ui_mainwindow.h"
#include "windowdriver.h"

#include <QtTest>
#include <QInputDialog>
#include <QTcpServer>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <memory>

using namespace testsupport;
using namespace windowdriver;

namespace {

// The text expected in the box for rsync's exit code 10 in testRsyncReturn.
const QString socketErrorText = QStringLiteral("Error in socket I/O. There was an error with the socket input/output.");
// The box of a module list from a port where nothing listens, with rsync's words.
QString refusedConnectionText(const QString& port)
{
    // Builds the expected refusal text for a given port. The port is text, so a "{closed}"
    // placeholder can pass through and be resolved later.
    return "Nothing listens on port " + port + " of 127.0.0.1.\nrsync said: [Receiver] failed to connect to 127.0.0.1 "
           "(127.0.0.1): Connection refused (111)";
}
// The address of every daemon in these tests, written as the window stores and shows it.
const QString server = QStringLiteral("127.0.0.1");

QStringList rows(const MainWindow& window)
{
    // Collects the module rows as shown. Each is a name, a newline, a tab and the module's
    // comment, which is empty for hidden modules.
    QStringList texts;
    for (int i = 0; i < formOf(window).listWidget->count(); ++i)
        texts << formOf(window).listWidget->item(i)->text();
    return texts;
}

QVariantMap lastServer(const QString& port)
{
    // Settings that make a new window list the local daemon on the given port at start.
    return {{QStringLiteral("connexion/lastServer"), server}, {QStringLiteral("connexion/lastPort"), port}};
}

bool tracedInOrder(const TraceCapture& trace, const QStringList& fragments)
{
    // True when the fragments appear in the trace in the given order, each in a later line than
    // the one before, with other lines allowed between. Each line advances at most one fragment.
    // Example: fragments {"A","B"} over lines "B","A","x","B" move next 0,1,1,2, so the result is
    // true; lines "B","A" stop at 1 and give false.
    int next = 0;
    for (const QString& line : trace.lines())
        if (next < fragments.size() && line.contains(fragments[next]))
            ++next;
    return next == fragments.size();
}

bool rsyncTraced(const TraceCapture& trace)
{
    // Any line with rsync's path means a listing or transfer command ran.
    return trace.contains(QStringLiteral("/usr/bin/rsync"));
}

// Picks an entry of the server history as a user does from the box's list.
bool pickFromHistory(MainWindow& window, const QString& text)
{
    // Returns false when the text is not in the history. The index is first cleared to -1, so
    // setting it emits a change even when that entry is already current, as a user's pick does.
    KHistoryComboBox* box = formOf(window).khistorycombobox;
    const int index = box->findText(text);
    if (index < 0)
        return false;
    box->setCurrentIndex(-1);
    box->setCurrentIndex(index);
    return true;
}

void pressConnect(MainWindow& window, const QString& portText)
{
    // The port text is set first so the click connects with it; an empty text is passed as it is.
    formOf(window).portEdit->setText(portText);
    QTest::mouseClick(formOf(window).connectButton, Qt::LeftButton);
}

// While it lives no file descriptor is left, so no child process can be started.
class DescriptorsExhausted
{
public:
    // getrlimit saves the limit for the destructor. The soft limit is lowered to one past the
    // highest descriptor open in /proc/self/fd, then /dev/null is opened until open fails, filling
    // every free lower number. Example: with 0, 1, 2 and 7 open, the limit becomes 8 and
    // descriptors 3 to 6 are taken. O_CLOEXEC keeps the fillers out of child processes.
    DescriptorsExhausted()
    {
        getrlimit(RLIMIT_NOFILE, &m_saved);
        int highest = 0;
        const QStringList open = QDir(QStringLiteral("/proc/self/fd"))
                                     .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QString& fd : open)
            highest = qMax(highest, fd.toInt());
        rlimit low = m_saved;
        low.rlim_cur = rlim_t(highest) + 1;
        setrlimit(RLIMIT_NOFILE, &low);
        for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
            m_fillers << fd;
    }
    ~DescriptorsExhausted()
    {
        // Closes every filler, then restores the saved limit, so descriptors can be opened again
        // once the object is gone.
        for (int fd : m_fillers)
            ::close(fd);
        setrlimit(RLIMIT_NOFILE, &m_saved);
    }

private:
    rlimit m_saved;
    QList<int> m_fillers;
};

// ProcessEnd tells how the process handed to testRsyncReturn stands before the call; HiddenAnswer
// tells how a row answers the hidden-module dialog.
enum ProcessEnd { RunToEnd, LeftRunning, NeverStarted };
enum HiddenAnswer { KnownName, UnknownName, Cancel, EmptyName };

} // namespace

// These declarations let QTest::addColumn and QFETCH take the two enums.
Q_DECLARE_METATYPE(ProcessEnd)
Q_DECLARE_METATYPE(HiddenAnswer)

class ServerTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<RsyncDaemon> m_daemon;
    // Holds paths that do not exist: an empty PATH directory and a missing rsync program.
    QTemporaryDir m_dir;
    // A local port where nothing listens, taken once for the connection-refused cases.
    quint16 m_closedPort = 0;
    // Every dig run of a test is logged; it answers as the test sets (empty: no such name).
    FixtureDig m_dig;

    QString port() const { return QString::number(m_daemon->port()); }
    // Replaces "{port}" with the shared daemon's port and "{closed}" with the closed port. For
    // example, "--port={port}" becomes "--port=40123" when the daemon listens on 40123.
    QString resolve(QString text) const
    {
        return text.replace(QLatin1String("{port}"), port())
            .replace(QLatin1String("{closed}"), QString::number(m_closedPort));
    }
    void setDigAnswer(const QString& answer)
    {
        // An empty answer clears the fixture's answer, which the field comment calls no such name;
        // any other text is handed over as UTF-8.
        if (answer.isEmpty())
            m_dig.clearAnswer();
        else
            m_dig.setAnswer(answer.toUtf8());
    }

private slots:
    void initTestCase()
    {
        // One daemon serves the whole class. It is started once, and its port stays the same for
        // every test.
        nameApplication();
        m_daemon.reset(new RsyncDaemon);
        m_daemon->addStandardModules();
        // Unlisted, named as the hidden-module dialog proposes.
        m_daemon->addModule(QStringLiteral("test"), QString(), {QStringLiteral("list = no")});
        m_daemon->writeFile(QStringLiteral("test"), QStringLiteral("inside.txt"), "kept out of the list\n");
        QVERIFY(m_daemon->start());
        m_closedPort = closedPort();
    }

    void init()
    {
        // Each test starts with no settings, an empty dig log and no dig answer.
        clearSettings();
        m_dig.clearCalls();
        m_dig.clearAnswer();
    }

    void cleanup() { clearQuitRequest(); }

    // ------------------------------------------------------------ address validation

    void validateServer_data()
    {
        // version is what validateServer must return: 4 or 6 for an address family, 0 when none is
        // found or the text is refused. dig runs once, with the name queried for A and then AAAA;
        // address literals and option-like texts never reach it.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<uint>("version");
        QTest::addColumn<QStringList>("digArguments"); // empty: dig must not run
        QTest::addColumn<QString>("traced");
        const QString name = QStringLiteral("files.example");
        const QString a = digOutput(name, {digRecord(name, "A", "192.0.2.7")});
        const QString aaaa = digOutput(name, {digRecord(name, "AAAA", "2001:db8::7")});
        const QStringList lookup{name, "A", name, "AAAA"};
        QTest::newRow("A answer") << name << a << 4u << lookup << "ip Address is => 192.0.2.7";
        QTest::newRow("AAAA answer") << name << aaaa << 6u << lookup << "ip Address is => 2001:db8::7";
        QTest::newRow("alias first")
            << name << digOutput(name, {digRecord(name, "CNAME", "other.example."), digRecord("other.example", "A", "192.0.2.7")})
            << 4u << lookup << "ip Address is => 192.0.2.7";
        // The A query's output is empty and the AAAA answer follows it, so the result is 6.
        QTest::newRow("only the AAAA query answered")
            << name << digOutput(name, {}) + aaaa << 6u << lookup << "ip Address is => 2001:db8::7";
        QTest::newRow("no answer section") << name << QString() << 0u << lookup << "Returning ip version: 0";
        QTest::newRow("ipv4 literal") << "192.168.1.20" << aaaa << 4u << QStringList() << "Returning ip version: 4";
        QTest::newRow("ipv6 literal") << "2001:db8:0:0:0:0:0:1" << a << 6u << QStringList() << "Returning ip version: 6";
        QTest::newRow("shortened ipv6 is an address") << "2001:db8::1" << a << 6u << QStringList() << "Returning ip version: 6";
        QTest::newRow("ipv6 loopback is an address") << "::1" << a << 6u << QStringList() << "Returning ip version: 6";
        // dig gets the address without the blanks, and the traced address comes from dig's A
        // answer.
        QTest::newRow("spaces trimmed for dig only")
            << "  192.168.1.20 " << a << 4u << QStringList{"192.168.1.20", "A", "192.168.1.20", "AAAA"}
            << "ip Address is => 192.0.2.7";
        // dig answers nothing for localhost, yet the result is 4, so a name dig cannot resolve is
        // not necessarily refused.
        QTest::newRow("name of the hosts file, unknown to dig") << "localhost" << QString() << 4u
            << QStringList{"localhost", "A", "localhost", "AAAA"} << "Returning ip version: 4";
        // Texts that begin with "-", even after blanks, are refused with 0 before dig runs.
        QTest::newRow("option -e") << "-e x" << a << 0u << QStringList() << "Returning ip version: 0";
        QTest::newRow("option --rsh") << "--rsh=x" << a << 0u << QStringList() << "Returning ip version: 0";
        QTest::newRow("option after spaces") << "  -x" << a << 0u << QStringList() << "Returning ip version: 0";
    }
    void validateServer()
    {
        QFETCH(QString, text);
        QFETCH(QString, answer);
        QFETCH(uint, version);
        QFETCH(QStringList, digArguments);
        QFETCH(QString, traced);
        setDigAnswer(answer);
        MainWindow window;
        TraceCapture trace;
        QCOMPARE(window.validateServer(text), version);
        QVERIFY2(trace.contains(traced), qPrintable(trace.lines().join('\n')));
        // One call is expected, with "dig" as its program followed by the arguments, or none when
        // the row's list is empty.
        const QList<QStringList> expected =
            digArguments.isEmpty() ? QList<QStringList>() : QList<QStringList>{QStringList{"dig"} + digArguments};
        QCOMPARE(m_dig.calls(), expected);
    }

    // With PATH pointing to an empty directory, dig cannot be found. A name then gives 0, address
    // literals still give 4 and 6 by their form, and nothing is logged.
    void validateServerWithoutDig()
    {
        setDigAnswer(digOutput(QStringLiteral("files.example"), {digRecord("files.example", "A", "192.0.2.7")}));
        MainWindow window;
        PathOverride path(m_dir.filePath(QStringLiteral("empty")));
        QCOMPARE(window.validateServer(QStringLiteral("files.example")), 0u);
        QCOMPARE(window.validateServer(QStringLiteral("192.168.1.20")), 4u);
        QCOMPARE(window.validateServer(QStringLiteral("2001:db8:0:0:0:0:0:1")), 6u);
        QVERIFY(m_dig.calls().isEmpty());
    }

    // ------------------------------------------------------------------ presence test

    void presence_data()
    {
        // A module counts as present when the daemon knows it, listed or not, even when it refuses
        // the password; only an unknown name is absent. Version 0 leaves the address family unset.
        QTest::addColumn<QString>("module");
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("present");
        QTest::newRow("listed") << "pub" << 4 << true;
        QTest::newRow("listed, no version") << "pub" << 0 << true;
        QTest::newRow("password refused") << "priv" << 4 << true;
        QTest::newRow("unlisted") << "ghost" << 4 << true;
        QTest::newRow("unknown") << "nothere" << 4 << false;
    }
    void presence()
    {
        QFETCH(QString, module);
        QFETCH(int, version);
        QFETCH(bool, present);
        DialogAnswerer answerer;
        MainWindow window;
        // changeBrowsed edits the window's browsed place before the probe.
        changeBrowsed(window, [&](Place& place) {
            place.server = server;
            place.port = m_daemon->port();
            place.ipversion = version;
        });
        QCOMPARE(window.testServerPresence(module), present);
        QVERIFY(answerer.seen().isEmpty());
    }

    // With no descriptors left, rsync cannot start, and presence must be reported as false.
    void presenceWhenRsyncCannotStart()
    {
        MainWindow window;
        changeBrowsed(window, [&](Place& place) {
            place.server = server;
            place.port = m_daemon->port();
        });
        bool present = true;
        {
            DescriptorsExhausted exhausted;
            QProcess probe;
            probe.start(QStringLiteral("/bin/true"), QStringList());
            // The probe proves the exhaustion works before the window is asked.
            QVERIFY(!probe.waitForStarted());
            present = window.testServerPresence(QStringLiteral("pub"));
        }
        // Checked after the scope, once the descriptors have been restored.
        QVERIFY(!present);
    }

    // The client connects, the daemon never speaks: rsync is still waiting when the test gives up.
    void presenceWhenDaemonNeverAnswers()
    {
        // Port 0 lets the system choose a free port. The server never writes to a connection, so
        // the probe waits until the window gives up.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        MainWindow window;
        changeBrowsed(window, [&](Place& place) {
            place.server = server;
            place.port = silent.serverPort();
        });
        QVERIFY(!window.testServerPresence(QStringLiteral("pub")));
    }

    // ------------------------------------------------------------------ module listing

    void populateList_data()
    {
        // store holds the settings written before the window starts, with placeholders. boxes
        // lists the message boxes expected, each answered with Ok.
        QTest::addColumn<QVariantMap>("store");
        QTest::addColumn<QString>("picked"); // null: no history entry picked
        QTest::addColumn<QString>("typed");  // null: nothing typed in the server box
        QTest::addColumn<QString>("portText"); // null: connect button not pressed
        QTest::addColumn<QStringList>("traced");
        QTest::addColumn<QString>("savedServer"); // null: nothing saved
        QTest::addColumn<QString>("savedPort");
        QTest::addColumn<QString>("portEditText");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QStringList>("boxes");
        const QString listing = QStringLiteral("/usr/bin/rsync -4 --contimeout=20 --port={port} [127.0.0.1]::");
        const QStringList modules{"pub\n\tPublic mirror", "priv\n\tPrivate stuff"};

        // The ghost module is marked hidden, so it is listed after the daemon's own modules with
        // an empty comment.
        QVariantMap same = lastServer("{port}");
        same.insert(QStringLiteral("Hidden/127.0.0.1/ghost"), true);
        QTest::newRow("same server and port")
            << same << QString() << QString() << "{port}" << QStringList{listing, "Saving server configuration in settings"}
            << server << "{port}" << "{port}" << modules + QStringList{"ghost\n\t"} << QStringList();

        // At start, the stored closed port is refused and a box is shown. The connect button with
        // the real port then lists the modules and saves the server.
        QTest::newRow("port changed with the connect button")
            << lastServer("{closed}") << QString() << QString() << "{port}"
            << QStringList{"Port changed", listing, "Saving server configuration in settings"} << server << "{port}"
            << "{port}" << modules << QStringList{rsyncErrorBox(refusedConnectionText("{closed}"))};

        // An empty last server: the box keeps the restored history and nothing is listed at start.
        QVariantMap saved = lastServer("873");
        saved.insert(QStringLiteral("connexion/lastServer"), QString());
        saved.insert(QStringLiteral("connexion/server/127.0.0.1"), "{port}");
        saved.insert(QStringLiteral("connexion/server/ipversion"), 4);
        saved.insert(QStringLiteral("kHistoryComboBox"), QStringList{server});
        // The server is picked from the restored history, and its port comes from its saved entry
        // rather than from lastPort.
        QTest::newRow("saved server chosen from the history")
            << saved << server << QString() << QString()
            << QStringList{"Server changed", "Server configuration exists in settings", listing,
                           "Saving server configuration in settings"}
            << server << "{port}" << "{port}" << modules << QStringList();

        // Blanks around a typed server are not part of it: typed again, the daemon listed
        // already is left as it is.
        QTest::newRow("same server typed with blanks")
            << lastServer("{port}") << QString() << " 127.0.0.1" << QString()
            << QStringList{"typingRested() => 127.0.0.1:{port}/ is listed already"} << server << "{port}" << "{port}"
            << modules << QStringList();

        // An empty port field is passed to rsync as port 0, the field stays empty and nothing is
        // listed.
        QTest::newRow("empty port field")
            << lastServer("{port}") << QString() << QString() << ""
            << QStringList{"Port changed", "/usr/bin/rsync -4 --contimeout=20 --port=0 [127.0.0.1]::"}
            << server << "{port}" << "" << QStringList() << QStringList{rsyncErrorBox(refusedConnectionText("873"))};
    }
    void populateList()
    {
        QFETCH(QVariantMap, store);
        QFETCH(QString, picked);
        QFETCH(QString, typed);
        QFETCH(QString, portText);
        QFETCH(QStringList, traced);
        QFETCH(QString, savedServer);
        QFETCH(QString, savedPort);
        QFETCH(QString, portEditText);
        QFETCH(QStringList, listed);
        QFETCH(QStringList, boxes);
        // Only plain string values are resolved; booleans, numbers and the history's string list
        // are stored as given.
        for (auto it = store.begin(); it != store.end(); ++it)
            if (it.value().type() == QVariant::String)
                it.value() = resolve(it.value().toString());
        storeSettings(store);
        DialogAnswerer answerer;
        // One Ok is queued per expected box before the window is built, since the listing at start
        // may already show one.
        for (int i = 0; i < boxes.size(); ++i)
            answerer.clickButton(QMessageBox::Ok);
        MainWindow window;
        TraceCapture trace;
        if (!picked.isNull())
            QVERIFY(pickFromHistory(window, picked));
        if (!typed.isNull())
            formOf(window).khistorycombobox->setCurrentText(typed);
        // Waits until the typing pause has passed, so any listing it starts has run before the
        // checks.
        QVERIFY(waitTypingRested(window));
        if (!portText.isNull())
            pressConnect(window, resolve(portText));

        for (QString& fragment : traced)
            fragment = resolve(fragment);
        QVERIFY2(tracedInOrder(trace, traced), qPrintable(trace.lines().join('\n')));
        // One pick, one listing: the history taking the server in lists nothing else.
        if (!picked.isNull())
            QCOMPARE(trace.lines().filter(QStringLiteral("populateList() => Populating")).size(), 1);
        QCOMPARE(rows(window), listed);
        QCOMPARE(formOf(window).portEdit->text(), resolve(portEditText));
        for (QString& box : boxes)
            box = resolve(box);
        QCOMPARE(answerer.seen(), boxes);
        QVERIFY(answerer.unexpected().isEmpty());
        // No module is browsed, because listing alone opens none.
        QVERIFY(rowNames(window).isEmpty());
        // Without a saved server, nothing may exist under connexion/server and the history must
        // equal what was stored. Otherwise the server's port and ipversion 4 must be stored, and
        // the history must hold the server.
        if (savedServer.isNull()) {
            QSettings stored;
            stored.beginGroup(QStringLiteral("connexion/server"));
            QCOMPARE(stored.childKeys(), QStringList());
            QCOMPARE(formOf(window).khistorycombobox->historyItems(), store.value("kHistoryComboBox").toStringList());
        } else {
            QCOMPARE(storedSetting(QStringLiteral("connexion/server/") + savedServer).toString(), resolve(savedPort));
            QCOMPARE(storedSetting(QStringLiteral("connexion/server/ipversion")).toInt(), 4);
            QVERIFY(formOf(window).khistorycombobox->historyItems().contains(savedServer));
        }
    }

    void listingOfDaemonWithMotd()
    {
        RsyncDaemon daemon;
        daemon.addModule(QStringLiteral("alpha"), QStringLiteral("first part\tsecond part"));
        daemon.addModule(QStringLiteral("my files"), QStringLiteral("Shared files"));
        daemon.writeFile(QStringLiteral("my files"), QStringLiteral("inside.txt"), "shared\n");
        daemon.addMembersModule(QStringLiteral("priv"), QStringLiteral("Private stuff"), {{"carol", "secret"}});
        daemon.addModule(QStringLiteral("ghost"), QString(), {QStringLiteral("list = no")});
        // A motd line holding a tab is no module: only module names are padded before it.
        QVERIFY(writeLocalFile(daemon.root() + QStringLiteral("/motd"), "Welcome to test daemon\nRules:\tbe nice\n"));
        QVERIFY(daemon.start());
        QVariantMap store = lastServer(QString::number(daemon.port()));
        // "gone" is marked hidden but the daemon lacks it, so it is not listed, yet its setting
        // stays. priv is both listed and hidden, so it shows twice: first with its comment, then
        // as a hidden row.
        for (const char* module : {"ghost", "gone", "priv"})
            store.insert(QStringLiteral("Hidden/127.0.0.1/") + module, true);
        storeSettings(store);
        DialogAnswerer answerer;
        MainWindow window;
        // alpha's comment is cut at its tab, so only "first part" is shown.
        QCOMPARE(rows(window), (QStringList{"alpha\n\tfirst part", "my files\n\tShared files", "priv\n\tPrivate stuff",
                                            "ghost\n\t", "priv\n\t"}));
        QVERIFY(QSettings().contains(QStringLiteral("Hidden/127.0.0.1/gone")));
        // a module named with a blank can be browsed under its own name
        QVERIFY(chooseModule(window, QStringLiteral("my files")));
        QCOMPARE(rowNames(window), QStringList{QStringLiteral("inside.txt")});
        QVERIFY(answerer.seen().isEmpty());
    }

    // Typing lists once the keys rest, not at each key: "a" and "ab" are never looked up.
    void typingListsOnceItRests()
    {
        DialogAnswerer answerer;
        MainWindow window;
        TraceCapture trace;
        // Queued for the one box that says abc cannot be used.
        answerer.clickButton(QMessageBox::Ok); // abc does not resolve
        QTest::keyClicks(formOf(window).khistorycombobox->lineEdit(), QStringLiteral("abc"));
        QVERIFY(waitTypingRested(window));
        // Captures the port and server of each listing call in the trace. Typing "abc" must give a
        // single call, at the default port 873.
        const QRegularExpression call(QStringLiteral("populateList.* - port: (\\d+) - server: (.*)$"));
        QStringList calls;
        for (const QString& line : trace.lines()) {
            const QRegularExpressionMatch match = call.match(line);
            if (match.hasMatch())
                calls << match.captured(1) + ' ' + match.captured(2);
        }
        QCOMPARE(calls, (QStringList{"873 abc"}));
        QCOMPARE(answerer.seen().size(), 1);
        QVERIFY(answerer.unexpected().isEmpty());
    }

    // ------------------------------------------------------------------ hidden modules

    void hiddenService_data()
    {
        // answer picks how the dialog is closed; typed is the text entered.
        QTest::addColumn<HiddenAnswer>("answer");
        QTest::addColumn<QString>("typed");
        QTest::newRow("a module the daemon has") << KnownName << "test";
        QTest::newRow("a name the daemon does not know") << UnknownName << "nosuch";
        QTest::newRow("cancelled") << Cancel << "test";
        QTest::newRow("empty name") << EmptyName << "";
    }
    void hiddenService()
    {
        QFETCH(HiddenAnswer, answer);
        QFETCH(QString, typed);
        storeSettings(lastServer(port()));
        DialogAnswerer answerer;
        MainWindow window;
        const QStringList modules = rows(window);
        // "unseen" changes only if the dialog appears, and the dialog must then propose an empty
        // name.
        QString proposed = QStringLiteral("unseen");
        answerer.queue([&](QWidget* dialog) {
            auto input = qobject_cast<QInputDialog*>(dialog);
            QVERIFY(input);
            proposed = input->textValue();
            input->setTextValue(typed);
            // reject cancels, while done(Accepted) accepts even an empty text.
            if (answer == Cancel)
                input->reject();
            else
                input->done(QDialog::Accepted);
        });
        // An unknown name adds a second box, answered with Ok.
        if (answer == UnknownName)
            answerer.clickButton(QMessageBox::Ok);
        QVERIFY(call(&window, "on_actionHiddenService_triggered"));
        QCOMPARE(proposed, QString());
        QVERIFY(answerer.unexpected().isEmpty());
        const bool added = answer == KnownName;
        // Only a module the daemon has is stored, under Hidden/<server>/<name>.
        QCOMPARE(QSettings().contains(QStringLiteral("Hidden/127.0.0.1/") + typed), added);
        QCOMPARE(answerer.seen().size(), answer == UnknownName ? 2 : 1);
        if (answer == UnknownName)
            QCOMPARE(answerer.seen().last(),
                     messageBox("The server 127.0.0.1 has no module named nosuch, so it was not added."));
        if (!added) {
            QCOMPARE(rows(window), modules);
            QVERIFY(rowNames(window).isEmpty());
            return;
        }
        // Accepting a known module browses it at once: it is added after the listed rows, and its
        // file is shown.
        QCOMPARE(browsedOf(window).place.module, QStringLiteral("test"));
        QCOMPARE(rows(window), modules + QStringList{"test\n\t"});
        QCOMPARE(rowNames(window), QStringList{"inside.txt"});

        // Listed again after the daemon's own modules, since the daemon has it.
        window.populateList(server, m_daemon->port());
        QCOMPARE(rows(window), modules + QStringList{"test\n\t"});
        QVERIFY(answerer.seen().size() == 1);
    }

    // ------------------------------------------------------------ rsync exit reporting

    void testRsyncReturn_data()
    {
        // Each row runs a process that ends as the row's end says, then asks testRsyncReturn
        // whether it failed and which box it showed. Only exit 0 reports no failure.
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<ProcessEnd>("end");
        QTest::addColumn<bool>("stopAsked");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<QString>("box"); // null: no box
        const QString sh = QStringLiteral("/bin/sh");
        QTest::newRow("exit 0") << sh << QStringList{"-c", "exit 0"} << RunToEnd << true << false << QString();
        QTest::newRow("exit 10") << sh << QStringList{"-c", "exit 10"} << RunToEnd << false << true
                                 << rsyncErrorBox(socketErrorText);
        QTest::newRow("exit code without text") << sh << QStringList{"-c", "exit 7"} << RunToEnd << false << true
                                                << rsyncErrorBox(QString());
        // The shell kills itself with SIGSEGV, so it ends by a crash rather than an exit code.
        QTest::newRow("crash") << sh << QStringList{"-c", "kill -SEGV $$"} << RunToEnd << false << true
                               << rsyncErrorBox("rsync stopped unexpectedly.");
        QTest::newRow("never started")
            << m_dir.filePath("no-such-rsync") << QStringList() << NeverStarted << false << true
            << rsyncErrorBox("rsync could not be started: it is missing or cannot be run.");
        // sleep 30 is still running when asked, and the box must report a 10 s timeout.
        QTest::newRow("still running")
            << QStringLiteral("/bin/sleep") << QStringList{"30"} << LeftRunning << false << true
            << rsyncErrorBox("The server did not answer within 10 s.");
    }
    void testRsyncReturn()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(ProcessEnd, end);
        QFETCH(bool, stopAsked);
        QFETCH(bool, failed);
        QFETCH(QString, box);
        DialogAnswerer answerer;
        MainWindow window;
        if (!box.isNull())
            answerer.clickButton(QMessageBox::Ok);
        QProcess process;
        process.start(program, arguments);
        // A missing program must fail to start.
        if (end == NeverStarted)
            QVERIFY(!process.waitForStarted());
        else
            QVERIFY(process.waitForStarted());
        if (end == RunToEnd)
            QVERIFY(process.waitForFinished());
        // A listing's end says nothing about a transfer the user asked to stop.
        const StopReason stop = stopAsked ? StopReason::User : StopReason::None;
        // The stop reason is set before the check and must be unchanged after it.
        transferOf(window)->stop(stop);
        QCOMPARE(window.testRsyncReturn(&process), failed);
        QCOMPARE(answerer.seen(), box.isNull() ? QStringList() : QStringList{box});
        QVERIFY(answerer.unexpected().isEmpty());
        QVERIFY(transferOf(window)->stopReason() == stop);
        // Ends the process left running before it is destroyed.
        process.kill();
        process.waitForFinished();
    }

    // ------------------------------------------------------------- empty and bad servers

    void firstRunShowsNothing()
    {
        // With no stored server, the listing code runs and finishes without starting rsync and
        // without any dialog.
        DialogAnswerer answerer;
        TraceCapture trace;
        {
            MainWindow window;
            window.show();
            // Shown, and past the rest after typing that would list a server typed at the start.
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QVERIFY(waitTypingRested(window));
            QVERIFY(rows(window).isEmpty());
        }
        QVERIFY(answerer.seen().isEmpty());
        QVERIFY(tracedInOrder(trace, {"listServices() => Listing services offered by server", "listServices finished"}));
        QVERIFY(!rsyncTraced(trace));
    }

    void emptiedServerBoxListsNothing()
    {
        // The stored server makes the window list the shared daemon's two standard modules at
        // start.
        storeSettings(lastServer(port()));
        DialogAnswerer answerer;
        MainWindow window;
        QCOMPARE(rows(window).size(), 2);
        TraceCapture trace;
        // Emptying the box must clear the rows without running rsync.
        formOf(window).khistorycombobox->setCurrentText(QString());
        QVERIFY(waitTypingRested(window));
        QVERIFY(rows(window).isEmpty());
        QVERIFY(tracedInOrder(trace, {"listServices() => Listing services offered by server", "listServices finished"}));
        QVERIFY(!rsyncTraced(trace));
        QVERIFY(answerer.seen().isEmpty());
    }

    void unreachableServerIsReported()
    {
        // The closed port is refused at start: one box appears and no rows are listed.
        storeSettings(lastServer(QString::number(m_closedPort)));
        DialogAnswerer answerer;
        answerer.clickButton(QMessageBox::Ok);
        MainWindow window;
        QVERIFY(rows(window).isEmpty());
        QCOMPARE(answerer.seen(), QStringList{rsyncErrorBox(refusedConnectionText(QString::number(m_closedPort)))});
    }

    void optionLikeServer_data()
    {
        // Server texts that look like rsync options.
        QTest::addColumn<QString>("text");
        QTest::newRow("-e x") << "-e x";
        QTest::newRow("--rsh=x") << "--rsh=x";
    }
    void optionLikeServer()
    {
        QFETCH(QString, text);
        // dig is given an answer, so its absence from the log shows the text was refused before
        // any lookup.
        setDigAnswer(digOutput(text, {digRecord(text, "A", "192.0.2.7")}));
        DialogAnswerer answerer;
        answerer.clickButton(QMessageBox::Ok);
        MainWindow window;
        TraceCapture trace;
        QTest::keyClicks(formOf(window).khistorycombobox->lineEdit(), text);
        // Connecting with an empty port must list nothing, and neither rsync nor dig may run.
        pressConnect(window, QString());
        QVERIFY(rows(window).isEmpty());
        QVERIFY(!rsyncTraced(trace));
        QVERIFY(m_dig.calls().isEmpty());
        QCOMPARE(answerer.seen().size(), 1);
        // Said at the first keystroke, "-", and not again for the rest of the text.
        QVERIFY(answerer.seen().first().contains(QStringLiteral("not valid")));
        QVERIFY(answerer.unexpected().isEmpty());
    }
};

QTEST_MAIN(ServerTest)
#include "tst_server.moc"
