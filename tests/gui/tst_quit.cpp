// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "mainwindow.h"
#include "quitsupport.h"
#include "testsupport.h"
#include "transferend.h"
#include "ui_mainwindow.h"

#include <QCheckBox>
#include <QMenu>
#include <QtTest>

#include <memory>

using namespace testsupport;
using windowdriver::formOf;
using windowdriver::settingsOf;

// The quit question with the queue saved automatically, and without.
static const QString autosavedQuestion =
    "Quit Brevoli?\n\nYes: stop downloading and quit. The download queue is kept and offered again at the next "
    "start.\nNo: go on downloading.";
// This question comes with a Save button, offered only when auto-save is off, as the
// queuedQuitAsks rows show.
static const QString unsavedQuestion =
    "Quit Brevoli?\n\nYes: stop downloading and quit, without saving the download queue.\nSave: save the "
    "download queue for the next start, stop downloading and quit.\nNo: go on downloading.";

// The tray icon, hiding on close, and quitting.
class QuitTest : public QObject
{
    Q_OBJECT
private slots:
    // Settings are cleared before each test or data row, and the quit request is cleared after it.
    void initTestCase() { nameApplication(); }
    void init() { clearSettings(); }
    void cleanup() { clearQuitRequest(); }

    // ---------------------------------------------------------------- tray

    // Quit first, then the queue's pause and resume, one of them enabled at a time.
    void trayMenuHoldsQuitAndQueuePause()
    {
        // A new window owns a tray icon with no parent and with a context menu. Separators are
        // written as "-" so the whole order compares as one list. With an idle queue, Pause (the
        // third action) is enabled and Resume (the fourth) is not.
        DialogAnswerer answerer;
        MainWindow window;
        QVERIFY(trayIconOf(&window));
        QVERIFY(!trayIconOf(&window)->parent());
        QVERIFY(trayIconOf(&window)->isVisible());
        QVERIFY(trayIconOf(&window)->contextMenu());
        const QList<QAction*> actions = trayIconOf(&window)->contextMenu()->actions();
        QStringList texts;
        for (const QAction* action : actions)
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        QCOMPARE(texts, QStringList({"&Quit", "-", "Pause the queue", "Resume the queue"}));
        QVERIFY(actions[2]->isEnabled());
        QVERIFY(!actions[3]->isEnabled());
        QVERIFY(answerer.unexpected().isEmpty());
    }

    void trayClickTogglesWindow_data()
    {
        // Only a single click (Trigger) toggles the window. A double click, a middle click and a
        // context request leave it as it was, shown or hidden.
        QTest::addColumn<int>("reason");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("shownAfter");
        QTest::newRow("click shows a hidden window") << int(QSystemTrayIcon::Trigger) << false << true;
        QTest::newRow("click hides a shown window") << int(QSystemTrayIcon::Trigger) << true << false;
        QTest::newRow("double click, hidden") << int(QSystemTrayIcon::DoubleClick) << false << false;
        QTest::newRow("double click, shown") << int(QSystemTrayIcon::DoubleClick) << true << true;
        QTest::newRow("middle click, hidden") << int(QSystemTrayIcon::MiddleClick) << false << false;
        QTest::newRow("context request, shown") << int(QSystemTrayIcon::Context) << true << true;
    }

    void trayClickTogglesWindow()
    {
        QFETCH(int, reason);
        QFETCH(bool, shown);
        QFETCH(bool, shownAfter);
        DialogAnswerer answerer;
        MainWindow window;
        window.setVisible(shown);
        // Emitting the icon's activated signal runs the window's handler with the given reason,
        // with no tray needed to click in.
        emit trayIconOf(&window)->activated(QSystemTrayIcon::ActivationReason(reason));
        QCOMPARE(window.isVisible(), shownAfter);
        QVERIFY(answerer.unexpected().isEmpty());
    }

    // --------------------------------------------------------------- closing

    // The test platform has no system tray, although the icon reports itself visible
    // there: a close from the window system closes the window and so ends the program,
    // even during a transfer. Hiding to the tray is tested on an X server with a tray.
    void closeWithoutSystemTrayEndsProgram_data()
    {
        // Each row closes the window either while idle or with a transfer standing still at the
        // daemon.
        QTest::addColumn<bool>("transfer");
        QTest::newRow("idle") << false;
        QTest::newRow("during a transfer") << true;
    }

