// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "childwait.h"
#include "complaint.h"
#include "filterhint.h"
#include "messages.h"
#include "modulechoice.h"
#include "modulemenu.h"
#include "tray.h"
#include "uploads.h"
#include "windowkeysfirst.h"
#include "queueentry.h"
#include "queuedelegate.h"
#include "queuepanel.h"
#include "queuerunner.h"
#include "questionsbyboxes.h"
#include "queuestorage.h"
#include "remotetree.h"
#include "settingskeys.h"
#include "trace.h"
#include "transferend.h"
#include "version.h"
#include "visibletextdelegate.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <climits>

// A stored number outside 0..maximum counts as absent.
static int boundedSetting(const QSettings& settings, const QString& key, int maximum)
{
    const int value = settings.value(key).toInt();
    return value >= 0 && value <= maximum ? value : 0;
}

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
    , ui(new Ui::MainWindow)
    , Configuration(this)
    , aboutDialog(nullptr)
    , bwUnitChar{'K', 'M', 'G', 'T', 'P'}
    , downloadProcessErrorString{
          startFailureText(),
          tr("rsync stopped unexpectedly."),
          silentServerText(),
          tr("Brevoli could not read what rsync printed."),
          tr("Brevoli could not write to rsync."),
          tr("rsync failed for an unknown reason.")}
    , UnitText{tr("B"), tr("KB"), tr("MB"), tr("GB"), tr("TB"), tr("PB")}
    , questions(std::make_unique<QuestionsByBoxes>(*this))
    , runner(new QueueRunner(queue, transfer, questions.get(), settings, credentials, this))
{
    ui->setupUi(this);
    traceMessageBoxes();
    keepRunningWhenDialogsClose();
    setWindowTitle(QCoreApplication::applicationName());
    if (windowIcon().isNull())
        setWindowIcon(programIcon());
    ui->treeWidget->addAction(ui->actionDownload);
    config.setupUi(&Configuration);
    AboutW.setupUi(&aboutDialog);
    about.version = version;
    AboutW.TextAbout->setHtml(aboutText());
    TRACE("Initialization of widgets");
    setupKeyboard();
    ui->ktreewidgetsearchline->setTreeWidget(ui->treeWidget);
    ui->ktreewidgetsearchline->setCaseSensitivity(Qt::CaseInsensitive);
    new FilterHint(ui->ktreewidgetsearchline, ui->filterHint);
    ui->treeWidget->setHeaderLabels({tr("Path"), tr("Type"), tr("Size"), tr("Date"), QStringLiteral("fullSize")});
    ui->treeWidget->setCursor(Qt::ArrowCursor);
    ui->listWidget->setCursor(Qt::ArrowCursor);
    ui->listDownload->setCursor(Qt::ArrowCursor);
    config.UnitCombobox->addItems({tr("KB/s"), tr("MB/s"), tr("GB/s"), tr("TB/s"), tr("PB/s")});
    ui->treeWidget->hideColumn(4);
    ui->treeWidget->setItemDelegate(new VisibleTextDelegate(ui->treeWidget));
    ui->listDownload->setModel(queue);
    ui->listDownload->setItemDelegate(new QueueDelegate(ui->listDownload));
    // Names in alphabetical order until the user sorts otherwise.
    ui->treeWidget->sortByColumn(0, Qt::AscendingOrder);
    loadSettings();
    keepLayoutStill();
    new ModuleMenu(ui->listWidget, settings, credentials, connexion);
    remoteTree = new RemoteTree(ui->treeWidget, connexion, {settings, credentials, *saveFolders}, UnitText,
                                {[this](const QString& server) { return validateServer(server); },
                                 [this](Connexion* refused, const QString& refusalWords) {
                                     return getUserPassword(refused, true, refusalWords);
                                 },
                                 [this](QProcess* rsync, const RsyncComplaint& said) {
                                     return testRsyncReturn(rsync, said);
                                 },
                                 [this] { return treeviewClicked; },
                                 [this](QTreeWidgetItem* row) { on_treeWidget_itemClicked(row); }});
    moduleChoice = new ModuleChoice(ui->listWidget, connexion, remoteTree, serverTypingRestMs);
    uploads = new Uploads(ui->treeWidget,
                          {[this](const QVector<QueueEntry>& entries, const QString& password) {
                               for (const QueueEntry& entry : entries)
                                   if (!queue->contains(entry))
                                       runner->queueWithLogin(entry, password);
                               runner->autosave();
                           },
                           [this] { return remoteTree->shown(); },
                           [this] { return remoteTree->rootListed(); },
                           [this](QTreeWidgetItem* row, const QString& folder) {
                               if (row)
                                   remoteTree->listFolder(row, folder);
                               else
                                   remoteTree->listRoot();
                           }});
    uploads->offer({ui->actionUploadFiles, ui->actionUploadFolder}, ui->toolBar);
    queuePanel = new QueuePanel({ui->listDownload, ui->progressBar, statusBar()}, runner, UnitText,
                                [this](const QModelIndex& entry) { on_listDownload_clicked(entry); }, this);
    config.comboBox->setCurrentIndex(int(ui->toolBar->toolButtonStyle()));
    auto* quit = new QAction(tr("&Quit"), this);
    connect(quit, &QAction::triggered, this, &MainWindow::quitApp);
    tray = new Tray(this, programIcon(), quit, {queuePanel->pauseAction(), queuePanel->resumeAction()});
    connect(queuePanel, &QueuePanel::trayToolTipChanged, tray, &Tray::setToolTip);
    connectSignals();
    init();
    restoreLastServer();
    populateList(ui->khistorycombobox->currentText(), ui->portEdit->text().toUInt());
    initialization = false;
}

