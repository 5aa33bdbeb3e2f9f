// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window as it is built, restored and saved; the connection record; the
// About window; and the release of child processes.

#include "mainwindow.h"
#include "testsupport.h"
#include "ui_mainwindow.h"
#include "windowdriver.h"

#include <KHistoryComboBox>
#include <QAbstractButton>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>
#include <QTreeWidget>
#include <QStringListModel>
#include <QtTest>

#include <memory>

using namespace testsupport;
using namespace windowdriver;

namespace {

// Runs the event loop until two passes of it in a row change nothing of the window's size,
// splitters and columns: what the window system and the layouts had queued has come through.
bool layoutSettled(MainWindow& w)
{
    // Builds one snapshot of everything the restored layout can change: the window's width and
    // height, each sizes() entry of both splitters, and the tree header's saved state as hex text.
    // Two snapshots then compare with a single ==.
    const auto layout = [&] {
        QStringList parts{QString::number(w.width()), QString::number(w.height())};
        for (const QSplitter* splitter : {formOf(w).splitter, formOf(w).splitter_2})
            for (int size : splitter->sizes())
                parts << QString::number(size);
        // The header's saved state covers column widths, hidden columns and the sort indicator
        // together, so any late change to one of them counts as movement.
        parts << QString::fromLatin1(formOf(w).treeWidget->header()->saveState().toHex());
        return parts;
    };
    QStringList before = layout();
    // unchanged counts quiet passes in a row, and any change puts it back to 0. For example, a
    // size change seen at pass 0 and none at passes 1 and 2 ends the loop after three passes.
    for (int unchanged = 0, passes = 0; unchanged < 2; ++passes) {
        // The bound turns a layout that never settles into false, so the caller's QVERIFY fails
        // instead of hanging the run.
        if (passes > 1000)
            return false;
        QCoreApplication::processEvents();
        // Delivers what processEvents itself posted, such as layout requests, so they count in
        // this pass rather than the next.
        QCoreApplication::sendPostedEvents();
        const QStringList now = layout();
        unchanged = now == before ? unchanged + 1 : 0;
        before = now;
    }
    return true;
}

// Keeps the actions' order and any repeats, so a comparison of the result checks the toolbar's
// order as well as its contents.
QStringList objectNames(const QList<QAction*>& actions)
{
    QStringList names;
    for (const QAction* action : actions)
        names << action->objectName();
    return names;
}

// Only main windows count. The interrupted-downloads question uses this to prove it was asked
// before any main window showed.
bool anyMainWindowVisible()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<MainWindow*>(widget) && widget->isVisible())
            return true;
    return false;
}

// Stored queue texts in the form "path => server/module", with no port. The tests compare them
// after onPort with the daemon's port.
const QStringList queuedEntries{QStringLiteral("readme.txt => 127.0.0.1/pub"),
                                QStringLiteral("a/b/c.txt => 127.0.0.1/pub"),
                                QStringLiteral("images/photo.png => 127.0.0.1/pub")};

} // namespace

// Takes the addresses the desktop would open, so that a click on a link opens no browser.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    // Each address handed to open(), in the order of the calls.
    QList<QUrl> opened;

public slots:
    // QDesktopServices::setUrlHandler calls a slot by name with the QUrl, so this slot must be
    // public and take exactly that argument.
    void open(const QUrl& url) { opened << url; }
};

