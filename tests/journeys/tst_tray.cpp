// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "mainwindow.h"
#include "quitsupport.h"
#include "testsupport.h"
#include "translationsupport.h"
#include "ui_mainwindow.h"
#include "xinput.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QtTest>

using namespace testsupport;
using namespace windowdriver;
using xinput::SystemTray;
using xinput::dockedIcon;

// What a person reads on the settings dialog and on the close note.
struct ReadDialogs {
    int dialogs = 0;
    QList<Shown> texts;
    QStringList cut;
    QStringList unexpected;
};

// Opens the settings dialog and then the close note of a new window, as the user does.
static ReadDialogs readSettingsAndCloseNote()
{
    ReadDialogs read;
    DialogAnswerer answerer;
    MainWindow window;
    window.show();
    const auto readAndClose = [&read](QWidget* dialog) {
        ++read.dialogs;
        read.texts += shownTexts({dialog});
        read.cut += cutTexts(dialog);
        if (auto box = qobject_cast<QDialog*>(dialog))
            box->reject();
    };
    answerer.queue(readAndClose);
    formOf(window).action_Settings->trigger();
    waitUntil([&] { return answerer.pending() == 0 && !settingsOf(window).dialog->isVisible(); });
    answerer.queue(readAndClose);
    closeWindow(window, true);
    read.unexpected = answerer.unexpected();
    return read;
}

// The title and text of the message the tray icon shows, as its balloon holds them.
static QString trayMessage()
{
    QStringList texts;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->inherits("QBalloonTip") && widget->isVisible())
            for (QLabel* label : widget->findChildren<QLabel*>())
                if (!label->text().isEmpty())
                    texts << label->text();
    return texts.join('\n');
}

// Opens the tray icon's menu with a right click on the icon and clicks its Quit entry, as
// the user does; false when the menu did not come.
static bool quitFromTrayMenu(const MainWindow& window)
{
    const QRect icon = dockedIcon(*trayIconOf(&window));
    QMenu* menu = trayIconOf(&window)->contextMenu();
    if (!icon.isValid() || !menu || !xinput::clickAt(icon.center(), 3)
        || !waitUntil([&] { return menu->isVisible() && !menu->geometry().isEmpty(); }))
        return false;
    return xinput::click(menu, menu->actionGeometry(menu->actions().first()));
}

// Hiding to the tray and the close note, on a real X server with and without a system tray.
class TrayTest : public QObject
{
    Q_OBJECT
    SystemTray tray;

private slots:
    void initTestCase()
    {
        nameApplication();
        QCOMPARE(QGuiApplication::platformName(), QString("xcb"));
    }
    void init() { clearSettings(); }
    void cleanup() { clearQuitRequest(); }

    void closeHidesOnlyFromWindowSystemWithTray_data()
    {
        QTest::addColumn<bool>("spontaneous");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("iconShown");
        QTest::addColumn<bool>("systemTray");
        QTest::addColumn<bool>("hides");
        QTest::newRow("close() of a shown window") << false << true << true << true << false;
        QTest::newRow("window system, window hidden") << true << false << true << true << false;
        QTest::newRow("window system, tray icon hidden") << true << true << false << true << false;
        QTest::newRow("window system, no tray on the desktop") << true << true << true << false << false;
        QTest::newRow("window system, window and tray icon shown") << true << true << true << true << true;
    }

    // Only hiding keeps the program running: any other close of its last window ends it,
    // the icon in the tray notwithstanding.
    void closeHidesOnlyFromWindowSystemWithTray()
    {
        QFETCH(bool, spontaneous);
        QFETCH(bool, shown);
        QFETCH(bool, iconShown);
        QFETCH(bool, systemTray);
        QFETCH(bool, hides);
        QVERIFY(tray.setPresent(systemTray));
        DialogAnswerer answerer;
        MainWindow window;
        window.show();
        window.setVisible(shown);
        trayIconOf(&window)->setVisible(iconShown);
        if (systemTray && iconShown)
            QVERIFY2(dockedIcon(*trayIconOf(&window)).isValid(), "the tray did not take the icon in");
        if (hides)
            answerer.clickButton(QMessageBox::Ok);
        bool accepted = false;

        QCOMPARE(endsEventLoop([&] { accepted = closeWindow(window, spontaneous); }), !hides);

        QCOMPARE(accepted, !hides);
        QVERIFY(!window.isVisible());
        QCOMPARE(trayIconOf(&window)->isVisible(), iconShown);
        QCOMPARE(answerer.seen().size(), hides ? 1 : 0);
        QVERIFY(answerer.unexpected().isEmpty());
    }