    void closeWithoutSystemTrayEndsProgram()
    {
        QFETCH(bool, transfer);
        // TransferSetup serves a 1 MiB file for the transfer row; the idle row starts nothing.
        TransferSetup setup;
        if (transfer)
            QVERIFY(setup.start(1024 * 1024));
        DialogAnswerer answerer;
        QList<qint64> rsync;
        {
            MainWindow window;
            window.show();
            QVERIFY(trayIconOf(&window)->isVisible());
            QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
            if (transfer) {
                QVERIFY(setup.queueSlowTransfer(window));
                // Once bytes arrive, rsync has forked the child that writes them. The transfer
                // then stands still at the daemon: it is still running when the window closes.
                QVERIFY(waitUntil([&] { return setup.underway(); }, 30000));
                setup.daemon.freeze();
                // The pids are taken while the daemon is frozen. More than one means rsync and the
                // child it forked are both alive, and each must be gone after the window closes.
                rsync = windowdriver::rsyncProcesses(window);
                QVERIFY(rsync.size() > 1);
            }
            bool accepted = false;

            // The close must be accepted, and it must end the event loop.
            QVERIFY(endsEventLoop([&] { accepted = closeWindow(window, true); }));

            QVERIFY(accepted);
            QVERIFY(!window.isVisible());
        }
        // The window is gone with the program: a transfer still running ends with it, every
        // rsync process of it, and the stored queue keeps the entry for the next start.
        for (qint64 pid : rsync)
            // A moment for rsync's child to end after its parent; left alone it would run for seconds.
            QVERIFY2(waitUntil([pid] { return !processRunning(pid); }, 2000), qPrintable(QString::number(pid)));
        // Only the transfer row leaves an entry to keep. It is stored in the queue's own text
        // form, built by queueEntry.
        if (transfer) {
            QCOMPARE(windowdriver::storedQueue(), QStringList{windowdriver::queueEntry("big.iso", "pub", setup.daemon.port())});
        }
        // No dialog may appear, not even an expected one, and the close writes no CloseCheckbox
        // setting.
        QVERIFY(answerer.seen().isEmpty());
        QVERIFY(!QSettings().contains("CloseCheckbox"));
    }

    // -------------------------------------------------------------- quitting

    void emptyQueueQuitsWithoutQuestion_data()
    {
        // Exit from the tool bar with the window shown, or the tray's Quit with it hidden.
        QTest::addColumn<bool>("fromTray");
        QTest::newRow("Exit action") << false;
        QTest::newRow("tray Quit, window hidden") << true;
    }

    void emptyQueueQuitsWithoutQuestion()
    {
        QFETCH(bool, fromTray);
        DialogAnswerer answerer;
        MainWindow window;
        window.setVisible(!fromTray);
        // The tray's Quit is the first action of its menu, as trayMenuHoldsQuitAndQueuePause
        // checks.
        QAction* quit = fromTray ? trayIconOf(&window)->contextMenu()->actions().first() : formOf(window).actionExit;

        QVERIFY(endsEventLoop([&] { quit->trigger(); }));

        // Both paths end the event loop without a question, but only the Exit action leaves
        // quitting() set.
        QCOMPARE(window.quitting(), !fromTray);
        QVERIFY(answerer.seen().isEmpty());
        // Either way the layout and defaults are stored: geometry, state and splitter as non-empty
        // byte arrays, the icon-only tool bar style, auto-save checked as its default, and port
        // 873 as text.
        QVERIFY(!storedSetting("window/geometry").toByteArray().isEmpty());
        QVERIFY(!storedSetting("window/state").toByteArray().isEmpty());
        QVERIFY(!storedSetting("splitter/state").toByteArray().isEmpty());
        QCOMPARE(storedSetting("toolbar/state"), QVariant(int(Qt::ToolButtonIconOnly)));
        QCOMPARE(storedSetting("Autosave"), QVariant(int(Qt::Checked)));
        QCOMPARE(storedSetting("connexion/lastPort"), QVariant("873"));
    }

    // Nothing goes on in a paused queue, or in one of failed entries: the question says so.
    void idleQueueQuitSaysNothingRuns_data()
    {
        // The two paused rows differ only in auto-save, which picks the wording and whether Save
        // is offered. The failed row is not paused, but its only entry has failed.
        QTest::addColumn<bool>("paused");
        QTest::addColumn<bool>("autosave");
        QTest::addColumn<QString>("question");
        const QString kept = "Quit Brevoli?\n\nNothing is being transferred now.\nYes: quit. The queue is kept and "
                             "offered again at the next start.\nNo: go on using Brevoli.";
        const QString unsaved = "Quit Brevoli?\n\nNothing is being transferred now.\nYes: quit, without saving the "
                                "queue.\nSave: save the queue for the next start and quit.\nNo: go on using Brevoli.";
        QTest::newRow("paused") << true << true << kept;
        QTest::newRow("paused, auto-save off") << true << false << unsaved;
        QTest::newRow("failed only") << false << true << kept;
    }
    void idleQueueQuitSaysNothingRuns()
    {
        QFETCH(bool, paused);
        QFETCH(bool, autosave);
        QFETCH(QString, question);
        DialogAnswerer answerer;
        MainWindow window;
        window.show();
        settingsOf(window).autosaveCheckbox->setChecked(autosave);
        windowdriver::addQueueRows(window, {"two.txt => 127.0.0.1/pub"});
        // Pausing through the queue panel's action, or marking the only entry failed with the
        // reason "gone", leaves nothing running before Exit is triggered.
        if (paused)
            windowdriver::queuePanelOf(window)->pauseAction()->trigger();
        else
            windowdriver::runnerOf(window)->queue()->markFailed(0, QStringLiteral("gone"));
        QString asked;
        // The handler records the question and answers No, so Exit must not end the event loop.
        answerer.queue([&](QWidget* dialog) {
            auto box = qobject_cast<QMessageBox*>(dialog);
            asked = box->text();
            box->button(QMessageBox::No)->click();
        });
        QVERIFY(!endsEventLoop([&] { formOf(window).actionExit->trigger(); }));
        QCOMPARE(asked, question);
    }

