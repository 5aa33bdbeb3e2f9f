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

// The configuration dialog: bandwidth limit, tool bar style and auto-save.
class PreferencesTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { nameApplication(); }
    void init() { clearSettings(); }
    void cleanup() { clearQuitRequest(); }

    void openingReloadsLimitAndDoesNotWait()
    {
        DialogAnswerer answerer;
        MainWindow window;
        window.connexion.bandwidthLimit = 300;
        window.connexion.bandwidthLimitUnit = 2;
        window.config.spinBox->setValue(7);
        window.config.UnitCombobox->setCurrentIndex(0);
        window.config.autosaveCheckbox->setChecked(false);

        window.ui->action_Settings->trigger();

        // A dialog run with exec() would have been answered and be hidden by now.
        QVERIFY(window.Configuration.isVisible());
        QCOMPARE(window.config.spinBox->value(), 300);
        QCOMPARE(window.config.UnitCombobox->currentText(), QString("GB/s"));
        QVERIFY(!window.config.autosaveCheckbox->isChecked());
        QVERIFY(answerer.unexpected().isEmpty());
    }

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
        window.connexion.bandwidthLimit = 99;
        window.connexion.bandwidthLimitUnit = 3;
        window.ui->action_Settings->trigger();
        window.config.spinBox->setValue(limit);
        window.config.UnitCombobox->setCurrentIndex(window.config.UnitCombobox->findText(unit));
        window.config.autosaveCheckbox->setChecked(autosave);

        window.config.buttonBox->button(QDialogButtonBox::Ok)->click();

        QCOMPARE(window.connexion.bandwidthLimit, storedLimit);
        QCOMPARE(window.connexion.bandwidthLimitUnit, storedUnit);
        QCOMPARE(storedSetting("bandwidthlimit"), QVariant(storedLimit));
        QCOMPARE(storedSetting("bandwidthlimitunit"), QVariant(storedUnit));
        QCOMPARE(storedSetting("Autosave"), QVariant(storedAutosave));
        QVERIFY(!window.Configuration.isVisible());
        QVERIFY(answerer.unexpected().isEmpty());
    }

    void cancelStoresNothingAndKeepsAutosaveChoice()
    {
        DialogAnswerer answerer;
        MainWindow window;
        window.connexion.bandwidthLimit = 5;
        window.connexion.bandwidthLimitUnit = 1;
        window.ui->action_Settings->trigger();
        window.config.spinBox->setValue(800);
        window.config.UnitCombobox->setCurrentIndex(3);
        window.config.autosaveCheckbox->setChecked(false);

        window.config.buttonBox->button(QDialogButtonBox::Cancel)->click();

        QVERIFY(!window.Configuration.isVisible());
        QCOMPARE(window.connexion.bandwidthLimit, 5);
        QCOMPARE(window.connexion.bandwidthLimitUnit, 1);
        QVERIFY(!QSettings().contains("bandwidthlimit"));
        QVERIFY(!QSettings().contains("bandwidthlimitunit"));
        QVERIFY(!QSettings().contains("Autosave"));
        QVERIFY(!window.config.autosaveCheckbox->isChecked());

        // The queue now counts auto-save as off: deleting an entry stores no queue.
        windowdriver::addQueueRows(window, {"a.txt => 127.0.0.1/pub", "b.txt => 127.0.0.1/pub"});
        answerer.clickButton(QMessageBox::Yes);
        QVERIFY(call(&window, "on_listDownload_clicked", Q_ARG(QModelIndex, window.ui->listDownload->model()->index(1, 0))));
        QCOMPARE(window.ui->listDownload->model()->rowCount(), 1);
        QVERIFY(!QSettings().contains("Downloads/rows"));
        QVERIFY(!QSettings().contains("Queue/size"));
        QVERIFY(answerer.unexpected().isEmpty());
    }

    void handEditedUnitIsNeverStored()
    {
        {
            QSettings settings;
            settings.setValue("bandwidthlimit", 5);
            settings.setValue("bandwidthlimitunit", 9);
        }
        DialogAnswerer answerer;
        MainWindow window;
        window.ui->action_Settings->trigger();
        QCOMPARE(window.config.spinBox->value(), 5);

        window.config.buttonBox->button(QDialogButtonBox::Ok)->click();

        const int unit = storedSetting("bandwidthlimitunit").toInt();
        QVERIFY2(unit >= 0 && unit <= 4, qPrintable(QString::number(unit)));
        QCOMPARE(window.connexion.bandwidthLimitUnit, unit);
        QVERIFY(answerer.unexpected().isEmpty());
    }

    void nextTransferCarriesTheLimit_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("argument");
        QTest::newRow("2 MB/s") << 2 << "MB/s" << "--bwlimit=2M";
        QTest::newRow("1024 KB/s") << 1024 << "KB/s" << "--bwlimit=1024K";
        QTest::newRow("0 with GB/s chosen") << 0 << "GB/s" << QString();
    }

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
        window.ui->action_Settings->trigger();
        window.config.spinBox->setValue(limit);
        window.config.UnitCombobox->setCurrentIndex(window.config.UnitCombobox->findText(unit));
        window.config.buttonBox->button(QDialogButtonBox::Ok)->click();

        TraceCapture trace;
        QueueEntry entry;
        entry.server = "127.0.0.1";
        entry.port = daemon.port();
        entry.service = "pub";
        entry.path = "small.txt";
        windowdriver::runnerOf(window)->run(entry, saveFolder.path(), QString());
        QVERIFY(waitUntil([&] { return windowdriver::transferIdle(window); }));

        QStringList commands;
        for (const QString& line : trace.lines())
            if (line.contains(" rsync ") && line.contains("-aXP"))
                commands << line;
        QCOMPARE(commands.size(), 1);
        if (argument.isEmpty())
            QVERIFY2(!commands.first().contains("--bwlimit"), qPrintable(commands.first()));
        else
            QVERIFY2(commands.first().contains(" rsync " + argument + ' '), qPrintable(commands.first()));
        QFile copy(saveFolder.filePath("small.txt"));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), content);
        QVERIFY(answerer.unexpected().isEmpty());
    }

    void toolbarStyleAppliesAtOnceAndComesBack_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("style");
        QTest::newRow("Text only") << "Text only" << int(Qt::ToolButtonTextOnly);
        QTest::newRow("Text beside icon") << "Text beside icon" << int(Qt::ToolButtonTextBesideIcon);
        QTest::newRow("Text under icon") << "Text under icon" << int(Qt::ToolButtonTextUnderIcon);
        QTest::newRow("Text follow style") << "Text follow style" << int(Qt::ToolButtonFollowStyle);
    }

    void toolbarStyleAppliesAtOnceAndComesBack()
    {
        QFETCH(QString, text);
        QFETCH(int, style);
        DialogAnswerer answerer;
        auto window = std::make_unique<MainWindow>();
        QCOMPARE(window->ui->toolBar->toolButtonStyle(), Qt::ToolButtonIconOnly);
        QCOMPARE(window->config.comboBox->currentText(), QString("Icon only"));

        window->ui->action_Settings->trigger();
        window->config.comboBox->setCurrentIndex(window->config.comboBox->findText(text));
        QCOMPARE(int(window->ui->toolBar->toolButtonStyle()), style);
        window->config.buttonBox->button(QDialogButtonBox::Cancel)->click();
        QCOMPARE(int(window->ui->toolBar->toolButtonStyle()), style);

        window->saveSettings();
        window.reset();
        clearQuitRequest();
        MainWindow restarted;
        QCOMPARE(int(restarted.ui->toolBar->toolButtonStyle()), style);
        QCOMPARE(restarted.config.comboBox->currentText(), text);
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
        for (QWidget* place : {window.ui->toolBar->widgetForAction(window.ui->actionAbout),
                               static_cast<QWidget*>(window.ui->toolBar)}) {
            const QPoint point = place == window.ui->toolBar ? QPoint(window.ui->toolBar->width() - 2, 2)
                                                              : place->rect().center();
            QContextMenuEvent event(QContextMenuEvent::Mouse, point, place->mapToGlobal(point));
            QApplication::sendEvent(place, &event);
            closeMenu();
        }
        QCOMPARE(offered, QStringList());
        QVERIFY(window.ui->toolBar->isVisible());
        QVERIFY(answerer.unexpected().isEmpty());
    }

    void toolbarHiddenByAStoredStateIsShown()
    {
        DialogAnswerer answerer;
        {
            MainWindow window;
            window.show();
            window.ui->toolBar->hide();
            window.saveSettings();
        }
        clearQuitRequest();
        MainWindow restarted;
        restarted.show();
        QVERIFY(restarted.ui->toolBar->isVisible());
        QVERIFY(answerer.unexpected().isEmpty());
    }
};

QTEST_MAIN(PreferencesTest)
#include "tst_preferences.moc"