    void closeNoteShownUntilTurnedOff()
    {
        QVERIFY(tray.setPresent(true));
        DialogAnswerer answerer;
        MainWindow window;
        QStringList notes;
        const auto answerNote = [&](bool tick) {
            answerer.queue([&notes, tick](QWidget* dialog) {
                auto note = qobject_cast<QMessageBox*>(dialog);
                if (!note || !note->checkBox())
                    return;
                notes << note->windowTitle() + '|' + note->informativeText() + '|' + note->checkBox()->text();
                note->checkBox()->setChecked(tick);
                note->button(QMessageBox::Ok)->click();
            });
        };
        const QString expected =
            "Brevoli|The program will keep running in the system tray. To terminate the program, choose "
            "<b>Quit</b> in the context menu of the system tray entry.|Don't show this again ?";

        for (bool tick : {false, true}) {
            window.show();
            answerNote(tick);
            QVERIFY(!closeWindow(window, true));
            QVERIFY(!window.isVisible());
            QCOMPARE(QSettings().value("CloseCheckbox").toBool(), tick);
        }
        QCOMPARE(notes, QStringList({expected, expected}));

        window.show();
        QVERIFY(!closeWindow(window, true));
        QVERIFY(!window.isVisible());
        QCOMPARE(answerer.seen().size(), 2);
        QVERIFY(answerer.unexpected().isEmpty());
    }

    // A window closed to the tray comes back with a click on the icon in the tray.
    void clickOnTrayIconBringsWindowBack()
    {
        QVERIFY(tray.setPresent(true));
        QSettings().setValue("CloseCheckbox", true);
        DialogAnswerer answerer;
        MainWindow window;
        window.show();
        const QRect icon = dockedIcon(*trayIconOf(&window));
        QVERIFY2(icon.isValid(), "the tray did not take the icon in");
        QVERIFY(!closeWindow(window, true));
        QVERIFY(!window.isVisible());

        const QPoint centre = icon.center();
        QCOMPARE(QProcess::execute("xdotool", {"mousemove", QString::number(centre.x()),
                                               QString::number(centre.y()), "click", "1"}),
                 0);

        QVERIFY(waitUntil([&] { return window.isVisible(); }));
        QVERIFY(answerer.seen().isEmpty());
    }

    void closeToTrayKeepsTransferRunning()
    {
        QVERIFY(tray.setPresent(true));
        TransferSetup setup;
        // The daemon holds the file until the window is closed, however long that takes.
        setup.daemon.hold("pub/big.iso");
        QVERIFY(setup.start(1024 * 1024));
        QSettings().setValue("CloseCheckbox", true);
        DialogAnswerer answerer;
        MainWindow window;
        window.show();
        QVERIFY(setup.queueSlowTransfer(window));
        QVERIFY(waitUntil([&] { return setup.daemon.held("pub/big.iso"); }, 30000));
        bool accepted = true;

        QVERIFY(!endsEventLoop([&] { accepted = closeWindow(window, true); }));

        QVERIFY(!accepted);
        QVERIFY(!window.isVisible());
        QVERIFY(setup.stillRunning(window));
        setup.daemon.release("pub/big.iso");
        QVERIFY(windowdriver::waitIdle(window));
        QCOMPARE(setup.copied(), setup.original());
        QVERIFY(answerer.unexpected().isEmpty());
    }

    // Quitting from the tray while the window is hidden: No leaves the program and its
    // transfer running; Yes then ends it, with every rsync process of the transfer, and
    // keeps what arrived of the file for the next start.
    void trayQuitWhileHiddenDoesWhatWasAnswered()
    {
        QVERIFY(tray.setPresent(true));
        TransferSetup setup;
        // The first file waits at the daemon until No has been answered.
        setup.daemon.hold("pub/big.iso");
        QVERIFY(setup.start(1024 * 1024));
        const qint64 secondSize = 2 * 1024 * 1024;
        const QString second = setup.daemon.writeSizedFile("pub", "more.iso", secondSize);
        QSettings().setValue("CloseCheckbox", true);
        xinput::DialogAnswerer answerer;
        QList<qint64> stopped;
        {
            MainWindow window;
            window.show();
            QVERIFY2(dockedIcon(*trayIconOf(&window)).isValid(), "the tray did not take the icon in");
            QVERIFY(setup.queueSlowTransfer(window));
            QVERIFY(waitUntil([&] { return setup.daemon.held("pub/big.iso"); }, 30000));
            QVERIFY(windowdriver::clickRow(window, windowdriver::rowNamed(window, "more.iso")));
            QCOMPARE(formOf(window).listDownload->model()->rowCount(), 2);
            QVERIFY(!closeWindow(window, true));
            QVERIFY(!window.isVisible());
            const auto quitAnswering = [&](QMessageBox::StandardButton button) {
                answerer.clickButton(button);
                return endsEventLoop([&] {
                    QVERIFY(quitFromTrayMenu(window));
                    waitUntil([&] { return answerer.pending() == 0 && !openModalDialog(); }, 30000);
                });
            };

            QVERIFY(!quitAnswering(QMessageBox::No));

            QCOMPARE(answerer.pending(), 0);
            QVERIFY(!window.isVisible());
            QVERIFY(setup.stillRunning(window));
            QVERIFY(setup.daemon.held("pub/big.iso"));
            setup.daemon.release("pub/big.iso");
            QVERIFY(waitUntil([&] { return setup.copied() == setup.original(); }, 30000));
            // The next entry is under way, bytes of it beside the whole first file; from then
            // on it stands still at the daemon, for as long as the quit takes.
            QVERIFY(waitUntil([&] {
                if (formOf(window).listDownload->model()->rowCount() != 1 || windowdriver::transferIdle(window)
                    || windowdriver::bytesIn(setup.saveFolder.path()) <= 1024 * 1024)
                    return false;
                setup.daemon.freeze();
                return true;
            }, 30000));
            stopped = windowdriver::rsyncProcesses(window);

            QVERIFY(quitAnswering(QMessageBox::Yes));
        }
        clearQuitRequest();
        for (qint64 pid : stopped)
            // A moment for rsync's child to end after its parent; left alone it would run for seconds.
            QVERIFY2(waitUntil([pid] { return !processRunning(pid); }, 2000), qPrintable(QString::number(pid)));
        // What arrived is kept apart from the file's name, and nothing else is left behind.
        QCOMPARE(windowdriver::treeOf(setup.saveFolder.path()),
                 QStringList({".brevoli-partial", ".brevoli-partial/more.iso", "big.iso"}));
        const QByteArray kept = fileContents(setup.saveFolder.filePath(".brevoli-partial/more.iso"));
        QVERIFY2(kept.size() > 0 && kept.size() < secondSize, qPrintable(QString::number(kept.size())));
        QVERIFY(fileContents(second).startsWith(kept));
        QCOMPARE(answerer.seen().size(), 2);
        QVERIFY(answerer.unexpected().isEmpty());
    }