    void queuedQuitAsks_data()
    {
        // Every row has two entries queued. A storedRows of -1 means no "Queue/size" key may exist
        // after the answer.
        QTest::addColumn<bool>("autosave");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("quits");
        QTest::addColumn<int>("storedRows");  // -1: no queue stored
        // Yes and No are always offered; Save is added only when auto-save is off.
        const int yesNo = QMessageBox::Yes | QMessageBox::No;
        const int yesNoSave = yesNo | QMessageBox::Save;
        const QString& on = autosavedQuestion;
        const QString& off = unsavedQuestion;
        // Only the Save answer stores the queue at this point, as a count of 2.
        QTest::newRow("auto-save on, Yes") << true << int(QMessageBox::Yes) << yesNo << on << true << -1;
        QTest::newRow("auto-save on, No") << true << int(QMessageBox::No) << yesNo << on << false << -1;
        QTest::newRow("auto-save off, Save") << false << int(QMessageBox::Save) << yesNoSave << off << true << 2;
        QTest::newRow("auto-save off, Yes") << false << int(QMessageBox::Yes) << yesNoSave << off << true << -1;
        QTest::newRow("auto-save off, No") << false << int(QMessageBox::No) << yesNoSave << off << false << -1;
    }

    void queuedQuitAsks()
    {
        QFETCH(bool, autosave);
        QFETCH(int, answer);
        QFETCH(int, buttons);
        QFETCH(QString, text);
        QFETCH(bool, quits);
        QFETCH(int, storedRows);
        DialogAnswerer answerer;
        MainWindow window;
        window.show();
        settingsOf(window).autosaveCheckbox->setChecked(autosave);
        const QStringList queue{"a/one.iso => 127.0.0.1/pub", "two.txt => 127.0.0.1/pub"};
        windowdriver::addQueueRows(window, queue);
        int offered = 0;
        QString asked;
        int defaultButton = 0;
        bool layoutStoredFirst = false;
        // Queued before Exit, the handler runs when the question appears. It records the buttons
        // offered, the text, the default button and whether the geometry had already been stored,
        // then clicks the row's answer. It returns without answering any dialog that is not a
        // message box.
        answerer.queue([&](QWidget* dialog) {
            auto question = qobject_cast<QMessageBox*>(dialog);
            if (!question)
                return;
            offered = int(question->standardButtons());
            asked = question->text();
            defaultButton = int(question->standardButton(question->defaultButton()));
            layoutStoredFirst = !storedSetting("window/geometry").toByteArray().isEmpty();
            question->button(QMessageBox::StandardButton(answer))->click();
        });

        QCOMPARE(endsEventLoop([&] { formOf(window).actionExit->trigger(); }), quits);

        QCOMPARE(offered, buttons);
        QCOMPARE(asked, text);
        // No is the default in every row, so pressing Enter in the box keeps downloading.
        QCOMPARE(defaultButton, int(QMessageBox::No));
        // The layout is written before the question is asked, so it is kept even when the answer
        // is No.
        QVERIFY(layoutStoredFirst);
        // Declining leaves nothing of the quit behind.
        QCOMPARE(windowdriver::transferOf(window)->stopReason() == StopReason::Quit, quits);
        QCOMPARE(window.quitting(), quits);
        // Even after Yes, the window stays visible and keeps its rows; the quit shows only in the
        // ended event loop and the flags above.
        QVERIFY(window.isVisible());
        QCOMPARE(formOf(window).listDownload->model()->rowCount(), queue.size());
        // The count is stored as text, so it is compared with a string.
        QCOMPARE(storedSetting("Queue/size"), storedRows < 0 ? QVariant() : QVariant(QString::number(storedRows)));
        // With rows stored, they must be the same entries in the same order.
        if (storedRows > 0)
            QCOMPARE(windowdriver::storedQueue(), queue);
        QVERIFY(answerer.unexpected().isEmpty());
    }