void MainWindow::connectSignals()
{
    transfer->setObjectName(QStringLiteral("transfer"));
    // What was sent shows in the tree. A failed upload is not listed again: the daemon that
    // refused it (a full module, too many connections) would refuse the listing with a second box.
    connect(runner, &QueueRunner::transferred, uploads, &Uploads::refreshTarget);
    connect(config.buttonBox, &QDialogButtonBox::accepted, this, &MainWindow::on_buttonBox_accepted);
    connect(config.comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &MainWindow::on_comboBox_currentIndexChanged);
    serverTyping.setSingleShot(true);
    serverTyping.setInterval(serverTypingRestMs);
    connect(&serverTyping, &QTimer::timeout, this, &MainWindow::typingRested);
    connect(ui->khistorycombobox, QOverload<const QString&>::of(&KComboBox::returnPressed), this,
            &MainWindow::on_connectButton_clicked);
    connect(ui->portEdit, &QLineEdit::returnPressed, this, &MainWindow::on_connectButton_clicked);
    // The port is part of the address being typed: the same rest applies to it.
    connect(ui->portEdit, &QLineEdit::textEdited, this, [this] {
        portTyped = true;
        serverTyping.start();
    });
}

// The server and port of the last run, else rsync's own port alone.
void MainWindow::restoreLastServer()
{
    if (settings.contains(settingskey::lastServer)) {
        TRACE("Setting previous server");
        ui->portEdit->setText(settings.value(settingskey::lastPort).toString());
        ui->khistorycombobox->setCurrentText(settings.value(settingskey::lastServer).toString());
    } else {
        TRACE("No previous server, so setting only default port");
        ui->portEdit->setText(QString::number(connexion.place.port));
        ui->khistorycombobox->clear();
    }
}

MainWindow::~MainWindow()
{
    TRACE("Exiting application");
    // A transfer still running (the window closed where there is no tray) is stopped as the
    // user's stop does: killed outright, rsync would leave its receiving child writing on.
    // Its end must not reach the window any more, and the stored queue keeps its entry. The
    // window is gone: nothing is left to answer while rsync ends.
    delete transfer;
    delete ui;
    QCoreApplication::quit();
}