    void closeNoteAndSettingsSpeakTheLanguage_data()
    {
        addLanguageRows();
    }

    // In another language, at a desktop's usual 11 pt, the two dialogs show no English and
    // cut no text.
    void closeNoteAndSettingsSpeakTheLanguage()
    {
        QFETCH(QString, language);
        QVERIFY(tray.setPresent(true));
        const ApplicationFontSize desktopFont(11);
        const ReadDialogs english = readSettingsAndCloseNote();
        clearQuitRequest();
        InstalledCatalogue catalogue(language);
        QVERIFY(catalogue.loaded());

        const ReadDialogs translated = readSettingsAndCloseNote();

        QCOMPARE(english.dialogs, 2);
        QCOMPARE(translated.dialogs, 2);
        QVERIFY(english.unexpected.isEmpty() && translated.unexpected.isEmpty());
        const QStringList escaped = escapedTexts(english.texts, translated.texts, catalogue.translator());
        QVERIFY2(escaped.isEmpty(), qPrintable(escaped.join('\n')));
        const QStringList cut = english.cut + translated.cut;
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
    }

    void trayMessageTellsHowTransferEnded_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("message");
        QTest::newRow("finished") << "finished" << "Download finished\nbig.iso";
        QTest::newRow("failed") << "failed" << "Download failed\nmissing.iso";
        QTest::newRow("stopped") << "stopped" << "Download stopped by user\nbig.iso";
    }
    void trayMessageTellsHowTransferEnded()
    {
        QFETCH(QString, end);
        QFETCH(QString, message);
        QVERIFY(tray.setPresent(true));
        TransferSetup setup;
        // The file to stop is held by the daemon until the stop has been answered.
        if (end == "stopped")
            setup.daemon.hold("pub/big.iso");
        QVERIFY(setup.start(end == "finished" ? 1024 : 1024 * 1024));
        DialogAnswerer answerer;
        MainWindow window;
        window.show();
        QVERIFY2(dockedIcon(*trayIconOf(&window)).isValid(), "the tray did not take the icon in");
        if (end == "stopped") {
            QVERIFY(setup.queueSlowTransfer(window));
            QVERIFY(waitUntil([&] { return setup.daemon.held("pub/big.iso"); }, 30000));
            answerer.clickButton(QMessageBox::Yes);
            QVERIFY(windowdriver::clickQueueRow(window, 0));
            QVERIFY(windowdriver::waitSettled(window));
            setup.daemon.release("pub/big.iso");
        } else {
            QVERIFY(windowdriver::chooseModule(window, "pub"));
            const QString name = end == "failed" ? "missing.iso" : "big.iso";
            if (end == "failed") {
                windowdriver::remoteTreeOf(window)->addTreeItem(name, "1 B ", "1", "application", "2026/12/16",
                                                                false, "pub", nullptr);
                answerer.clickButton(QMessageBox::No);
            }
            QVERIFY(windowdriver::clickRow(window, windowdriver::rowNamed(window, name)));
        }
        // A failed entry stays queued, marked as such, after No to the retry question.
        QVERIFY(windowdriver::waitSettled(window));
        QCOMPARE(formOf(window).listDownload->model()->rowCount(), end == "failed" ? 1 : 0);

        QCOMPARE(trayMessage(), "Brevoli\n" + message);
        QVERIFY(answerer.unexpected().isEmpty());
    }

    void cleanupTestCase() { QVERIFY(tray.setPresent(false)); }
};

QTEST_MAIN(TrayTest)
#include "tst_tray.moc"