    void decliningKeepsTransferRunning()
    {
        TransferSetup setup;
        // The daemon holds the file until the question has been answered.
        setup.daemon.hold("pub/big.iso");
        QVERIFY(setup.start(1024 * 1024));
        DialogAnswerer answerer;
        MainWindow window;
        window.show();
        QVERIFY(setup.queueSlowTransfer(window));
        // Waiting until the daemon holds the file makes sure the transfer is under way when Exit
        // is triggered.
        QVERIFY(waitUntil([&] { return setup.daemon.held("pub/big.iso"); }, 30000));
        answerer.clickButton(QMessageBox::No);

        QVERIFY(!endsEventLoop([&] { formOf(window).actionExit->trigger(); }));

        QVERIFY(window.isVisible());
        // After No, the transfer keeps running, the row stays, and the layout has been stored
        // anyway.
        QVERIFY(setup.stillRunning(window));
        QCOMPARE(formOf(window).listDownload->model()->rowCount(), 1);
        QVERIFY(!storedSetting("window/geometry").toByteArray().isEmpty());
        // Once the file is released, the transfer must finish and the copy must match the original
        // byte for byte.
        setup.daemon.release("pub/big.iso");
        QVERIFY(windowdriver::waitIdle(window));
        QCOMPARE(setup.copied(), setup.original());
        QVERIFY(answerer.unexpected().isEmpty());
    }

    void exitDuringTransferResumesAtNextStart()
    {
        TransferSetup setup;
        // 2 MiB, so that whatever has arrived when the transfer is stopped is smaller than the
        // whole file.
        const qint64 size = 2 * 1024 * 1024;
        QVERIFY(setup.start(size));
        DialogAnswerer answerer;
        TraceCapture trace;
        {
            MainWindow window;
            window.show();
            QVERIFY(setup.queueSlowTransfer(window));
            // Once bytes arrive, the transfer stands still at the daemon until the program has quit.
            QVERIFY(waitUntil([&] { return setup.underway(); }, 30000));
            // Freezing the daemon keeps the transfer alive until the quit stops it.
            setup.daemon.freeze();
            const QList<qint64> rsync = windowdriver::rsyncProcesses(window);
            // Yes answers the quit question that Exit raises.
            answerer.clickButton(QMessageBox::Yes);
            const QString entry = windowdriver::queueEntry("big.iso", "pub", setup.daemon.port());

            QVERIFY(endsEventLoop([&] { formOf(window).actionExit->trigger(); }));

            // The stop must show in the trace as status 20. The row stays in the list, and the
            // stored queue holds the same entry text.
            QVERIFY(trace.contains("Download finished with status 20"));
            QCOMPARE(formOf(window).listDownload->model()->rowCount(), 1);
            QCOMPARE(formOf(window).listDownload->model()->index(0, 0).data().toString(), entry);
            QCOMPARE(windowdriver::storedQueue(), QStringList{entry});
            // rsync's child writes the partial file as it ends, after its parent.
            for (qint64 pid : rsync)
                QVERIFY2(waitUntil([pid] { return !processRunning(pid); }, 5000), qPrintable(QString::number(pid)));
            // What arrived is kept apart from the file's name for the next start, and nothing else.
            QCOMPARE(windowdriver::treeOf(setup.saveFolder.path()),
                     QStringList({".brevoli-partial", ".brevoli-partial/big.iso"}));
            // The kept part must be non-empty, shorter than the file and a prefix of it.
            const QByteArray kept = setup.kept();
            QVERIFY2(kept.size() > 0 && kept.size() < size, qPrintable(QString::number(kept.size())));
            QVERIFY(setup.original().startsWith(kept));
        }
        // The quit request is cleared and the daemon thawed before the next window starts, so that
        // window can fetch the rest.
        clearQuitRequest();
        setup.daemon.thaw();

        // Queued for a question the new window asks while it is built: pending() has fallen to 0
        // once construction is done. In all, two dialogs are seen, the quit question and this one.
        answerer.clickButton(QMessageBox::Yes);
        MainWindow next;
        QCOMPARE(answerer.pending(), 0);
        QCOMPARE(formOf(next).listDownload->model()->rowCount(), 1);
        QVERIFY(windowdriver::waitIdle(next));
        // The resumed copy must be whole.
        QCOMPARE(setup.copied(), setup.original());
        QCOMPARE(answerer.seen().size(), 2);
        QVERIFY(answerer.unexpected().isEmpty());
    }
};

QTEST_MAIN(QuitTest)
#include "tst_quit.moc"