// Each test slot builds its own MainWindow. init() clears the stored settings before every test,
// so each one starts from an empty store unless it stores values itself. cleanup() clears the quit
// request a test may have left, such as the one from Ctrl+Q.
class FoundationTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the first test.
    void initTestCase() { nameApplication(); }
    void init() { clearSettings(); }
    void cleanup() { clearQuitRequest(); }

    // ------------------------------------------------------------- first run

    void firstRunOnEmptyStore()
    {
        // DialogAnswerer records every dialog shown while it lives. An empty seen() here proves
        // that a first run on an empty store asks nothing.
        DialogAnswerer answerer;
        TraceCapture capture;
        // Building the window does not show it; only show() does.
        MainWindow window;
        QVERIFY2(answerer.seen().isEmpty(), qPrintable(answerer.seen().join('|')));
        QVERIFY(!window.isVisible());
        // The trace proves that settings loading took the branch for a store with no last server.
        QVERIFY(capture.contains(QStringLiteral(" - No previous server, so setting only default port")));

        QCOMPARE(window.windowTitle(), QString("Brevoli"));
        // 873 is the standard rsync port, used when nothing is stored.
        QCOMPARE(formOf(window).portEdit->text(), QString("873"));
        QCOMPARE(formOf(window).khistorycombobox->currentText(), QString());
        QCOMPARE(formOf(window).khistorycombobox->count(), 0);
        QCOMPARE(formOf(window).listWidget->count(), 0);
        QCOMPARE(formOf(window).listDownload->model()->rowCount(), 0);
        QVERIFY(formOf(window).progressBar->isHidden());

        // Preferences at their absent values; the style combo follows the toolbar.
        QCOMPARE(formOf(window).toolBar->toolButtonStyle(), Qt::ToolButtonIconOnly);
        // The combo's index equals the value of Qt::ToolButtonStyle, so index 0 matches
        // Qt::ToolButtonIconOnly on the toolbar.
        QCOMPARE(settingsOf(window).comboBox->currentIndex(), 0);
        // With no stored value, autosave is on.
        QCOMPARE(settingsOf(window).autosaveCheckbox->checkState(), Qt::Checked);
        QCOMPARE(browsedOf(window).bandwidthLimit, 0);
        QCOMPARE(browsedOf(window).bandwidthLimitUnit, 0);
        QCOMPARE(browsedSaveFolder(window), QString());
        QStringList units;
        for (int i = 0; i < settingsOf(window).UnitCombobox->count(); ++i)
            units << settingsOf(window).UnitCombobox->itemText(i);
        // The unit is stored as an index into these five texts. storedPreferences shows that 5 and
        // above, or below 0, fall back to 0.
        QCOMPARE(units, (QStringList{"KB/s", "MB/s", "GB/s", "TB/s", "PB/s"}));

        QTreeWidget* tree = formOf(window).treeWidget;
        // The fifth column, fullSize, is hidden from the user.
        QCOMPARE(tree->columnCount(), 5);
        QStringList headers;
        for (int column = 0; column < 5; ++column)
            headers << tree->headerItem()->text(column);
        QCOMPARE(headers, (QStringList{"Path", "Type", "Size", "Date", "fullSize"}));
        // Only column 4 is hidden; the other four show.
        for (int column = 0; column < 5; ++column)
            QCOMPARE(tree->isColumnHidden(column), column == 4);
        // With this policy, a right-click on the tree shows the tree's own actions as its menu,
        // actionDownload among them.
        QCOMPARE(tree->contextMenuPolicy(), Qt::ActionsContextMenu);
        QVERIFY(tree->actions().contains(formOf(window).actionDownload));
        QCOMPARE(tree->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(formOf(window).listWidget->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(formOf(window).listDownload->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(formOf(window).centralwidget->cursor().shape(), Qt::IBeamCursor);
        QCOMPARE(formOf(window).ktreewidgetsearchline->treeWidget(), tree);
        QCOMPARE(formOf(window).ktreewidgetsearchline->caseSensitivity(), Qt::CaseInsensitive);

        // The exact order of the toolbar is compared. actionDownload is not on it; it is reached
        // through the tree's menu.
        QCOMPARE(objectNames(formOf(window).toolBar->actions()),
                 (QStringList{"DefaultSaveFolder", "actionUploadFiles", "actionUploadFolder", "actionHiddenService",
                              "action_Settings", "actionAbout",
                              "actionAbout_Qt", "actionExit"}));
        // actionDownload never gets an icon, unlike the themed actions below.
        QVERIFY(formOf(window).actionDownload->icon().isNull());
        // A theme without these icons leaves the actions without one, so the toolbar shows
        // their texts rather than blank buttons.
        const QList<QPair<QAction*, QString>> themed{{formOf(window).DefaultSaveFolder, "system-file-manager"},
                                                     {formOf(window).actionHiddenService, "folder-open"},
                                                     {formOf(window).action_Settings, "preferences-other"},
                                                     {formOf(window).actionAbout, "help-about"},
                                                     {formOf(window).actionAbout_Qt, "help-browser"},
                                                     {formOf(window).actionExit, "application-exit"}};
        // Each themed action has an icon exactly when the running theme provides its name, so the
        // check holds whatever theme the test machine uses.
        for (const auto& [action, name] : themed)
            QCOMPARE(action->icon().isNull(), !QIcon::hasThemeIcon(name));
        QCOMPARE(formOf(window).actionExit->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
        // At the end of each test, no dialog came up beyond those the test expected.
        QVERIFY(answerer.unexpected().isEmpty());
    }

    // A selection of the form's properties that the program or the user depends on.
    void formProperties_data()
    {
        // One row per object and property, with the value the form must give it.
        QTest::addColumn<QString>("object");
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("expected");
        // Rows are named "object.property", for example "portEdit.maxLength", so a failure names
        // what differs.
        auto row = [](const char* object, const char* property, const QVariant& expected) {
            QTest::addRow("%s.%s", object, property) << QString(object) << QByteArray(property) << expected;
        };
        // Its width fits the tool bar and a typical name at the first start (the journeys check that).
        row("MainWindow", "height", 571);
        row("label", "text", "Server");
        row("label_2", "text", "Port");
        row("khistorycombobox", "toolTip", "Enter server's URL");
        row("portEdit", "maxLength", 6);
        // Flags and enums are written as plain ints; formProperties converts the actual value to
        // int before comparing.
        row("portEdit", "alignment", int(Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter));
        row("portEdit", "clearButtonEnabled", true);
        row("portEdit", "trapEnterKeyEvent", true);
        row("portEdit", "inputMethodHints", int(Qt::ImhPreferNumbers));
        row("portEdit", "toolTip", "Enter rsync port on server");
        row("connectButton", "text", "Connection");
        // A key sequence is compared as a QKeySequence, not as text.
        row("connectButton", "shortcut", QKeySequence(Qt::Key_Return));
        row("treeWidget", "editTriggers", int(QAbstractItemView::NoEditTriggers));
        row("treeWidget", "selectionMode", int(QAbstractItemView::SingleSelection));
        row("treeWidget", "alternatingRowColors", true);
        row("treeWidget", "sortingEnabled", true);
        row("treeWidget", "toolTip", "Click to add to download queue");
        row("ktreewidgetsearchline", "placeholderText", "Filter the folders opened so far");
        row("listWidget", "toolTip", "Click to view the list of files of this folder");
        row("listDownload", "dragDropMode", int(QAbstractItemView::InternalMove));
        row("listDownload", "toolTip", "Click on file to stop downloading");
        row("progressBar", "format", "%p%");
        row("progressBar", "value", 0);
        row("toolBar", "windowTitle", "toolBar");
        row("toolBar", "movable", true);
        row("actionDownload", "toolTip", "Click on menu button to download the entire folder (Ctrl+D)");
        row("actionExit", "toolTip", "Terminate the program (Ctrl+Q)");
        row("action_Settings", "toolTip", "Settings (Ctrl+,)");
        row("DefaultSaveFolder", "text", "Change save folder");
        row("actionHiddenService", "text", "hidden service");
    }
    void formProperties()
    {
        QFETCH(QString, object);
        QFETCH(QByteArray, property);
        QFETCH(QVariant, expected);
        DialogAnswerer answerer;
        MainWindow window;
        // The main form's objects first: the Settings dialog, a child too, reuses some names.
        QObject* target = object == window.objectName() ? &window : window.centralWidget()->findChild<QObject*>(object);
        // Objects outside the central widget, such as the toolbar and the actions, are found only
        // by this wider search.
        if (!target)
            target = window.findChild<QObject*>(object);
        QVERIFY2(target, qPrintable(object));
        QVariant actual = target->property(property.constData());
        // An invalid variant means no such property exists on the object, which is different from
        // a wrong value.
        QVERIFY2(actual.isValid(), property.constData());
        // property() returns enums and flags as their own types; converting them to int lets them
        // equal the int expectations.
        if (expected.userType() == QMetaType::Int) // enums and flags
            QVERIFY(actual.convert(QMetaType::Int));
        QCOMPARE(actual, expected);
        QVERIFY(answerer.unexpected().isEmpty());
    }

    void ctrlQTriggersExit()
    {
        DialogAnswerer answerer;
        MainWindow window;
        window.show();
        // A shortcut of the window only fires while the window is active, so the test waits for
        // activation before sending the key.
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QSignalSpy triggered(formOf(window).actionExit, &QAction::triggered);
        QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
        // Exactly one trigger: the key is not handled a second time anywhere else.
        QCOMPARE(triggered.count(), 1);
        // Exit only records the quit request here; cleanup() clears it before the next test.
        QVERIFY(window.quitting());
        QVERIFY(answerer.unexpected().isEmpty());
    }

    // ------------------------------------------------- interrupted downloads

    void interruptedDownloadsQuestion_data()
    {
        // restored: the stored queue is loaded and downloaded now. kept: Downloads/rows is still
        // stored afterwards.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("restored");
        QTest::addColumn<bool>("kept");
        // Only Yes restores, and only Delete removes the stored queue. Every other way of leaving
        // the box keeps the queue and loads nothing.
        QTest::newRow("Yes restores") << "Yes" << true << true;
        QTest::newRow("Delete removes the stored queue") << "Delete" << false << false;
        QTest::newRow("No leaves it") << "No" << false << true;
        QTest::newRow("Escape leaves it") << "Escape" << false << true;
        QTest::newRow("closing the box leaves it") << "Close" << false << true;
    }
    void interruptedDownloadsQuestion()
    {
        QFETCH(QString, answer);
        QFETCH(bool, restored);
        QFETCH(bool, kept);
        RsyncDaemon daemon;
        QVERIFY(daemon.startStandard());
        QTemporaryDir saveFolder;
        QVariantMap stored{{"Downloads/rows", 3},
                           {"Folder/127.0.0.1/pub", saveFolder.path()},
                           {"connexion/server/127.0.0.1", daemon.port()}};
        for (int i = 0; i < queuedEntries.size(); ++i)
            stored.insert("Downloads/" + QString::number(i), queuedEntries[i]);
        storeSettings(stored);

        DialogAnswerer answerer;
        bool inspected = false;
        // The handler runs when the message box appears, which happens inside the MainWindow
        // constructor below.
        answerer.queue([&](QWidget* dialog) {
            auto box = qobject_cast<QMessageBox*>(dialog);
            QVERIFY(box);
            inspected = true;
            // No main window is visible yet, so the question comes before the window shows.
            QVERIFY(!anyMainWindowVisible());
            QCOMPARE(box->windowTitle(), QString("Brevoli"));
            QCOMPARE(box->text(), QString());
            QCOMPARE(box->informativeText(),
                     QString("Downloads were interrupted when Brevoli last ended.\n\nYes: resume them now.\nNo: keep "
                             "them for the next start, without downloading now.\nDelete: clear the list of interrupted "
                             "downloads."));
            // Three buttons: Delete first, with ActionRole, plus No and Yes. Yes is the default,
            // so Return resumes the downloads.
            QCOMPARE(box->buttons().size(), 3);
            QAbstractButton* deleteButton = box->buttons().first();
            QCOMPARE(deleteButton->text(), QString("Delete"));
            QCOMPARE(box->buttonRole(deleteButton), QMessageBox::ActionRole);
            QVERIFY(box->button(QMessageBox::No));
            QCOMPARE(box->defaultButton(), box->button(QMessageBox::Yes));
            // Each way of answering is tried: the three buttons, Escape, and closing the box.
            // Escape and closing give the same result as No.
            if (answer == "Yes")
                box->button(QMessageBox::Yes)->click();
            else if (answer == "No")
                box->button(QMessageBox::No)->click();
            else if (answer == "Delete")
                deleteButton->click();
            else if (answer == "Escape")
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->close();
        });
        // The constructor blocks in the message box until the queued handler answers it.
        MainWindow window;
        // Asked while the window was being built, before anything could show it.
        QVERIFY(inspected);
        // Exactly one dialog: the question, with no follow-up box.
        QCOMPARE(answerer.seen().size(), 1);
        QVERIFY(answerer.unexpected().isEmpty());

        QSettings settings;
        // Delete is the only answer that removes the key; Yes and No both leave it.
        QCOMPARE(settings.contains("Downloads/rows"), kept);
        if (kept) {
            QCOMPARE(settings.value("Downloads/rows").toInt(), 3);
            QCOMPARE(settings.value("Downloads/2").toString(), queuedEntries[2]);
        }
        if (!restored) {
            QCOMPARE(formOf(window).listDownload->model()->rowCount(), 0);
            QVERIFY(transferIdle(window));
            QVERIFY(formOf(window).progressBar->isHidden());
            // Kept for the next start even when this run stores a queue of its own.
            runnerOf(window)->save();
            QCOMPARE(storedQueue(), kept ? onPort(queuedEntries, daemon.port()) : QStringList());
            return;
        }
        // Stored as texts alone, the entries take the port their server was listed on.
        QCOMPARE(queueTexts(window), onPort(queuedEntries, daemon.port()));
        // The first entry is under way at once, the others wait.
        QVERIFY(!transferIdle(window));
        // The first entry starts at once and saves into the folder stored for its server and
        // module.
        QCOMPARE(transferOf(window)->entry().path, QString("readme.txt"));
        QCOMPARE(transferOf(window)->savePath(), saveFolder.path());
        QVERIFY(!formOf(window).progressBar->isHidden());

        // With no pause between transfers, the two waiting entries run back to back, so waitIdle
        // returns soon.
        runnerOf(window)->setPauseBetweenTransfersMs(0);
        QVERIFY(waitIdle(window));
        for (const QString& name : {"readme.txt", "c.txt", "photo.png"})
            QVERIFY2(QFileInfo::exists(saveFolder.filePath(name)), qPrintable(name));
        QVERIFY2(answerer.unexpected().isEmpty(), qPrintable(answerer.unexpected().join('|')));
    }

    // ------------------------------------------------------------- round trip

    void layoutAndPreferencesRoundTrip()
    {
        RsyncDaemon daemon;
        QVERIFY(daemon.startStandard());
        DialogAnswerer answerer;

        // These values are taken inside the first window's scope, before that window is destroyed.
        QSize size;
        QList<int> splitterSizes, splitter2Sizes;
        QStringList history;
        {
            MainWindow first;
            first.show();
            QVERIFY(QTest::qWaitForWindowExposed(&first));
            first.resize(720, 610);
            // Moving the toolbar to the left area must come back after a restart.
            first.addToolBar(Qt::LeftToolBarArea, formOf(first).toolBar);
            formOf(first).splitter->setSizes({120, 560});
            formOf(first).splitter_2->setSizes({380, 120});
            QHeaderView* header = formOf(first).treeWidget->header();
            header->resizeSection(0, 234);
            formOf(first).treeWidget->sortByColumn(2, Qt::DescendingOrder);
            // Setting the combo's index changes the toolbar at once, as the next check shows.
            settingsOf(first).comboBox->setCurrentIndex(int(Qt::ToolButtonTextBesideIcon));
            QCOMPARE(formOf(first).toolBar->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
            settingsOf(first).autosaveCheckbox->setCheckState(Qt::Unchecked);
            // History entries only: the first one becomes the box's text, which must not list.
            {
                // The blocker keeps the combo's signals quiet while entries are added, so the
                // first entry, which becomes the box's text, starts no listing.
                const QSignalBlocker quiet(formOf(first).khistorycombobox);
                formOf(first).khistorycombobox->addToHistory("alpha.example");
                formOf(first).khistorycombobox->addToHistory("beta.example");
            }
            // The standard daemon offers two modules, so the list shows 2 rows.
            first.populateList("127.0.0.1", daemon.port());
            QCOMPARE(formOf(first).listWidget->count(), 2);
            // The sizes are read only after the layout settles, so the saved values are final ones
            // and not sizes still in motion.
            QVERIFY(layoutSettled(first));
            size = first.size();
            splitterSizes = formOf(first).splitter->sizes();
            splitter2Sizes = formOf(first).splitter_2->sizes();
            history = formOf(first).khistorycombobox->historyItems();
            // Saves explicitly, before the window is destroyed at the end of the scope.
            first.saveSettings();
        }
        QCOMPARE(size, QSize(720, 610));
        // The listed server joins the history.
        QCOMPARE(history, (QStringList{"127.0.0.1", "beta.example", "alpha.example"}));

        QSettings settings;
        QCOMPARE(settings.value("connexion/lastServer").toString(), QString("127.0.0.1"));
        const QVariant lastPort = settings.value("connexion/lastPort");
        // The last port and the IP version are stored as strings, not as numbers.
        QCOMPARE(lastPort.userType(), int(QMetaType::QString));
        QCOMPARE(lastPort.toString(), QString::number(daemon.port()));
        QCOMPARE(settings.value("connexion/lastIpversion").userType(), int(QMetaType::QString));
        QCOMPARE(settings.value("connexion/lastIpversion").toString(), QString("4"));
        // The toolbar style is stored as the enum's value, 2 for Qt::ToolButtonTextBesideIcon, and
        // Autosave as 0 when unchecked.
        QCOMPARE(settings.value("toolbar/state").toInt(), int(Qt::ToolButtonTextBesideIcon));
        QCOMPARE(settings.value("Autosave").toInt(), 0);
        QCOMPARE(settings.value("kHistoryComboBox").toStringList(), history);

        MainWindow second;
        // The size is restored during construction, before the window is shown.
        QCOMPARE(second.size(), size);
        // Splitter sizes only match after the window is shown and its layout has settled.
        second.show(); // splitters measure themselves once laid out
        QVERIFY(QTest::qWaitForWindowExposed(&second));
        QVERIFY(layoutSettled(second));
        QCOMPARE(second.toolBarArea(formOf(second).toolBar), Qt::LeftToolBarArea);
        QCOMPARE(formOf(second).splitter->sizes(), splitterSizes);
        QCOMPARE(formOf(second).splitter_2->sizes(), splitter2Sizes);
        QHeaderView* header = formOf(second).treeWidget->header();
        QCOMPARE(header->sectionSize(0), 234);
        QCOMPARE(header->sortIndicatorSection(), 2);
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
        // Restoring the header state keeps the fifth column hidden.
        QVERIFY(header->isSectionHidden(4));
        QCOMPARE(formOf(second).toolBar->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        QCOMPARE(settingsOf(second).comboBox->currentIndex(), int(Qt::ToolButtonTextBesideIcon));
        QCOMPARE(settingsOf(second).autosaveCheckbox->checkState(), Qt::Unchecked);
        // Each saved server only has to be present; the order is not checked here.
        for (const QString& server : history)
            QVERIFY2(formOf(second).khistorycombobox->historyItems().contains(server), qPrintable(server));
        // The last server comes back with its port and is listed at once.
        QCOMPARE(formOf(second).portEdit->text(), QString::number(daemon.port()));
        QCOMPARE(formOf(second).khistorycombobox->currentText(), QString("127.0.0.1"));
        QCOMPARE(formOf(second).listWidget->count(), 2);
        QVERIFY2(answerer.unexpected().isEmpty(), qPrintable(answerer.unexpected().join('|')));
    }

    void lastServerWithoutPort()
    {
        // Only the last server is stored, with no port under connexion/server/127.0.0.1.
        storeSettings({{"connexion/lastServer", "127.0.0.1"}});
        DialogAnswerer answerer;
        // The queued Ok answers an rsync error box if one appears, and stays unused if none does.
        answerer.clickButton(QMessageBox::Ok); // nothing listens where port 0 leads: rsync's error, if any
        TraceCapture capture;
        MainWindow window;
        // Port 0 shows as an empty edit, not as 873.
        QCOMPARE(formOf(window).portEdit->text(), QString());
        QCOMPARE(formOf(window).khistorycombobox->currentText(), QString("127.0.0.1"));
        QVERIFY(capture.contains(QStringLiteral(" - Setting previous server")));
        QVERIFY(capture.contains(QStringLiteral(" - port: 0 - server: 127.0.0.1")));
        // The list is populated exactly once while the window is built.
        QCOMPARE(capture.lines().filter(QStringLiteral(" - populateList() => Populating list of services")).size(), 1);
        QCOMPARE(browsedOf(window).place.port, 0u);
        QVERIFY(answerer.unexpected().isEmpty());
    }

    // What loadSettings makes of single stored values.
    void storedPreferences_data()
    {
        // Each row stores a few keys and states what the window must show for them. Keys that are
        // absent take the "nothing stored" values.
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<int>("toolbarStyle");
        QTest::addColumn<Qt::CheckState>("autosave");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("savePath");
        // Autosave is checked only when nothing is stored or the stored value is 2; 0 and 1 both
        // leave it unchecked.
        QTest::newRow("nothing stored") << QVariantMap() << 0 << Qt::Checked << 0 << 0 << QString();
        QTest::newRow("autosave 0") << QVariantMap{{"Autosave", 0}} << 0 << Qt::Unchecked << 0 << 0 << QString();
        QTest::newRow("autosave 2") << QVariantMap{{"Autosave", 2}} << 0 << Qt::Checked << 0 << 0 << QString();
        QTest::newRow("autosave 1") << QVariantMap{{"Autosave", 1}} << 0 << Qt::Unchecked << 0 << 0 << QString();
        // A toolbar style stored as the text "4" is accepted. Text that is not a number, or a
        // value outside 0 to 4, falls back to 0.
        QTest::newRow("toolbar 3") << QVariantMap{{"toolbar/state", 3}} << 3 << Qt::Checked << 0 << 0 << QString();
        QTest::newRow("toolbar as text") << QVariantMap{{"toolbar/state", "4"}} << 4 << Qt::Checked << 0 << 0
                                         << QString();
        QTest::newRow("garbage toolbar") << QVariantMap{{"toolbar/state", "wide"}} << 0 << Qt::Checked << 0 << 0
                                         << QString();
        QTest::newRow("toolbar out of range") << QVariantMap{{"toolbar/state", 7}} << 0 << Qt::Checked << 0 << 0
                                              << QString();
        // Units 0 to 4 are kept. 9, 5 and -1 all become 0, while the limit stays as stored, for
        // example 10.
        QTest::newRow("limit in TB/s") << QVariantMap{{"bandwidthlimit", 250}, {"bandwidthlimitunit", 3}} << 0
                                       << Qt::Checked << 250 << 3 << QString();
        QTest::newRow("unit 9 mended") << QVariantMap{{"bandwidthlimit", 10}, {"bandwidthlimitunit", 9}} << 0
                                       << Qt::Checked << 10 << 0 << QString();
        QTest::newRow("unit -1 mended") << QVariantMap{{"bandwidthlimitunit", -1}} << 0 << Qt::Checked << 0 << 0
                                        << QString();
        QTest::newRow("unit 5 mended") << QVariantMap{{"bandwidthlimitunit", 5}} << 0 << Qt::Checked << 0 << 0
                                       << QString();
        // The Folder key is the default save folder.
        QTest::newRow("default folder") << QVariantMap{{"Folder", "/srv/downloads"}} << 0 << Qt::Checked << 0 << 0
                                        << QString("/srv/downloads");
    }
    void storedPreferences()
    {
        QFETCH(QVariantMap, stored);
        QFETCH(int, toolbarStyle);
        QFETCH(Qt::CheckState, autosave);
        QFETCH(int, limit);
        QFETCH(int, unit);
        QFETCH(QString, savePath);
        storeSettings(stored);
        DialogAnswerer answerer;
        MainWindow window;
        // The toolbar and the Settings combo must agree for each row.
        QCOMPARE(int(formOf(window).toolBar->toolButtonStyle()), toolbarStyle);
        QCOMPARE(settingsOf(window).comboBox->currentIndex(), toolbarStyle);
        QCOMPARE(settingsOf(window).autosaveCheckbox->checkState(), autosave);
        QCOMPARE(browsedOf(window).bandwidthLimit, limit);
        QCOMPARE(browsedOf(window).bandwidthLimitUnit, unit);
        QCOMPARE(browsedSaveFolder(window), savePath);
        QVERIFY(answerer.unexpected().isEmpty());
    }

    // --------------------------------------------------------------- records

    void connexionDefaults()
    {
        // A default connection record: no limit, unit 0, empty texts, IPv4 and the standard port
        // 873.
        const Connexion record;
        QCOMPARE(record.bandwidthLimit, 0);
        QCOMPARE(record.bandwidthLimitUnit, 0);
        for (const QString& text : {record.place.server, record.place.module, record.place.path, record.place.user,
                                    record.password})
            QVERIFY(text.isEmpty());
        QCOMPARE(record.place.ipversion, 4);
        QCOMPARE(record.place.port, 873u);
        // A default run is not under way and points at no row.
        const CurrentRun run;
        QVERIFY(!run.underWay());
        QVERIFY(!run.row.isValid());
        QCOMPARE(run.entry.port, 873u);
        // A default transfer is idle, has process id 0 and no stop reason.
        const Transfer transfer;
        QVERIFY(transfer.state() == Transfer::State::Idle);
        QCOMPARE(transfer.processId(), qint64(0));
        QVERIFY(transfer.stopReason() == StopReason::None);
        QCOMPARE(transfer.entry().port, 873u);
    }

    // A reset run keeps nothing of the one before.
    void currentRunClear()
    {
        // A real model, so the stored row is a valid index until clear() resets it.
        QStringListModel rows({"a"});
        CurrentRun record;
        record.entry.server = "files.example";
        record.entry.service = "pub";
        record.entry.path = "a/b.txt";
        record.entry.user = "carol";
        record.entry.ipversion = 6;
        record.entry.port = 8873;
        record.savePath = "/tmp";
        record.password = "secret";
        record.row = rows.index(0, 0);
        record.number = 3;
        TraceCapture capture;
        // After clear(), the texts are null and not just empty, and the port is back to 873. The
        // IP version becomes 0, unlike the 4 of a default Connexion.
        record.clear();
        QVERIFY(capture.contains(QStringLiteral(" - clear() => clear object 'downloading'")));
        for (const QString& text : {record.entry.server, record.entry.service, record.entry.path, record.entry.user,
                                    record.savePath, record.password})
            QVERIFY(text.isNull());
        QCOMPARE(record.entry.port, 873u);
        QCOMPARE(record.entry.ipversion, 0);
        QVERIFY(!record.row.isValid());
        QVERIFY(!record.underWay());
    }

    // ----------------------------------------------------------------- About

    void aboutWindow()
    {
        DialogAnswerer answerer;
        TraceCapture capture;
        MainWindow window;
        // The About box and its text exist once the main window is built, before the action is
        // triggered.
        QTextEdit* text = aboutBox()->findChild<QTextEdit*>("TextAbout");
        QVERIFY(text->isReadOnly());
        // The rendered text (HTML folds the runs of spaces after the labels).
        const QString expected = QStringLiteral("Client for rsync server\nVersion: 2.12.1\n"
                                                "Licence: GNU General Public License, version 3 or later\n"
                                                "Author: %1\nEMail: %2\n"
                                                "Source code: %3\nYou click on file to enqueue it, and Brevoli "
                                                "Download one file a time")
                                     .arg("The Brevoli team", "brevoli-team@users.noreply.invalid",
                                          "the Brevoli project's issue tracker");
        QCOMPARE(text->toPlainText(), expected);
        QCOMPARE(aboutBox()->windowTitle(), QString("About Brevoli"));
        // With no parent, the About box is a top-level window of its own, separate from the main
        // window.
        QCOMPARE(aboutBox()->parentWidget(), nullptr);
        // The HTML is kept so the test can show that clicking and reopening leave the document
        // unchanged.
        const QString html = text->toHtml();

        // Counts visible top-level windows named windowAbout, so a second copy would show as 2.
        auto visibleAboutWindows = [] {
            int count = 0;
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (widget->objectName() == QLatin1String("windowAbout") && widget->isVisible())
                    ++count;
            return count;
        };
        window.show();
        // Triggering twice shows a single window, and no modal dialog blocks the main window.
        for (int round = 0; round < 2; ++round) {
            formOf(window).actionAbout->trigger();
            QVERIFY(aboutBox()->isVisible());
            QCOMPARE(visibleAboutWindows(), 1);
            QVERIFY(!QApplication::activeModalWidget()); // the main window stays usable
        }
        // The licence's name links to its text, and a click on it opens that address.
        const QUrl licenceText(QStringLiteral("https://www.gnu.org/licenses/gpl-3.0.html"));
        // A position two characters into the licence's name lies inside its link, and the centre
        // of that cursor's rectangle gives a point on screen over the link.
        const QTextCursor licence = text->document()->find(QStringLiteral("GNU General Public License"));
        QVERIFY(!licence.isNull());
        QTextCursor insideLink(text->document());
        insideLink.setPosition(licence.selectionStart() + 2);
        const QPoint linkPoint = text->cursorRect(insideLink).center();
        QCOMPARE(text->anchorAt(linkPoint), licenceText.toString());
        UrlCatcher desktop;
        // The handler sends https addresses to the catcher instead of the desktop. It is removed
        // right after the click, so no other test sends addresses there.
        QDesktopServices::setUrlHandler(licenceText.scheme(), &desktop, "open");
        QTest::mouseClick(text->viewport(), Qt::LeftButton, Qt::NoModifier, linkPoint);
        QDesktopServices::unsetUrlHandler(licenceText.scheme());
        // One click opens exactly one address.
        QCOMPARE(desktop.opened, QList<QUrl>{licenceText});
        // The click leaves the document's HTML as it was.
        QCOMPARE(text->toHtml(), html);
        QVERIFY(capture.contains(QStringLiteral(" - on_actionAbout_triggered() => display about informations")));
        // Closing hides the box; triggering the action again shows the same box with the same
        // text.
        aboutBox()->close();
        QCOMPARE(visibleAboutWindows(), 0);
        formOf(window).actionAbout->trigger();
        QCOMPARE(visibleAboutWindows(), 1);
        QCOMPARE(text->toHtml(), html);

        // About Qt comes as a message box. The queued Ok answers it, and pending() 0 shows that
        // answer was used.
        answerer.clickButton(QMessageBox::Ok);
        formOf(window).actionAbout_Qt->trigger();
        QCOMPARE(answerer.pending(), 0);
        QVERIFY(answerer.seen().last().startsWith("About Qt"));
        QVERIFY(answerer.unexpected().isEmpty());
    }

    // ------------------------------------------------------ child processes

    // Each operation that runs rsync or dig leaves no process object behind.
    void childProcessesAreReleased_data()
    {
        // One row per kind of child process: rsync for listings, presence tests, folders and
        // transfers, and dig for name lookups.
        QTest::addColumn<QString>("operation");
        QTest::newRow("module listing") << "listing";
        QTest::newRow("presence test") << "presence";
        QTest::newRow("name lookup") << "dig";
        QTest::newRow("directory listing") << "folder";
        QTest::newRow("transfer") << "transfer";
    }
    void childProcessesAreReleased()
    {
        QFETCH(QString, operation);
        RsyncDaemon daemon;
        QVERIFY(daemon.startStandard());
        QTemporaryDir saveFolder;
        DialogAnswerer answerer;
        MainWindow window;
        // Browses the daemon with no module chosen.
        setBrowsedModule(window, "127.0.0.1", daemon.port(), QString());
        // Two rounds per operation, so a process object left from each run would add up.
        for (int round = 0; round < 2; ++round) {
            if (operation == "listing") {
                // Each round clears the browsed server before listing.
                changeBrowsed(window, [](Place& place) { place.server.clear(); });
                window.populateList("127.0.0.1", daemon.port());
                QCOMPARE(formOf(window).listWidget->count(), 2);
            } else if (operation == "presence") {
                // A presence test of this name is expected to return true.
                QVERIFY(window.testServerPresence("ghost"));
            } else if (operation == "dig") {
                // This lookup is expected to return 0.
                QCOMPARE(window.validateServer("files.example"), 0u);
            } else if (operation == "folder") {
                formOf(window).treeWidget->clear();
                Connexion browsing = browsedOf(window);
                browsing.place.module = "pub";
                // Scans the module's top folder into the cleared tree, which then has at least one
                // item.
                remoteTreeOf(window)->scanDir(&browsing, nullptr, "pub/");
                QVERIFY(formOf(window).treeWidget->topLevelItemCount() > 0);
            } else {
                QueueEntry entry;
                entry.server = "127.0.0.1";
                entry.port = daemon.port();
                entry.service = "pub";
                entry.path = "readme.txt";
                // The queue needs a row for this entry so that run() gets a valid index to follow.
                addQueueRows(window, {"readme.txt => 127.0.0.1/pub"}, daemon.port());
                const QModelIndex row = formOf(window).listDownload->model()->index(0, 0);
                runnerOf(window)->run(entry, saveFolder.path(), QString(), row);
                QVERIFY(!transferIdle(window));
                // A transfer gets up to 30 seconds to end before the test fails.
                QVERIFY(waitUntil([&] { return transferIdle(window); }, 30000));
                QVERIFY(QFileInfo::exists(saveFolder.filePath("readme.txt")));
            }
        }
        // Objects released with deleteLater are only destroyed when deferred-delete events are
        // delivered. Sending them here makes the count below see only the objects that are really
        // left.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // No QProcess may remain a child of the window after either round.
        QCOMPARE(window.findChildren<QProcess*>().size(), 0);
        QVERIFY2(answerer.unexpected().isEmpty(), qPrintable(answerer.unexpected().join('|')));
    }
};

// QTEST_MAIN builds the application object and runs each private slot in order, with init() and
// cleanup() around every test.
QTEST_MAIN(FoundationTest)
#include "tst_foundation.moc"