QString MainWindow::aboutText() const
{
    return tr("<h2>Client for rsync server</h2>")
        + "<b>" + tr("Version:") + "     " + version + "</b><br>"
        + "<b>" + tr("Licence:") + "     <a href=\"https://www.gnu.org/licenses/gpl-3.0.html\">"
        + tr("GNU General Public License, version 3 or later") + "</a></b><br>"
        + "<b>" + tr("Author:") + "      " + about.author + "</b><br>"
        + "<b>" + tr("EMail:") + "      " + about.email + "</b><br>"
        + "<b>" + tr("Source code:") + " " + about.git + "</b><br>"
        + tr("You click on file to enqueue it, and Brevoli Download one file a time");
}

// The desktop's own keys for a standard action where it has them, else the form's.
static void useStandardKeys(QAction* action, QKeySequence::StandardKey key)
{
    const QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    if (!keys.isEmpty())
        action->setShortcuts(keys);
}

static void showShortcutInToolTip(QAction* action)
{
    action->setToolTip(MainWindow::tr("%1 (%2)", "tool tip: what the action does, then its key")
                           .arg(action->toolTip(), action->shortcut().toString(QKeySequence::NativeText)));
}

void MainWindow::setupKeyboard()
{
    useStandardKeys(ui->actionExit, QKeySequence::Quit);
    useStandardKeys(ui->action_Settings, QKeySequence::Preferences);
    for (QAction* action : {ui->actionExit, ui->action_Settings, ui->actionDownload, ui->actionUploadFiles,
                            ui->actionUploadFolder})
        showShortcutInToolTip(action);
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(ui->listWidget),
                                    static_cast<QAbstractItemView*>(ui->treeWidget),
                                    static_cast<QAbstractItemView*>(ui->listDownload)})
        view->installEventFilter(this);
    new WindowKeysFirst(this, {ui->khistorycombobox, ui->portEdit, ui->ktreewidgetsearchline});
}

