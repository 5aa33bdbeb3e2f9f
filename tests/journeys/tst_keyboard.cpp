// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// The window used from the keyboard alone, on a real X server: every key goes through the
// X server as a person's keys do (xdotool), so the toolkit's own key handling, focus chain
// and shortcuts decide what happens.

#include "mainwindow.h"
#include "testsupport.h"
#include "ui_mainwindow.h"
#include "windowdriver.h"
#include "xinput.h"

#include <QAccessible>
#include <QtTest>

using namespace testsupport;
using namespace windowdriver;

namespace {

// Presses each key of a space-separated list ("Tab", "ctrl+Tab", "Return") in turn.
bool pressKeys(const QString& keys)
{
    const QStringList each = keys.split(' ');
    return std::all_of(each.begin(), each.end(), [](const QString& key) { return xinput::key(key); });
}

bool focused(QWidget* widget)
{
    return waitUntil([widget] { return QApplication::focusWidget() == widget; });
}

// The window shown with the X input focus, and the keys' start in one of its widgets.
bool showWithFocusOn(MainWindow& window, QWidget* widget)
{
    window.show();
    if (!xinput::focus(&window))
        return false;
    widget->setFocus(Qt::OtherFocusReason);
    return focused(widget);
}

QString currentName(const MainWindow& window)
{
    QTreeWidgetItem* row = formOf(window).treeWidget->currentItem();
    return row ? row->text(0) : QString();
}

} // namespace

class KeyboardTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        nameApplication();
        QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
    }
    void init() { clearSettings(); }
    void cleanup() { clearQuitRequest(); }

    void focusOrder_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("to");
        QTest::newRow("server, Tab") << "khistorycombobox" << "Tab" << "portEdit";
        QTest::newRow("port, Tab") << "portEdit" << "Tab" << "connectButton";
        QTest::newRow("Connection, Tab") << "connectButton" << "Tab" << "listWidget";
        QTest::newRow("modules, Ctrl+Tab") << "listWidget" << "ctrl+Tab" << "treeWidget";
        QTest::newRow("tree, Ctrl+Tab") << "treeWidget" << "ctrl+Tab" << "ktreewidgetsearchline";
        QTest::newRow("filter, Tab") << "ktreewidgetsearchline" << "Tab" << "listDownload";
        QTest::newRow("queue, Tab") << "listDownload" << "Tab" << "khistorycombobox";
        QTest::newRow("queue, Shift+Tab") << "listDownload" << "shift+Tab" << "ktreewidgetsearchline";
        QTest::newRow("filter, Shift+Tab") << "ktreewidgetsearchline" << "shift+Tab" << "treeWidget";
        QTest::newRow("tree, Ctrl+Shift+Tab") << "treeWidget" << "ctrl+shift+Tab" << "listWidget";
        QTest::newRow("modules, Ctrl+Shift+Tab") << "listWidget" << "ctrl+shift+Tab" << "connectButton";
    }
    // Focus moves in reading order; the lists, which keep Tab for their rows, are left with Ctrl+Tab.
    void focusOrder()
    {
        QFETCH(QString, from);
        QFETCH(QString, keys);
        QFETCH(QString, to);
        xinput::DialogAnswerer answerer;
        MainWindow window;
        QWidget* start = window.findChild<QWidget*>(from);
        QVERIFY(start);
        QVERIFY(showWithFocusOn(window, start));

        QVERIFY(pressKeys(keys));

        QVERIFY2(waitUntil([&] { return QApplication::focusWidget() == window.findChild<QWidget*>(to); }, 3000),
                 qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "none"));
        QVERIFY(answerer.unexpected().isEmpty());
    }

    void shortcuts_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("triggered");
        QTest::newRow("Ctrl+, opens the settings") << "listWidget" << "ctrl+comma" << "action_Settings" << true;
        QTest::newRow("Ctrl+Q quits") << "treeWidget" << "ctrl+q" << "actionExit" << true;
        QTest::newRow("Ctrl+D downloads from the tree") << "treeWidget" << "ctrl+d" << "actionDownload" << true;
        QTest::newRow("Ctrl+D is the tree's only") << "listWidget" << "ctrl+d" << "actionDownload" << false;
    }
    void shortcuts()
    {
        QFETCH(QString, focus);
        QFETCH(QString, keys);
        QFETCH(QString, action);
        QFETCH(bool, triggered);
        xinput::DialogAnswerer answerer;
        MainWindow window;
        QVERIFY(showWithFocusOn(window, window.findChild<QWidget*>(focus)));
        QAction* target = window.findChild<QAction*>(action);
        QVERIFY(target);
        QSignalSpy spy(target, &QAction::triggered);

        QVERIFY(pressKeys(keys));

        // A key that does nothing leaves nothing to wait for: the key after it shows it was read.
        QVERIFY(pressKeys("shift+Tab"));
        QVERIFY(waitUntil([&] { return QApplication::focusWidget() != window.findChild<QWidget*>(focus); }));
        QCOMPARE(spy.count(), triggered ? 1 : 0);
        settingsOf(window).dialog->hide();
        QVERIFY(answerer.unexpected().isEmpty());
    }

    // From a first start to fetched files and an answered queue question, with keys only.
    void keyboardJourney()
    {
        RsyncDaemon daemon;
        daemon.addModule("docs", "Documents");
        daemon.addModule("pub", "Public mirror");
        const QString nested = daemon.writeFile("pub", "a/data.bin", QByteArray("nested file\n").repeated(100));
        const qint64 bigSize = 1024 * 1024;
        const QString big = daemon.writeSizedFile("pub", "big.iso", bigSize);
        daemon.writeFile("pub", "readme.txt", "hello from pub\n");
        daemon.hold("pub/big.iso");
        QVERIFY(daemon.start());
        QTemporaryDir saveFolder;
        xinput::DialogAnswerer answerer;
        Window window;

        // The server: its port typed, then its address, and Return.
        QVERIFY(showWithFocusOn(window, formOf(window).khistorycombobox));
        QVERIFY(pressKeys("Tab"));
        QVERIFY(focused(formOf(window).portEdit));
        QVERIFY(pressKeys("ctrl+a"));
        QVERIFY(xinput::type(QString::number(daemon.port())));
        QVERIFY(waitUntil([&] { return formOf(window).portEdit->text() == QString::number(daemon.port()); }));
        QVERIFY(pressKeys("shift+Tab"));
        QVERIFY(focused(formOf(window).khistorycombobox));
        QVERIFY(xinput::type(localhost()));
        QVERIFY(pressKeys("Return"));
        QVERIFY(waitUntil([&] { return moduleNames(window) == QStringList({"docs", "pub"}); }));

        // A module listed.
        QVERIFY(pressKeys("Tab Tab Tab"));
        QVERIFY(focused(formOf(window).listWidget));
        QVERIFY(xinput::type("pub"));
        QVERIFY(waitUntil([&] { return formOf(window).listWidget->currentRow() == 1; }));
        QVERIFY(pressKeys("Return"));
        QVERIFY(waitUntil([&] { return rowNames(window) == QStringList({"a", "big.iso", "readme.txt"}); }));
        QCOMPARE(browsedOf(window).place.module, QString("pub"));

        // A folder opened, and a file of it queued and fetched.
        QVERIFY(pressKeys("ctrl+Tab"));
        QVERIFY(focused(formOf(window).treeWidget));
        QVERIFY(waitUntil([&] { return currentName(window) == "a"; }));
        QVERIFY(pressKeys("Return"));
        QVERIFY(waitUntil([&] { return rowNamed(window, "a")->isExpanded(); }));
        QCOMPARE(rowNames(window, rowNamed(window, "a")), QStringList{"data.bin"});
        QVERIFY(pressKeys("Right"));
        QVERIFY(waitUntil([&] { return currentName(window) == "data.bin"; }));
        answerer.chooseFolder(saveFolder.path());
        QVERIFY(pressKeys("Return"));
        QVERIFY(waitUntil([&] { return QFile::exists(saveFolder.filePath("data.bin")); }));
        QVERIFY(waitIdle(window));
        QCOMPARE(fileContents(saveFolder.filePath("data.bin")), fileContents(nested));
        // Without a window manager, the window does not get the focus back from the closed chooser.
        QVERIFY(xinput::focus(&window));

        // The whole folder, from the tree's Download action.
        QVERIFY(pressKeys("Left"));
        QVERIFY(waitUntil([&] { return currentName(window) == "a"; }));
        QVERIFY(pressKeys("ctrl+d"));
        QVERIFY(waitUntil([&] { return QFile::exists(saveFolder.filePath("a/data.bin")); }));
        QVERIFY(waitIdle(window));
        QCOMPARE(fileContents(saveFolder.filePath("a/data.bin")), fileContents(nested));

        // Two files queued, the first held by the daemon until the keys have queued the second.
        setBandwidth(window, 16, browsedOf(window).bandwidthLimitUnit);
        QVERIFY(pressKeys("End Up"));
        QVERIFY(waitUntil([&] { return currentName(window) == "big.iso"; }));
        QVERIFY(pressKeys("Return Down"));
        QVERIFY(waitUntil([&] { return currentName(window) == "readme.txt"; }));
        QVERIFY(pressKeys("KP_Enter"));
        QVERIFY(waitUntil([&] { return queueTexts(window).size() == 2; }));
        QCOMPARE(queueTexts(window), onPort({queueEntry("big.iso"), queueEntry("readme.txt")}, daemon.port()));
        QVERIFY(waitUntil([&] { return daemon.held("pub/big.iso"); }, 30000));

        // The progress bar tells a screen reader how far the transfer is: let go, slowed, it is
        // read part way, and from then on stands still at the daemon until it is stopped.
        QAccessibleInterface* progress = QAccessible::queryAccessibleInterface(formOf(window).progressBar);
        QVERIFY(progress && progress->valueInterface());
        int read = 0;
        daemon.release("pub/big.iso");
        QVERIFY(waitUntil([&] {
            read = progress->valueInterface()->currentValue().toInt();
            if (read <= 0)
                return false;
            daemon.freeze();
            return true;
        }, 30000));
        QVERIFY2(read < 100, qPrintable(QString::number(read)));

        // The queue's questions, opened and answered with keys.
        QVERIFY(pressKeys("ctrl+Tab Tab"));
        QVERIFY(focused(formOf(window).listDownload));
        QVERIFY(waitUntil([&] { return formOf(window).listDownload->currentIndex().row() == 0; }));
        QVERIFY(pressKeys("Down"));
        QVERIFY(waitUntil([&] { return formOf(window).listDownload->currentIndex().row() == 1; }));
        answerer.queue([](QWidget*) { xinput::key("y"); });
        QVERIFY(pressKeys("Delete"));
        QVERIFY(waitUntil([&] { return queueTexts(window) == QStringList{queueEntry("big.iso", "pub", daemon.port())}; }));
        QVERIFY(waitUntil([&] { return formOf(window).listDownload->currentIndex().row() == 0; }));
        QVERIFY(!transferIdle(window));
        const QList<qint64> stopped = rsyncProcesses(window);
        answerer.queue([](QWidget*) { xinput::key("y"); });
        QVERIFY(pressKeys("Return"));
        // The transfer stands still: only the stop ends it.
        QVERIFY(waitUntil([&] { return transferIdle(window); }, 30000));
        QVERIFY(waitIdle(window));

        QCOMPARE(answerer.seen(), QStringList({"Choose folder where to save file",
                                               messageBox("Do you want to delete this file from download queue ?"),
                                               messageBox("Do you want to stop downloading and delete this file "
                                                          "from download queue ?")}));
        for (qint64 pid : stopped)
            QVERIFY2(waitUntil([pid] { return !processRunning(pid); }, 5000), qPrintable(QString::number(pid)));
        // The file deleted from the queue was never asked for; of the stopped one, what arrived
        // is kept apart from its name.
        QVERIFY(!QFile::exists(saveFolder.filePath("readme.txt")));
        QCOMPARE(requestsInLog(daemon, "pub/readme.txt"), 0);
        QCOMPARE(treeOf(saveFolder.path()),
                 QStringList({".brevoli-partial", ".brevoli-partial/big.iso", "a", "a/data.bin", "data.bin"}));
        const QByteArray kept = fileContents(saveFolder.filePath(".brevoli-partial/big.iso"));
        QVERIFY2(kept.size() > 0 && kept.size() < bigSize, qPrintable(QString::number(kept.size())));
        QVERIFY(fileContents(big).startsWith(kept));
        // A screen reader never read more than had arrived.
        QVERIFY2(read <= kept.size() * 100 / bigSize, qPrintable(QString("%1% of %2 bytes").arg(read).arg(kept.size())));
        QVERIFY(answerer.unexpected().isEmpty());
    }
};

QTEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"
