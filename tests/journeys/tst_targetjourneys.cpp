// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "journey.h"
#include "windowdriver.h"
#include "xinput.h"

#include <QtTest>

using namespace testsupport;
using namespace windowdriver;

// What Brevoli talks to and writes to is the daemon and module the person chose, and the one
// the window shows: from a fresh start, through the real window on an X server of the test's
// own. Checked by the files on both sides, the daemon's log and the stored settings.
class TargetJourneysTest : public Journey
{
    Q_OBJECT

    // The program's working folder, where rsync would write what it took for a local path.
    QTemporaryDir workingFolder;
    QString startFolder;

    static QStringList entriesOf(const QString& folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    static QString highlightedModule(MainWindow& w)
    {
        const QList<QListWidgetItem*> rows = formOf(w).listWidget->selectedItems();
        return rows.isEmpty() ? QString() : moduleNameFromRow(rows.first()->text());
    }

    // The tree lists that name at its top, and nothing is being listed.
    static bool treeShows(MainWindow& w, const QString& name)
    {
        return waitUntil([&] { return rowNamed(w, name) && !QApplication::overrideCursor(); }, 30000);
    }

    // A fresh window on a module of the daemon typed as `server`, listed with that row at its top.
    bool showModule(const RsyncDaemon& daemon, const QString& server, const QString& module, const QString& row)
    {
        MainWindow& w = start();
        return typeServer(w, server, daemon.port()) && modulesShown(w, {module}) && clickModule(w, module)
            && treeShows(w, row);
    }

    // A daemon's writable module "incoming", holding "old.txt".
    static void addIncoming(RsyncDaemon& daemon)
    {
        daemon.addModule("incoming", "Incoming", {"read only = no"});
        daemon.writeFile("incoming", "old.txt", "old\n");
    }

    // A local file to upload, in a folder of the test's.
    static QString localFile(const QTemporaryDir& local)
    {
        const QString file = local.filePath("sent.txt");
        return writeLocalFile(file, "sent\n") ? file : QString();
    }

    // Keys to the window, given the focus first: a dialog just closed may have left none.
    static bool pressInWindow(MainWindow& w, const QString& keys)
    {
        return (w.isActiveWindow() || xinput::focus(&w)) && xinput::key(keys);
    }

    // Ctrl+U with a local file chosen and the question answered Yes; true once what it
    // queued has run.
    bool uploadWithKeys(MainWindow& w, const QString& file)
    {
        answerer->chooseFiles({file});
        answerer->clickButton(QMessageBox::Yes);
        return pressInWindow(w, "ctrl+u")
            && waitUntil([&] { return answerer->pending() == 0 && !openModalDialog(); }, 30000) && waitIdle(w);
    }

    static QString uploadQuestion(const QString& daemon, const QString& module)
    {
        return messageBox(QStringLiteral("Upload 1 item to %1/%2/?").arg(daemon, module));
    }

    static int uploadsInLog(const RsyncDaemon& daemon)
    {
        return daemon.logText().count(QStringLiteral("rsync to "));
    }

    QString seen() const { return answerer->seen().join(" | ").replace('\n', ' '); }

private slots:
    void initTestCase()
    {
        QVERIFY(beginRun());
        QVERIFY(workingFolder.isValid());
        startFolder = QDir::currentPath();
        QVERIFY(QDir::setCurrent(workingFolder.path()));
    }
    void cleanupTestCase() { QDir::setCurrent(startFolder); }
    void init() { beginJourney(); }
    void cleanup()
    {
        endJourney();
        for (const QString& entry : entriesOf(workingFolder.path()))
            QDir(workingFolder.filePath(entry)).removeRecursively() || QFile::remove(workingFolder.filePath(entry));
    }

    // An IPv6 daemon typed as URLs write it, "[::1]": its module is listed, and an upload
    // asks about, and goes to, that module of that daemon. Nothing is written here.
    void bracketedIpv6AddressReachesTheDaemon()
    {
        RsyncDaemon six;
        six.setAddress(QHostAddress::LocalHostIPv6);
        six.addModule("v6", "Over IPv6", {"read only = no"});
        six.writeFile("v6", "old.txt", "old\n");
        QVERIFY(six.start());
        QTemporaryDir local;
        const QString sent = localFile(local);

        QVERIFY2(showModule(six, "[::1]", "v6", "old.txt"), qPrintable(seen()));
        MainWindow& w = *window;
        QVERIFY(uploadWithKeys(w, sent));

        const QString daemon = "[::1]:" + QString::number(six.port());
        QCOMPARE(answerer->seen().last(), uploadQuestion(daemon, "v6"));
        QCOMPARE(fileContents(six.modulePath("v6") + "/sent.txt"), fileContents(sent));
        QVERIFY(six.logText().contains("rsync to v6/ from"));
        QCOMPARE(entriesOf(workingFolder.path()), QStringList());
        // One form of the server, shown and stored: the one of today's settings.
        QCOMPARE(formOf(w).khistorycombobox->currentText(), QString("::1"));
        QCOMPARE(storedSetting("connexion/server/::1").toUInt(), uint(six.port()));
        QCOMPARE(storedSetting("connexion/ipversion/::1"), QVariant("6"));
        QVERIFY(QSettings().allKeys().filter("[").isEmpty());
        QVERIFY(noWindowLeftOpen());
    }

    // Another port typed under a module's tree: the tree empties with the module list, before
    // the window says that nothing answers there, and an upload then has no module to go to.
    void otherPortLeavesNoTreeToActOn()
    {
        RsyncDaemon daemon;
        addIncoming(daemon);
        QVERIFY(daemon.start());
        const quint16 closed = closedPort();
        QVERIFY(showModule(daemon, localhost(), "incoming", "old.txt"));
        MainWindow& w = *window;

        int rowsUnderTheBox = -1;
        answerer->queue([&](QWidget*) {
            rowsUnderTheBox = formOf(w).treeWidget->topLevelItemCount();
            xinput::key("Return");
        });
        QVERIFY(xinput::retype(formOf(w).portEdit, QString::number(closed)) && xinput::key("Return"));
        QVERIFY(waitUntil([&] { return answerer->pending() == 0 && !openModalDialog() && !QApplication::overrideCursor(); }, 30000));
        QCOMPARE(rowsUnderTheBox, 0);
        QCOMPARE(formOf(w).treeWidget->topLevelItemCount(), 0);
        QCOMPARE(moduleNames(w), QStringList());

        // Ctrl+U from the tree: in the port field it would clear the field.
        QTreeWidget* tree = formOf(w).treeWidget;
        QVERIFY((w.isActiveWindow() || xinput::focus(&w)) && xinput::click(tree->viewport()));
        QVERIFY(waitUntil([&] { return tree->hasFocus(); }));
        answerer->clickButton(QMessageBox::Ok);
        QVERIFY(pressInWindow(w, "ctrl+u"));
        QVERIFY(waitUntil([&] { return answerer->pending() == 0 && !openModalDialog(); }, 30000));
        QVERIFY(waitIdle(w));
        QCOMPARE(answerer->seen().size(), 2);
        QVERIFY2(answerer->seen().first().contains("Rsync error"), qPrintable(seen()));
        QCOMPARE(answerer->seen().last(), messageBox("Choose a module before uploading into it"));
        QCOMPARE(entriesOf(daemon.modulePath("incoming")), QStringList{"old.txt"});
        QCOMPARE(uploadsInLog(daemon), 0);
        QCOMPARE(entriesOf(workingFolder.path()), QStringList());
        QCOMPARE(storedSetting("connexion/server/127.0.0.1").toUInt(), uint(daemon.port()));
        QVERIFY(answerer->unexpected().isEmpty());
    }

    // A hidden module added by name is highlighted, listed and uploaded into, all three.
    void hiddenModuleAddedIsTheOneInUse()
    {
        RsyncDaemon daemon;
        addIncoming(daemon);
        daemon.addModule("secret", QString(), {"read only = no", "list = no"});
        daemon.writeFile("secret", "hidden.txt", "hidden\n");
        QVERIFY(daemon.start());
        QTemporaryDir local;
        const QString sent = localFile(local);
        QVERIFY(showModule(daemon, localhost(), "incoming", "old.txt"));
        MainWindow& w = *window;

        answerer->enterText("secret");
        QVERIFY(triggerHiddenModule(w));
        QVERIFY(treeShows(w, "hidden.txt"));
        QCOMPARE(highlightedModule(w), QString("secret"));
        QVERIFY(uploadWithKeys(w, sent));

        QCOMPARE(answerer->seen().last(), uploadQuestion("127.0.0.1:" + QString::number(daemon.port()), "secret"));
        QCOMPARE(fileContents(daemon.modulePath("secret") + "/sent.txt"), fileContents(sent));
        QCOMPARE(entriesOf(daemon.modulePath("incoming")), QStringList{"old.txt"});
        QVERIFY(daemon.logText().contains("rsync to secret/ from"));
        QCOMPARE(storedSetting("Hidden/127.0.0.1/secret"), QVariant("true"));
        QVERIFY(noWindowLeftOpen());
    }

    // The highlight moved with Down, or by a module's name typed in the list: the tree empties
    // at once and, once the keys rest, lists the highlighted module, which an upload and a
    // click on a row then act on.
    void treeFollowsTheHighlight()
    {
        RsyncDaemon daemon;
        daemon.addModule("alpha", "First", {"read only = no"});
        daemon.writeFile("alpha", "a.txt", "from alpha\n");
        daemon.addModule("beta", "Second", {"read only = no"});
        daemon.writeFile("beta", "b.txt", "from beta\n");
        QVERIFY(daemon.start());
        QTemporaryDir local;
        QTemporaryDir saveFolder;
        const QString sent = localFile(local);
        QVERIFY(showModule(daemon, localhost(), "alpha", "a.txt"));
        MainWindow& w = *window;
        QVERIFY(modulesShown(w, {"alpha", "beta"}));

        QVERIFY(pressInWindow(w, "Down"));
        QVERIFY(waitUntil([&] { return highlightedModule(w) == "beta"; }));
        QVERIFY(!rowNamed(w, "a.txt"));
        QVERIFY(treeShows(w, "b.txt"));
        QVERIFY(uploadWithKeys(w, sent));
        QCOMPARE(answerer->seen().last(), uploadQuestion("127.0.0.1:" + QString::number(daemon.port()), "beta"));
        QCOMPARE(fileContents(daemon.modulePath("beta") + "/sent.txt"), fileContents(sent));

        // Back to the module list, without a click that would choose a module.
        QVERIFY(w.isActiveWindow() || xinput::focus(&w));
        formOf(w).listWidget->setFocus(Qt::OtherFocusReason);
        QVERIFY(waitUntil([&] { return formOf(w).listWidget->hasFocus(); }));
        QVERIFY(xinput::type("alpha"));
        QVERIFY(waitUntil([&] { return highlightedModule(w) == "alpha"; }));
        QVERIFY(!rowNamed(w, "b.txt"));
        QVERIFY(treeShows(w, "a.txt"));
        answerer->chooseFolder(saveFolder.path());
        QVERIFY(clickRow(w, "a.txt"));
        QVERIFY(waitUntil([&] { return answerer->pending() == 0 && !openModalDialog(); }, 30000));
        QVERIFY(waitIdle(w));

        QCOMPARE(fileContents(saveFolder.filePath("a.txt")), QByteArray("from alpha\n"));
        QCOMPARE(entriesOf(saveFolder.path()), QStringList{"a.txt"});
        QCOMPARE(entriesOf(daemon.modulePath("alpha")), QStringList{"a.txt"});
        QCOMPARE(requestsInLog(daemon, "alpha/a.txt"), 1);
        QCOMPARE(storedSetting("Folder/127.0.0.1/alpha"), QVariant(saveFolder.path()));
        QVERIFY(noWindowLeftOpen());
    }
};

QTEST_MAIN(TargetJourneysTest)
#include "tst_targetjourneys.moc"