// The key alone, from the main keys or the keypad.
static bool isPlainKey(const QKeyEvent* key, std::initializer_list<int> keys)
{
    return std::find(keys.begin(), keys.end(), key->key()) != keys.end()
        && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Ctrl+Tab and Ctrl+Shift+Tab: the lists keep Tab for moving between their rows.
static bool isLeavingKey(const QKeyEvent* key)
{
    return (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
        && (key->modifiers() & ~Qt::ShiftModifier) == Qt::ControlModifier;
}

// Keys on the module list, the tree and the queue do what a click on the current row does.
// They are taken before the window's shortcuts: Connection holds Return.
bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    auto* view = qobject_cast<QAbstractItemView*>(watched);
    if (!view || (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride))
        return QMainWindow::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool activating = isPlainKey(key, {Qt::Key_Return, Qt::Key_Enter});
    const bool leaving = isLeavingKey(key);
    if (!activating && !leaving)
        return QMainWindow::eventFilter(watched, event);
    event->accept();
    if (event->type() == QEvent::KeyPress && leaving)
        focusNextPrevChild(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
    else if (event->type() == QEvent::KeyPress)
        activateCurrentRow(view);
    return true;
}

void MainWindow::activateCurrentRow(QAbstractItemView* view)
{
    if (view == ui->listWidget) {
        on_listWidget_clicked();
    } else if (view == ui->treeWidget) {
        on_treeWidget_itemClicked(ui->treeWidget->currentItem());
    } else if (const QModelIndex entry = ui->listDownload->currentIndex(); entry.isValid()) {
        on_listDownload_clicked(entry);
    }
    // A listing sorts the rows anew: the focused one stays in sight.
    view->scrollTo(view->currentIndex());
}

void MainWindow::init()
{
    QMessageBox msgBox;
    if (!hasStoredQueue(settings))
        return;
    msgBox.setWindowTitle(QCoreApplication::applicationName());
    msgBox.setInformativeText(startQuestion(queueContents(readQueue(settings)), readQueuePaused(settings)));
    QPushButton* deleteButton = msgBox.addButton(tr("Delete"), QMessageBox::ActionRole);
    msgBox.addButton(QMessageBox::No);
    QPushButton* yesButton = msgBox.addButton(QMessageBox::Yes);
    msgBox.setDefaultButton(yesButton);
    msgBox.exec();
    QAbstractButton* clicked = msgBox.clickedButton();
    const QString reply = clicked ? clicked->text() : QString();
    TRACE("Response => " + reply);
    TRACE("reply text is : " + reply);
    if (clicked == yesButton)
        runner->restore();
    else if (clicked == deleteButton)
        runner->deleteStored();
    else
        // Kept in the store behind whatever this run queues, as the question says.
        runner->keepStoredForLater();
}

// ------------------------------------------------------ settings and layout

void MainWindow::loadSettings()
{
    // A cut-short geometry is accepted by the toolkit and gives a window of one pixel:
    // the form's geometry then stays.
    const QRect formGeometry = geometry();
    bool geometryRestored = restoreGeometry(settings.value(settingskey::windowGeometry).toByteArray());
    if (geometryRestored && (width() < minimumSizeHint().width() || height() < minimumSizeHint().height())) {
        setGeometry(formGeometry);
        geometryRestored = false;
    }
    restoreState(settings.value(settingskey::windowState).toByteArray(), 0);
    // The tool bar holds the only way to the settings, About and Exit: a state that hid it is not kept.
    ui->toolBar->show();
    const bool columnsRestored =
        ui->treeWidget->header()->restoreState(settings.value(settingskey::treeColumns).toByteArray());
    ui->splitter->restoreState(settings.value(settingskey::splitter).toByteArray());
    ui->splitter_2->restoreState(settings.value(settingskey::splitter2).toByteArray());
    ui->toolBar->setToolButtonStyle(Qt::ToolButtonStyle(boundedSetting(settings, settingskey::toolButtonStyle, 4)));
    fitFirstWindow(geometryRestored, columnsRestored);
    if (settings.contains(settingskey::autosave))
        config.autosaveCheckbox->setCheckState(settings.value(settingskey::autosave).toInt() == Qt::Checked
                                                   ? Qt::Checked
                                                   : Qt::Unchecked);
    ui->khistorycombobox->insertItems(1, settings.value(settingskey::serverHistory).toStringList());
    // A number beyond an int would reach rsync as a negative limit.
    connexion.bandwidthLimit = boundedSetting(settings, settingskey::bandwidthLimit, INT_MAX);
    connexion.bandwidthLimitUnit = boundedSetting(settings, settingskey::bandwidthLimitUnit, bwUnitChar.size() - 1);
}

void MainWindow::saveSettings()
{
    settings.setValue(settingskey::windowGeometry, saveGeometry());
    settings.setValue(settingskey::windowState, saveState(0));
    settings.setValue(settingskey::treeColumns, ui->treeWidget->header()->saveState());
    settings.setValue(settingskey::splitter, ui->splitter->saveState());
    settings.setValue(settingskey::splitter2, ui->splitter_2->saveState());
    settings.setValue(settingskey::lastServer, connexion.place.server);
    settings.setValue(settingskey::lastPort, QString::number(connexion.place.port));
    settings.setValue(settingskey::lastIpVersion, QString::number(connexion.place.ipversion));
    settings.setValue(settingskey::toolButtonStyle, int(ui->toolBar->toolButtonStyle()));
    settings.setValue(settingskey::autosave, int(config.autosaveCheckbox->checkState()));
    settings.setValue(settingskey::serverHistory, ui->khistorycombobox->historyItems());
    settings.sync();
}

// ------------------------------------------------------------ configuration

void MainWindow::on_action_Settings_triggered()
{
    config.UnitCombobox->setCurrentIndex(connexion.bandwidthLimitUnit);
    config.spinBox->setValue(connexion.bandwidthLimit);
    Configuration.show();
}

void MainWindow::on_comboBox_currentIndexChanged(int index)
{
    ui->toolBar->setToolButtonStyle(Qt::ToolButtonStyle(index));
}

void MainWindow::on_buttonBox_accepted()
{
    if (config.spinBox->text().toInt() != 0) {
        connexion.bandwidthLimit = config.spinBox->value();
        connexion.bandwidthLimitUnit = qMax(0, config.UnitCombobox->currentIndex());
    } else {
        connexion.bandwidthLimit = 0;
        connexion.bandwidthLimitUnit = 0;
    }
    settings.setValue(settingskey::bandwidthLimit, connexion.bandwidthLimit);
    settings.setValue(settingskey::bandwidthLimitUnit, connexion.bandwidthLimitUnit);
    settings.setValue(settingskey::autosave, int(config.autosaveCheckbox->checkState()));
    settings.sync();
    Configuration.hide();
}

// ---------------------------------------------------------------------- About

void MainWindow::on_actionAbout_triggered()
{
    TRACE("on_actionAbout_triggered() => display about informations");
    aboutDialog.show();
}

void MainWindow::on_actionAbout_Qt_triggered()
{
    TRACE("on_actionAbout_Qt_triggered() => display QT about information");
    QMessageBox::aboutQt(this);
}

// ------------------------------------------------------------- actions of parts

void MainWindow::on_actionUploadFiles_triggered()
{
    uploads->uploadFiles();
}

void MainWindow::on_actionUploadFolder_triggered()
{
    uploads->uploadFolder();
}

bool MainWindow::on_DefaultSaveFolder_triggered()
{
    return saveFolders->chooseForBrowsed();
}

// ------------------------------------------------------------- tray, closing

// The installed icon file, else the copy built into the program (a run from the build tree).
QIcon MainWindow::programIcon() const
{
    // The resource lives in the core library, where the linker would drop it unreferenced.
    Q_INIT_RESOURCE(brevoli);
    return QIcon(QFileInfo::exists(icon) ? icon : QStringLiteral(":/Brevoli.png"));
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!event->spontaneous() || !isVisible() || !tray->holdsWindow()) {
        event->accept();
        return;
    }
    if (!settings.value(settingskey::closeNoteOff).toBool()) {
        QMessageBox note(this);
        note.setWindowTitle(QCoreApplication::applicationName());
        //: “Quit” is the entry “&Quit” of the tray icon's menu
        note.setInformativeText(tr("The program will keep running in the system tray. To terminate the program, "
                                   "choose <b>Quit</b> in the context menu of the system tray entry."));
        note.setStandardButtons(QMessageBox::Ok);
        //: Check box of the note shown when the window closes to the system tray
        QCheckBox* dontShow = new QCheckBox(tr("Don't show this again ?"));
        note.setCheckBox(dontShow);
        note.exec();
        if (dontShow->isChecked())
            settings.setValue(settingskey::closeNoteOff, true);
    }
    hide();
    event->ignore();
}

// ------------------------------------------------------------------- quitting

void MainWindow::on_actionExit_triggered()
{
    exiting = true;
    quitApp();
}

// The start's question about the stored queue, in the words of what it holds.
QString MainWindow::startQuestion(const QueueContents& stored, bool paused)
{
    if (stored.onlyFailed)
        //: “Yes”, “No” and “Delete” are the names of the box's buttons
        return tr("Transfers that had failed were in the queue when Brevoli last ended.\n\n"
                  "Yes: put them back in the queue, where each can be retried.\n"
                  "No: keep them for the next start.\n"
                  "Delete: clear them.");
    if (paused)
        //: “Yes”, “No” and “Delete” are the names of the box's buttons; “Resume the queue” is an entry of the queue's menu
        return tr("The queue was paused when Brevoli last ended.\n\n"
                  "Yes: put it back, still paused, until you choose Resume the queue.\n"
                  "No: keep it for the next start.\n"
                  "Delete: clear the queue.");
    if (stored.uploads && stored.downloads)
        //: “Yes”, “No” and “Delete” are the names of the box's buttons
        return tr("Transfers were interrupted when Brevoli last ended.\n\n"
                  "Yes: resume them now.\n"
                  "No: keep them for the next start, without transferring now.\n"
                  "Delete: clear the list of interrupted transfers.");
    if (stored.uploads)
        //: “Yes”, “No” and “Delete” are the names of the box's buttons
        return tr("Uploads were interrupted when Brevoli last ended.\n\n"
                  "Yes: resume them now.\n"
                  "No: keep them for the next start, without uploading now.\n"
                  "Delete: clear the list of interrupted uploads.");
    //: “Yes”, “No” and “Delete” are the names of the box's buttons
    return tr("Downloads were interrupted when Brevoli last ended.\n\n"
              "Yes: resume them now.\n"
              "No: keep them for the next start, without downloading now.\n"
              "Delete: clear the list of interrupted downloads.");
}

// The quit question, in the words of the running transfer's direction, or of a queue where
// nothing goes on: paused, or with failed entries only.
QString MainWindow::quitQuestion(bool autosave) const
{
    if (!runner->isRunning() && (queue->paused() || queueContents(queue->entries()).onlyFailed))
        return autosave
            //: “Yes” and “No” are the names of the box's buttons
            ? tr("Quit Brevoli?\n\n"
                 "Nothing is being transferred now.\n"
                 "Yes: quit. The queue is kept and offered again at the next start.\n"
                 "No: go on using Brevoli.")
            //: The quit question when the queue is not saved automatically; “Yes”, “Save” and “No”
            //: are the names of the box's buttons
            : tr("Quit Brevoli?\n\n"
                 "Nothing is being transferred now.\n"
                 "Yes: quit, without saving the queue.\n"
                 "Save: save the queue for the next start and quit.\n"
                 "No: go on using Brevoli.");
    const bool uploading = runner->isRunning() && runner->runningEntry().direction == TransferDirection::Upload;
    if (autosave && uploading)
        //: “Yes” and “No” are the names of the box's buttons
        return tr("Quit Brevoli?\n\n"
                  "Yes: stop uploading and quit. The queue is kept and offered again at the next start.\n"
                  "No: go on uploading.");
    if (autosave)
        //: “Yes” and “No” are the names of the box's buttons
        return tr("Quit Brevoli?\n\n"
                  "Yes: stop downloading and quit. The download queue is kept and offered again at the next "
                  "start.\n"
                  "No: go on downloading.");
    if (uploading)
        //: The quit question when the queue is not saved automatically; “Yes”, “Save” and “No”
        //: are the names of the box's buttons
        return tr("Quit Brevoli?\n\n"
                  "Yes: stop uploading and quit, without saving the queue.\n"
                  "Save: save the queue for the next start, stop uploading and quit.\n"
                  "No: go on uploading.");
    //: The quit question when the queue is not saved automatically; “Yes”, “Save” and “No”
    //: are the names of the box's buttons
    return tr("Quit Brevoli?\n\n"
              "Yes: stop downloading and quit, without saving the download queue.\n"
              "Save: save the download queue for the next start, stop downloading and quit.\n"
              "No: go on downloading.");
}

void MainWindow::quitApp()
{
    saveSettings();
    if (queue->rowCount() == 0) {
        QCoreApplication::quit();
        return;
    }
    const bool autosave = config.autosaveCheckbox->checkState() == Qt::Checked;
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (!autosave)
        buttons |= QMessageBox::Save;
    const auto answer = QMessageBox::question(this, QCoreApplication::applicationName(), quitQuestion(autosave),
                                              buttons, QMessageBox::No);
    if (answer == QMessageBox::No) {
        // Nothing of the quit remains.
        exiting = false;
        return;
    }
    if (answer == QMessageBox::Save)
        runner->save();
    // rsync ends, and leaves its partial file for the next run, while the window still paints;
    // one that does not is killed after the bound. The transfer stopped now ends without a
    // question and starts nothing.
    runner->stop(StopReason::Quit);
    waitWhilePainting([this] { return transfer->state() == Transfer::State::Idle; },
                      transfer->stopWaitMs() + stopKillGraceMs);
    QCoreApplication::quit();
}
