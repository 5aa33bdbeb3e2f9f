// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "mainwindow.h"
#include "testsupport.h"
#include "windowdriver.h"
#include "ui_mainwindow.h"

#include <QContextMenuEvent>
#include <QTimer>
#include <QtTest>

#include <memory>

using namespace testsupport;
using windowdriver::browsedOf;
using windowdriver::formOf;
using windowdriver::setBandwidth;
using windowdriver::settingsOf;

// The configuration dialog: bandwidth limit, tool bar style and auto-save.
class PreferencesTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls initTestCase once before the first test, init before each test function and
    // each data row, and cleanup after each, so every row starts with cleared settings and no quit
    // request left over from the row before.
    void initTestCase() { nameApplication(); }
    void init() { clearSettings(); }
    void cleanup() { clearQuitRequest(); }

    // The widgets are first given values that differ from the window's state, which is a limit of
    // 300 at unit index 2. The checks after the trigger then show that opening copies the stored
    // limit and unit back into the widgets, while the auto-save box stays as the user left it.
    void openingReloadsLimitAndDoesNotWait()
    {
        DialogAnswerer answerer;
        MainWindow window;
        setBandwidth(window, 300, 2);
        settingsOf(window).spinBox->setValue(7);
        settingsOf(window).UnitCombobox->setCurrentIndex(0);
        settingsOf(window).autosaveCheckbox->setChecked(false);

        formOf(window).action_Settings->trigger();

        // A dialog run with exec() would have been answered and be hidden by now.
        QVERIFY(settingsOf(window).dialog->isVisible());
        QCOMPARE(settingsOf(window).spinBox->value(), 300);
        QCOMPARE(settingsOf(window).UnitCombobox->currentText(), QString("GB/s"));
        QVERIFY(!settingsOf(window).autosaveCheckbox->isChecked());
        QVERIFY(answerer.unexpected().isEmpty());
    }

    // Each row gives what is entered and what must be stored. The unit index follows the combo box
    // order (KB/s 0, MB/s 1, PB/s 4), and auto-save is stored as a Qt::CheckState: 2 when checked,
    // 0 when not. A zero limit is stored with unit 0 whatever unit was picked, as the "0 with PB/s
    // chosen" row shows.
    void okStoresLimitUnitAndAutosave_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<bool>("autosave");
        QTest::addColumn<int>("storedLimit");
        QTest::addColumn<int>("storedUnit");
        QTest::addColumn<int>("storedAutosave");
        QTest::newRow("0 KB/s") << 0 << "KB/s" << true << 0 << 0 << 2;
        QTest::newRow("0 with PB/s chosen") << 0 << "PB/s" << true << 0 << 0 << 2;
        QTest::newRow("1024 MB/s") << 1024 << "MB/s" << true << 1024 << 1 << 2;
        QTest::newRow("1 KB/s, auto-save off") << 1 << "KB/s" << false << 1 << 0 << 0;
        QTest::newRow("7 PB/s") << 7 << "PB/s" << true << 7 << 4 << 2;
    }

    void okStoresLimitUnitAndAutosave()
    {
        QFETCH(int, limit);
        QFETCH(QString, unit);
        QFETCH(bool, autosave);
        QFETCH(int, storedLimit);
        QFETCH(int, storedUnit);
        QFETCH(int, storedAutosave);
        DialogAnswerer answerer;
        MainWindow window;
        // Starting from 99 at index 3, values that no row expects, shows that Ok writes every
        // field rather than keeping the window's earlier values.
        setBandwidth(window, 99, 3);
        formOf(window).action_Settings->trigger();
        settingsOf(window).spinBox->setValue(limit);
        settingsOf(window).UnitCombobox->setCurrentIndex(settingsOf(window).UnitCombobox->findText(unit));
        settingsOf(window).autosaveCheckbox->setChecked(autosave);

        settingsOf(window).buttonBox->button(QDialogButtonBox::Ok)->click();

        // Ok must update both the window's browsed state and the stored settings, and it must hide
        // the dialog.
        QCOMPARE(browsedOf(window).bandwidthLimit, storedLimit);
        QCOMPARE(browsedOf(window).bandwidthLimitUnit, storedUnit);
        QCOMPARE(storedSetting("bandwidthlimit"), QVariant(storedLimit));
        QCOMPARE(storedSetting("bandwidthlimitunit"), QVariant(storedUnit));
        QCOMPARE(storedSetting("Autosave"), QVariant(storedAutosave));
        QVERIFY(!settingsOf(window).dialog->isVisible());
        QVERIFY(answerer.unexpected().isEmpty());
    }

    // Cancel discards the limit and unit edits: memory and settings keep 5 at index 1, and no
    // Autosave key is written. The auto-save box is not reset, though, and the rest of the test
    // shows that the window acts on its unchecked state at once.
    void cancelStoresNothingAndKeepsAutosaveChoice()
    {
        storeSettings({{"bandwidthlimit", 5}, {"bandwidthlimitunit", 1}});
        DialogAnswerer answerer;
        MainWindow window;
        formOf(window).action_Settings->trigger();
        settingsOf(window).spinBox->setValue(800);
        settingsOf(window).UnitCombobox->setCurrentIndex(3);
        settingsOf(window).autosaveCheckbox->setChecked(false);

        settingsOf(window).buttonBox->button(QDialogButtonBox::Cancel)->click();

        QVERIFY(!settingsOf(window).dialog->isVisible());
        QCOMPARE(browsedOf(window).bandwidthLimit, 5);
        QCOMPARE(browsedOf(window).bandwidthLimitUnit, 1);
        QCOMPARE(storedSetting("bandwidthlimit").toInt(), 5);
        QCOMPARE(storedSetting("bandwidthlimitunit").toInt(), 1);
        QVERIFY(!QSettings().contains("Autosave"));
        QVERIFY(!settingsOf(window).autosaveCheckbox->isChecked());

        // The queue now counts auto-save as off: deleting an entry stores no queue.
        windowdriver::addQueueRows(window, {"a.txt => 127.0.0.1/pub", "b.txt => 127.0.0.1/pub"});
        // Queued before the click, this Yes answers the message box that the deletion shows.
        answerer.clickButton(QMessageBox::Yes);
        // The slot is invoked by name with the index of the second row, b.txt. One row must
        // remain, and with auto-save off neither queue key may be stored.
        QVERIFY(call(&window, "on_listDownload_clicked", Q_ARG(QModelIndex, formOf(window).listDownload->model()->index(1, 0))));
        QCOMPARE(formOf(window).listDownload->model()->rowCount(), 1);
        QVERIFY(!QSettings().contains("Downloads/rows"));
        QVERIFY(!QSettings().contains("Queue/size"));
        QVERIFY(answerer.unexpected().isEmpty());
    }

    // The stored unit 9 lies past the last combo entry, index 4. After Ok, the stored and
    // in-memory unit must be a valid index and equal to each other, whatever the dialog made of 9.
    void handEditedUnitIsNeverStored()
    {
        {
            // QSettings is scoped so that its destructor writes the values before the window reads
            // them.
            QSettings settings;
            settings.setValue("bandwidthlimit", 5);
            settings.setValue("bandwidthlimitunit", 9);
        }
        DialogAnswerer answerer;
        MainWindow window;
        formOf(window).action_Settings->trigger();
        QCOMPARE(settingsOf(window).spinBox->value(), 5);

        settingsOf(window).buttonBox->button(QDialogButtonBox::Ok)->click();

        const int unit = storedSetting("bandwidthlimitunit").toInt();
        QVERIFY2(unit >= 0 && unit <= 4, qPrintable(QString::number(unit)));
        QCOMPARE(browsedOf(window).bandwidthLimitUnit, unit);
        QVERIFY(answerer.unexpected().isEmpty());
    }

    // The expected argument pairs the limit with the unit's letter, so 2 MB/s gives --bwlimit=2M
    // and 1024 KB/s gives --bwlimit=1024K. A null argument means a zero limit must add no
    // --bwlimit at all.
    void nextTransferCarriesTheLimit_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("argument");
        QTest::newRow("2 MB/s") << 2 << "MB/s" << "--bwlimit=2M";
        QTest::newRow("1024 KB/s") << 1024 << "KB/s" << "--bwlimit=1024K";
        QTest::newRow("0 with GB/s chosen") << 0 << "GB/s" << QString();
    }

    // A real rsync daemon serves one small file. The limit is set through the dialog, then a
    // transfer is run directly through the window's runner and awaited until the window is idle.
    void nextTransferCarriesTheLimit()
    {
        QFETCH(int, limit);
        QFETCH(QString, unit);
        QFETCH(QString, argument);
        RsyncDaemon daemon;
        daemon.addModule("pub", "Public mirror");
        const QByteArray content = "limited but complete\n";
        daemon.writeFile("pub", "small.txt", content);
        QVERIFY(daemon.start());
        QTemporaryDir saveFolder;
        DialogAnswerer answerer;
        MainWindow window;
        formOf(window).action_Settings->trigger();
        settingsOf(window).spinBox->setValue(limit);
        settingsOf(window).UnitCombobox->setCurrentIndex(settingsOf(window).UnitCombobox->findText(unit));
        settingsOf(window).buttonBox->button(QDialogButtonBox::Ok)->click();

        TraceCapture trace;
        QueueEntry entry;
        entry.server = "127.0.0.1";
        entry.port = daemon.port();
        entry.service = "pub";
        entry.path = "small.txt";
        windowdriver::runnerOf(window)->run(entry, saveFolder.path(), QString());
        QVERIFY(waitUntil([&] { return windowdriver::transferIdle(window); }));

        // Only lines naming rsync with -aXP count as the transfer command, and exactly one is
        // expected. The limit must come right after " rsync " and be followed by a blank, so a
        // longer value such as --bwlimit=20M cannot pass for 2M.
        QStringList commands;
        for (const QString& line : trace.lines())
            if (line.contains(" rsync ") && line.contains("-aXP"))
                commands << line;
        QCOMPARE(commands.size(), 1);
        if (argument.isEmpty())
            QVERIFY2(!commands.first().contains("--bwlimit"), qPrintable(commands.first()));
        else
            QVERIFY2(commands.first().contains(" rsync " + argument + ' '), qPrintable(commands.first()));
        // The copy must be complete: the limit slows the transfer but must not cut it short.
        QFile copy(saveFolder.filePath("small.txt"));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), content);
        QVERIFY(answerer.unexpected().isEmpty());
    }

    void toolbarStyleAppliesAtOnceAndComesBack_data()
    {
        // Each combo text is paired with the Qt::ToolButtonStyle it must apply.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("style");
        QTest::newRow("Text only") << "Text only" << int(Qt::ToolButtonTextOnly);
        QTest::newRow("Text beside icon") << "Text beside icon" << int(Qt::ToolButtonTextBesideIcon);
        QTest::newRow("Text under icon") << "Text under icon" << int(Qt::ToolButtonTextUnderIcon);
        QTest::newRow("Text follow style") << "Text follow style" << int(Qt::ToolButtonFollowStyle);
    }

    // The style follows the combo box as soon as the index changes, before Ok. Cancel does not
    // undo it, and after saveSettings a new window restores both the style and the combo text.
    void toolbarStyleAppliesAtOnceAndComesBack()
    {
        QFETCH(QString, text);
        QFETCH(int, style);
        DialogAnswerer answerer;
        // Held in a unique_ptr so the first window can be destroyed before the second is built in
        // the same test.
        auto window = std::make_unique<MainWindow>();
        // A fresh window starts icon-only, with the matching combo text.
        QCOMPARE(formOf(*window).toolBar->toolButtonStyle(), Qt::ToolButtonIconOnly);
        QCOMPARE(settingsOf(*window).comboBox->currentText(), QString("Icon only"));

        formOf(*window).action_Settings->trigger();
        settingsOf(*window).comboBox->setCurrentIndex(settingsOf(*window).comboBox->findText(text));
        QCOMPARE(int(formOf(*window).toolBar->toolButtonStyle()), style);
        settingsOf(*window).buttonBox->button(QDialogButtonBox::Cancel)->click();
        QCOMPARE(int(formOf(*window).toolBar->toolButtonStyle()), style);

        window->saveSettings();
        window.reset();
        // Reset as cleanup does between tests, so the second window does not start with the first
        // one's quit request.
        clearQuitRequest();
        MainWindow restarted;
        QCOMPARE(int(formOf(restarted).toolBar->toolButtonStyle()), style);
        QCOMPARE(settingsOf(restarted).comboBox->currentText(), text);
        QVERIFY(answerer.unexpected().isEmpty());
    }

    // The tool bar holds the only way to the settings, About and Exit, and the window has no
    // menu bar: its right-click offers no entry that hides it.
    void toolbarRightClickOffersNothing()
    {
        DialogAnswerer answerer;
        MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QStringList offered;
        // Records the action texts of whatever popup is active and closes it; with no popup active
        // it does nothing.
        const auto closeMenu = [&] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                for (QAction* action : popup->actions())
                    offered << action->text();
                popup->close();
            }
        };
        // A menu run in an event loop of its own is closed from there; one merely shown is
        // open once the click has been handled.
        QTimer closer;
        connect(&closer, &QTimer::timeout, closeMenu);
        closer.start(20);
        // Two places are tried: the centre of the About button, and a point two pixels in from the
        // tool bar's own top-right corner.
        for (QWidget* place : {formOf(window).toolBar->widgetForAction(formOf(window).actionAbout),
                               static_cast<QWidget*>(formOf(window).toolBar)}) {
            const QPoint point = place == formOf(window).toolBar ? QPoint(formOf(window).toolBar->width() - 2, 2)
                                                              : place->rect().center();
            QContextMenuEvent event(QContextMenuEvent::Mouse, point, place->mapToGlobal(point));
            QApplication::sendEvent(place, &event);
            closeMenu();
        }
        // Any collected text means some menu appeared. None may appear, and the bar must stay
        // visible.
        QCOMPARE(offered, QStringList());
        QVERIFY(formOf(window).toolBar->isVisible());
        QVERIFY(answerer.unexpected().isEmpty());
    }

    // The tool bar is hidden before saveSettings, so the stored state holds it hidden; a new
    // window must still show it.
    void toolbarHiddenByAStoredStateIsShown()
    {
        DialogAnswerer answerer;
        {
            // Scoped so the first window is destroyed before the restarted one is built.
            MainWindow window;
            window.show();
            formOf(window).toolBar->hide();
            window.saveSettings();
        }
        clearQuitRequest();
        MainWindow restarted;
        restarted.show();
        QVERIFY(formOf(restarted).toolBar->isVisible());
        QVERIFY(answerer.unexpected().isEmpty());
    }
};

QTEST_MAIN(PreferencesTest)
#include "tst_preferences.moc"
