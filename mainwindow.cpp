// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "filterhint.h"
#include "listingitem.h"
#include "password.h"
#include "tools.h"
#include "version.h"
#include "visibletextdelegate.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QPushButton>
#include <QSet>

#include <algorithm>
#include <climits>
#include <cstdio>

void Connexion::clear()
{
    TRACE("clear() => clear object 'downloading'");
    path = QString();
    server = QString();
    savePath = QString();
    service = QString();
    user = QString();
    password = QString();
    port = 0;
    process = nullptr;
    quit = false;
}

// Deletes a child process once it has ended, so that a long session does not grow.
static void releaseWhenDone(QProcess* process)
{
    if (process->state() == QProcess::NotRunning)
        process->deleteLater();
    else
        QObject::connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), process,
                         &QObject::deleteLater);
}

// Everything the process has printed up to its last line end; all of it once it has ended.
static QByteArray readCompleteOutput(QProcess* process)
{
    const bool ended = process->state() == QProcess::NotRunning;
    QByteArray output = process->peek(process->bytesAvailable());
    output.truncate(ended ? output.size() : output.lastIndexOf('\n') + 1);
    process->skip(output.size());
    return output;
}

static QStringList readCompleteLines(QProcess* process)
{
    QStringList lines;
    forEachLine(readCompleteOutput(process), [&](std::string_view line) { lines << decodePrinted(line); });
    return lines;
}

enum class Until { Output, Started, Ended };

// Waits for a child as waitForReadyRead(), waitForStarted() or waitForFinished() do, with
// the same bound, while the window goes on painting and answering: the toolkit's events
// are processed meanwhile, user input held back until the wait is over.
static bool waitWhilePainting(QProcess* process, int msecs, Until until = Until::Output)
{
    if (process->state() == QProcess::NotRunning)
        return until == Until::Ended;
    bool output = false;
    bool started = process->state() == QProcess::Running;
    bool ended = false;
    bool late = false;
    QObject scope;
    QObject::connect(process, &QIODevice::readyRead, &scope, [&] { output = true; });
    QObject::connect(process, &QProcess::stateChanged, &scope, [&](QProcess::ProcessState state) {
        started = started || state == QProcess::Running;
        ended = state == QProcess::NotRunning;
    });
    // A timer of our own, so the bound ends with the call: a single-shot one would stay armed
    // until it fires, and a long listing's thousands of waits would all fire at once later.
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, &scope, [&] { late = true; });
    bound.start(msecs);
    const auto done = [&] {
        return until == Until::Output ? output : until == Until::Started ? started : ended;
    };
    while (!late && !ended && !done())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    return done();
}

// The model index of a row, to hold it across a wait: it becomes invalid once the row has
// left the tree (a cleared tree, another module listed).
static QModelIndex rowIndex(QTreeWidget* tree, QTreeWidgetItem* item)
{
    QTreeWidgetItem* parent = item->parent();
    const int row = parent ? parent->indexOfChild(item) : tree->indexOfTopLevelItem(item);
    return tree->model()->index(row, 0, parent ? rowIndex(tree, parent) : QModelIndex());
}

// Where a listing or a login goes. Waits let the user choose another server or module;
// what was started for one place is never carried on to another.
struct Destination {
    explicit Destination(const Connexion& connexion)
        : server(connexion.server)
        , port(connexion.port)
        , service(connexion.service)
    {
    }
    bool operator==(const Destination& other) const
    {
        return server == other.server && port == other.port && service == other.service;
    }
    bool operator!=(const Destination& other) const { return !(*this == other); }
    QString server;
    uint port;
    QString service;
};

// A stored number outside 0..maximum counts as absent.
static int boundedSetting(const QSettings& settings, const QString& key, int maximum)
{
    const int value = settings.value(key).toInt();
    return value >= 0 && value <= maximum ? value : 0;
}

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
    , ui(new Ui::MainWindow)
    , Configuration(nullptr)
    , aboutDialog(nullptr)
    , UnitText{tr("B"), tr("KB"), tr("MB"), tr("GB"), tr("TB"), tr("PB")}
    , bwUnitChar{'K', 'M', 'G', 'T', 'P'}
    , downloadProcessErrorString{
          tr("The process failed to start. Either the invoked program is missing, or you may have insufficient "
             "permissions or resources to invoke the program."),
          tr("The process crashed some time after starting successfully."),
          tr("The last waitFor...() function timed out. The state of QProcess is unchanged, and you can try "
             "calling waitFor...() again."),
          tr("An error occurred when attempting to read from the process. For example, the process may not be "
             "running."),
          tr("An error occurred when attempting to write to the process. For example, the process may not be "
             "running, or it may have closed its input channel."),
          tr("An unknown error occurred. This is the default return value of error().")}
    , fileTypeText(fileTypeTexts())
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
    TRACE("Hiding progress bar");
    ui->progressBar->hide();
    config.UnitCombobox->addItems({tr("KB/s"), tr("MB/s"), tr("GB/s"), tr("TB/s"), tr("PB/s")});
    ui->treeWidget->hideColumn(4);
    ui->treeWidget->setItemDelegate(new VisibleTextDelegate(ui->treeWidget));
    ui->listDownload->setItemDelegate(new VisibleTextDelegate(ui->listDownload));
    // Names in alphabetical order until the user sorts otherwise.
    ui->treeWidget->sortByColumn(0, Qt::AscendingOrder);
    loadSettings();
    keepLayoutStill();
    setupModuleMenu();
    config.comboBox->setCurrentIndex(int(ui->toolBar->toolButtonStyle()));
    initSystemTrayIcon();
    init();
    if (settings.contains(QStringLiteral("connexion/lastServer"))) {
        TRACE("Setting previous server");
        ui->portEdit->setText(settings.value(QStringLiteral("connexion/lastPort")).toString());
        ui->khistorycombobox->setCurrentText(settings.value(QStringLiteral("connexion/lastServer")).toString());
    } else {
        TRACE("No previous server, so setting only default port");
        ui->portEdit->setText(QString::number(connexion.port));
        ui->khistorycombobox->clear();
    }
    connect(this, &MainWindow::fileName, ui->progressBar, &QProgressBar::setFormat);
    connect(this, &MainWindow::progressSignal, ui->progressBar, &QProgressBar::setValue);
    connect(this, &MainWindow::stopDownloading, this, &MainWindow::cancelled);
    nextTransferPause.setSingleShot(true);
    progressRedraw.setSingleShot(true);
    progressRedraw.setInterval(progressRedrawMs);
    connect(&progressRedraw, &QTimer::timeout, this, [this] {
        if (transferProgress.changed)
            showProgress();
    });
    connect(&nextTransferPause, &QTimer::timeout, this, &MainWindow::startDownloading);
    connect(config.buttonBox, &QDialogButtonBox::accepted, this, &MainWindow::on_buttonBox_accepted);
    connect(config.comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &MainWindow::on_comboBox_currentIndexChanged);
    serverTyping.setSingleShot(true);
    serverTyping.setInterval(serverTypingRestMs);
    connect(&serverTyping, &QTimer::timeout, this, &MainWindow::on_connectButton_clicked);
    connect(ui->khistorycombobox, QOverload<const QString&>::of(&KComboBox::returnPressed), this,
            &MainWindow::on_connectButton_clicked);
    connect(ui->portEdit, &QLineEdit::returnPressed, this, &MainWindow::on_connectButton_clicked);
    // The port is part of the address being typed: the same rest applies to it.
    connect(ui->portEdit, &QLineEdit::textEdited, this, [this] {
        portTyped = true;
        serverTyping.start();
    });
    connect(ui->treeWidget, &QTreeWidget::itemExpanded, this, &MainWindow::folderExpanded);
    populateList(ui->khistorycombobox->currentText(), ui->portEdit->text().toUInt());
    initialization = false;
}

MainWindow::~MainWindow()
{
    TRACE("Exiting application");
    // A transfer still running (the window closed where there is no tray) is stopped as the
    // user's stop does: killed outright, rsync would leave its receiving child writing on.
    // Its end must not reach the window any more, and the stored queue keeps its entry.
    if (downloading.process) {
        downloading.process->disconnect(this);
        if (downloading.process->state() != QProcess::NotRunning)
            cancelled(downloading.process);
    }
    delete ui;
    QCoreApplication::quit();
    delete trayIcon;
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
    for (QAction* action : {ui->actionExit, ui->action_Settings, ui->actionDownload})
        showShortcutInToolTip(action);
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(ui->listWidget),
                                    static_cast<QAbstractItemView*>(ui->treeWidget),
                                    static_cast<QAbstractItemView*>(ui->listDownload)})
        view->installEventFilter(this);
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
    if (view == ui->listWidget && event->type() == QEvent::KeyPress && moduleKey(key))
        return true;
    const bool activating = isPlainKey(key, {Qt::Key_Return, Qt::Key_Enter})
        || (view == ui->listDownload && isPlainKey(key, {Qt::Key_Delete}));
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
    } else if (QListWidgetItem* entry = ui->listDownload->currentItem()) {
        on_listDownload_itemClicked(entry);
    }
    // A listing sorts the rows anew: the focused one stays in sight.
    view->scrollTo(view->currentIndex());
}

void MainWindow::init()
{
    QMessageBox msgBox;
    if (storedQueueEntries().isEmpty())
        return;
    msgBox.setWindowTitle(QCoreApplication::applicationName());
    //: “Yes”, “No” and “Delete” are the names of the box's buttons
    msgBox.setInformativeText(tr("Downloads were interrupted when Brevoli last ended.\n\n"
                                 "Yes: resume them now.\n"
                                 "No: keep them for the next start, without downloading now.\n"
                                 "Delete: clear the list of interrupted downloads."));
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
        loadDownloadList();
    else if (clicked == deleteButton)
        deleteDownloadList();
    else
        // Kept in the store behind whatever this run queues, as the question says.
        unrestoredQueue = storedQueueEntries();
}

// ----------------------------------------------------------------- server entry

void MainWindow::on_connectButton_clicked()
{
    TRACE("on_connectButton_clicked() => Connexion button clicked");
    serverTyping.stop();
    // Blanks typed around a server are not part of its name.
    populateList(ui->khistorycombobox->currentText().trimmed(), ui->portEdit->text().toUInt());
}

// A server is listed once the typing rests, not at each key: a partial name would fail.
void MainWindow::on_khistorycombobox_currentTextChanged(const QString& server)
{
    TRACE("on_khistorycombobox_currenTextChanged() => Starting connexion to new server");
    if (initialization)
        return;
    portTyped = false;
    TRACE("Waiting for the typing to rest: " + server);
    serverTyping.start();
}

uint MainWindow::validateServer(QString server)
{
    TRACE("ValidateServer() => Validating server address");
    uint ipversion = whatIpVersion(server);
    // A text that dig would read as an option is never handed to it.
    if (ipversion == 0 && !looksLikeOption(server)) {
        TRACE("Digging server name");
        const QString cmd = QStringLiteral("dig");
        const QStringList param = digArguments(server);
        TRACE(cmd + ' ' + param.join(' '));
        QProcess* myProcess = new QProcess(this);
        myProcess->start(cmd, param, QIODevice::ReadWrite);
        QString answer;
        while (ipversion == 0 && waitWhilePainting(myProcess, 30000)) {
            const QString line = QString::fromUtf8(myProcess->readAllStandardOutput());
            TRACE(line);
            answer += line;
            ipversion = ipVersionFromDigAnswer(answer);
        }
        myProcess->close();
        myProcess->deleteLater();
        // Names of the hosts file or of the local network are known to the system alone.
        if (ipversion == 0)
            ipversion = systemResolverIpVersion(server);
    }
    TRACE("Returning ip version: " + QString::number(ipversion));
    return ipversion;
}

// ------------------------------------------------------------ presence test

bool MainWindow::testServerPresence(QString service, bool askPassword)
{
    Q_UNUSED(askPassword)
    TRACE("testServerPresence() => Test of rsync server");
    TRACE("ipversion = " + QString::number(connexion.ipversion));
    QProcess* process = new QProcess(this);
    // An empty password keeps rsync from prompting on a terminal instead of reading the line feed.
    setRsyncPassword(process, QString());
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->start(QStringLiteral("/usr/bin/rsync"),
                   presenceTestArguments(connexion.ipversion, connexion.port, connexion.server, service),
                   QIODevice::ReadWrite);
    waitWhilePainting(process, 30000, Until::Started);
    process->write("\n");
    RsyncComplaint said;
    bool more = true;
    while (more) {
        more = waitWhilePainting(process, 10000);
        forEachLine(readCompleteOutput(process), [&](std::string_view line) { readComplaintLine(line, &said); });
    }
    // A module that asks for a login, or refuses an option of the test, let the client in.
    bool result = said.loginRefused || said.optionRefused;
    // Only a client that really ran and ended well tells that the module is there.
    const bool ended = process->state() == QProcess::NotRunning && process->error() != QProcess::FailedToStart;
    if (ended && process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0)
        result = true;
    if (!result)
        TRACE("testServerPresence() => " + service + " not found: " + complaintLine(said));
    process->close();
    process->deleteLater();
    return result;
}

// ------------------------------------------------------------ module listing

void MainWindow::populateList(QString server, uint port)
{
    TRACE("populateList() => Populating list of services");
    TRACE("port: " + QString::number(port) + " - server: " + server);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool named = !server.trimmed().isEmpty();
    const bool serverChanged = server != connexion.server;
    // A server chosen anew takes its stored port, unless the user typed one for it since;
    // the same server, the port typed.
    const QVariant storedPort = serverChanged && named && !portTyped
        ? settings.value(QStringLiteral("connexion/server/") + server)
        : QVariant();
    if (serverChanged) {
        TRACE("Server changed");
        connexion.server = server;
        connexion.ipversion = named ? storedIpVersion(server) : 0;
    }
    if (storedPort.isValid()) {
        TRACE("Server configuration exists in settings");
        connexion.port = storedPort.toUInt();
        ui->portEdit->setText(QString::number(connexion.port));
    } else if (port != connexion.port) {
        TRACE("Port changed");
        connexion.port = port;
    }
    if (connexion.ipversion == 0 && named)
        connexion.ipversion = validateServer(server);
    if (listServices())
        rememberServer(server);
    if (named) {
        settings.beginGroup(QStringLiteral("Hidden/") + server);
        const QStringList hidden = settings.childKeys();
        settings.endGroup();
        for (const QString& name : hidden)
            if (testServerPresence(name, false))
                ui->listWidget->addItem(name + QStringLiteral("\n\t"));
    }
    ui->treeWidget->clear();
    QApplication::restoreOverrideCursor();
}

// A literal address tells its version; a name keeps the one it was last listed with (servers
// stored before each had its own shared one key); 0 when it has to be found.
uint MainWindow::storedIpVersion(const QString& server)
{
    const int literal = whatIpVersion(server);
    if (literal != 0)
        return uint(literal);
    const QVariant own = settings.value(QStringLiteral("connexion/ipversion/") + server);
    if (own.isValid())
        return own.toUInt();
    if (settings.contains(QStringLiteral("connexion/server/") + server))
        return settings.value(QStringLiteral("connexion/server/ipversion")).toUInt();
    return 0;
}

// A server whose modules were listed: its port and IP version are kept, and it joins the history.
void MainWindow::rememberServer(const QString& server)
{
    TRACE("Saving server configuration in settings");
    settings.setValue(QStringLiteral("connexion/server/") + server, connexion.port);
    if (connexion.ipversion != 0) {
        settings.setValue(QStringLiteral("connexion/ipversion/") + server, connexion.ipversion);
        settings.setValue(QStringLiteral("connexion/server/ipversion"), connexion.ipversion);
    }
    settings.sync();
    // Adding to the history may change the box's text: that must not list another server.
    const QSignalBlocker blocker(ui->khistorycombobox);
    ui->khistorycombobox->addToHistory(server);
    ui->khistorycombobox->setEditText(server);
}

bool MainWindow::listServices()
{
    TRACE("listServices() => Listing services offered by server");
    ui->listWidget->clear();
    if (connexion.server.trimmed().isEmpty()) {
        TRACE("listServices finished");
        return false;
    }
    if (looksLikeOption(connexion.server)) {
        // Said once until a valid address is typed: every keystroke lists again.
        if (!invalidServerReported)
            //: Followed by the address as the user typed it
            warning(tr("The server address is not valid: ") + connexion.server.trimmed());
        invalidServerReported = true;
        TRACE("listServices finished");
        return false;
    }
    invalidServerReported = false;
    const QString program = QStringLiteral("/usr/bin/rsync");
    if (connexion.ipversion == 0)
        connexion.ipversion = whatIpVersion(connexion.server);
    const QStringList arguments = moduleListArguments(connexion.ipversion, connexion.port, connexion.server);
    QProcess* process = new QProcess(this);
    process->setProcessEnvironment(rsyncEnvironment());
    TRACE(program + ' ' + arguments.join(' '));
    process->start(program, arguments, QIODevice::ReadWrite);
    bool more = true;
    while (more) {
        more = waitWhilePainting(process, 10000);
        if (more)
            TRACE("Reading");
        for (const QString& line : readCompleteLines(process)) {
            TRACE("line: #" + line + "#");
            TRACE("extracting services inforamtions");
            QString row;
            if (!moduleRowFromLine(line, &row))
                continue;
            TRACE("service is:" + row);
            TRACE("adding to list widget of services");
            ui->listWidget->addItem(row);
            // A description wider than the list is read whole in the row's tool tip.
            ui->listWidget->item(ui->listWidget->count() - 1)->setToolTip(row.section('\n', 1).trimmed());
        }
    }
    const bool failed = testRsyncReturn(this, process, rsyncComplaint(process->readAllStandardError()));
    process->close();
    process->deleteLater();
    TRACE("listServices finished");
    return !failed;
}

void MainWindow::on_actionHiddenService_triggered()
{
    TRACE("on_actionHiddenService_triggered() => activated when the 'hidden service' button");
    bool ok = false;
    //: Ends the title of an input dialog, after the program's name
    const QString text = QInputDialog::getText(this, QCoreApplication::applicationName() + tr(" Request"),
                                               tr("Hidden service name"), QLineEdit::Normal, QString(), &ok);
    if (!ok || text.isEmpty())
        return;
    // A name the daemon does not know would stay in the list and the settings for nothing.
    if (!testServerPresence(text, false)) {
        //: %1 is the module name typed, %2 the server
        warning(tr("The server %2 has no module named %1, so it was not added.").arg(text, connexion.server));
        return;
    }
    connexion.service = text;
    settings.setValue(QStringLiteral("Hidden/") + connexion.server + '/' + text, true);
    ui->listWidget->addItem(text + QStringLiteral("\n\t"));
    preparePopulateTree();
}

// --------------------------------------------------------------- credentials

static QString storedPassword(const QString& user, const QString& server, const QString& module)
{
    for (const QString& key : keychainKeys(user, server, module)) {
        bool found = false;
        const QString password = getPassword(key, &found);
        if (found)
            return password;
    }
    return QString();
}

// A login read or typed while the user chose another server or module belongs to neither.
static bool loginStillFor(Connexion* connexion, const Destination& asked)
{
    if (Destination(*connexion) == asked)
        return true;
    connexion->user = QString();
    connexion->password = QString();
    return false;
}

// Fills in the stored login of a user, unless the daemon refused that password: it is then
// asked for again, never tried silently.
bool MainWindow::useStoredLogin(Connexion* connexion, const QString& user, const QString& server,
                                const QString& service)
{
    const QString password = storedPassword(user, server, service);
    const auto refused = refusedPasswords.constFind(keychainKey(user, server, service));
    if (refused != refusedPasswords.constEnd() && *refused == password)
        return false;
    connexion->user = user;
    connexion->password = password;
    return true;
}

// Above the login question: who was refused, and for a user, the daemon's own words.
static QString refusalText(const Connexion& refused, const QString& refusalWords)
{
    if (refused.user.isEmpty())
        return MainWindow::tr("The server refused the anonymous login for the module %1.").arg(refused.service) + '\n';
    const QString text =
        MainWindow::tr("The server refused the user %1 for the module %2.").arg(refused.user, refused.service);
    return text + '\n' + (refusalWords.isEmpty() ? QString() : refusalWords + '\n');
}

bool MainWindow::getUserPassword(Connexion* connexion, bool afterRefusal, const QString& refusalWords)
{
    TRACE("getUserPassword() => get password and user login");
    const QString server = connexion->server;
    const QString service = connexion->service;
    const QString refusedUser = afterRefusal ? connexion->user : QString();
    // A queued entry's login is chosen before anything was refused.
    const QString refusal = afterRefusal ? refusalText(*connexion, refusalWords) : QString();
    if (!refusedUser.isEmpty())
        refusedPasswords.insert(keychainKey(refusedUser, server, service), connexion->password);
    const Destination asked(*connexion);
    connexion->user = QString();
    connexion->password = QString();
    const QStringList users = storedUsers(server, service);
    if (users.size() == 1 && useStoredLogin(connexion, users.first(), server, service))
        return loginStillFor(connexion, asked);
    // The refused user comes filled in: most often only the password changed.
    QStringList choices = users;
    if (!refusedUser.isEmpty() && !choices.contains(refusedUser))
        choices.prepend(refusedUser);
    bool ok = false;
    const QString name = QInputDialog::getItem(
        this, QStringLiteral("Brevoli"),
        refusal + tr("Select the user you want to connect with or enter a new one"), choices,
        qMax(0, choices.indexOf(refusedUser)), true, &ok, Qt::Popup, Qt::ImhNoPredictiveText);
    if (!ok || name.isEmpty())
        return false;
    if (users.contains(name) && useStoredLogin(connexion, name, server, service))
        return loginStillFor(connexion, asked);
    const QString password = QInputDialog::getText(this, QCoreApplication::applicationName() + tr(" Request"),
                                                   tr("Enter password"), QLineEdit::Password, QString(), &ok,
                                                   Qt::Popup, Qt::ImhNoPredictiveText);
    connexion->user = name;
    connexion->password = ok ? password : QString();
    loginStillFor(connexion, asked);
    return false;
}

void MainWindow::rememberCredentials(Connexion* connexion)
{
    settings.setValue(QStringLiteral("Passwords/") + connexion->server + '/' + connexion->service + '/'
                          + userNameKey(connexion->user),
                      true);
    const QString key = keychainKey(connexion->user, connexion->server, connexion->service);
    setPassword(key, connexion->password);
    refusedPasswords.remove(key);
    settings.sync();
}

// --------------------------------------------------------- directory listing

// Where a listed name may already be on disk: in the save folder, or in its folder named
// like the listed folder.
static QStringList localFolders(const QString& savePath, const QString& dirName)
{
    const QString saveFolder = savePath + '/';
    return {saveFolder, saveFolder + dirName + '/'};
}

// A local copy of a listed entry: a folder for a folder, a file of the listed size for a
// file (a partial file left by a stop is no copy).
static bool isLocalCopy(const QString& localPath, bool isDir, const QString& bytes)
{
    const QFileInfo local(localPath);
    return isDir ? local.isDir() : local.isFile() && QString::number(local.size()) == bytes;
}

// What a listing keeps while it is read. A model update and two file-system lookups per
// row made long listings slow: the rows join the tree together once the listing is read
// (nothing can look at the tree in between), and the local folders are read once, only the
// names found there being looked up (which keeps QFileInfo::exists's answer, links included).
struct MainWindow::ListingBatch {
    ListingBatch(const QString& savePath, const QString& dirName)
    {
        if (savePath.isEmpty())
            return;
        for (const QString& folder : localFolders(savePath, dirName)) {
            const QStringList entries = QDir(folder).entryList(
                QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
            local.append({folder, QSet<QString>(entries.begin(), entries.end())});
        }
    }

    bool hasLocalCopy(const QString& name, bool isDir, const QString& bytes) const
    {
        return std::any_of(local.begin(), local.end(), [&](const LocalFolder& folder) {
            return folder.names.contains(name) && isLocalCopy(folder.path + name, isDir, bytes);
        });
    }

    QList<QTreeWidgetItem*> rows;

private:
    struct LocalFolder {
        QString path;
        QSet<QString> names;
    };
    QVector<LocalFolder> local;
};

// True when the folder's rows are there: listed now without a failure, or before.
bool MainWindow::scanDir(Connexion* connexion, QTreeWidgetItem* parent, QString path)
{
    if (parent && parent->childCount() > 0) {
        rescan = false;
        return true;
    }
    const bool anonymous = connexion->user.isEmpty();
    const QString user = anonymous
        ? settings.value(QStringLiteral("anonymous/user"), QStringLiteral("anonymous")).toString()
        : connexion->user;
    const QString password = anonymous
        ? settings.value(QStringLiteral("anonymous/password"), QStringLiteral("publicuse")).toString()
        : connexion->password;
    const QString program = QStringLiteral("rsync");
    const QStringList arguments =
        listingArguments(connexion->ipversion, connexion->port, user + '@' + connexion->server, path);
    QProcess* process = new QProcess(this);
    setRsyncPassword(process, password);
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->start(program, arguments, QIODevice::ReadWrite);
    TRACE(program + ' ' + arguments.join(' '));
    const QString dirName = lastPathComponent(path);
    const Destination destination(*connexion);
    const QPersistentModelIndex parentRow = parent ? rowIndex(ui->treeWidget, parent) : QModelIndex();
    // The folder left the tree, or another server or module was chosen, during a wait.
    const auto superseded = [&] {
        return (parent && !parentRow.isValid()) || Destination(*connexion) != destination;
    };
    bool listed = false;
    bool refused = false;
    RsyncComplaint said;
    bool more = true;
    ListingBatch batch(downloading.savePath, dirName);
    listingBatch = &batch;
    while (more && !refused) {
        more = waitWhilePainting(process, 10000);
        forEachLine(readCompleteOutput(process), [&](std::string_view line) {
            readComplaintLine(line, &said);
            refused = said.loginRefused;
            if (!refused)
                listed = addListingLine(line, dirName, parent) || listed;
        });
    }
    listingBatch = nullptr;
    if (superseded()) {
        qDeleteAll(batch.rows);
        process->close();
        process->deleteLater();
        rescan = false;
        return false;
    }
    // A sorted tree takes rows one at a time: sorting is off while they join it and back
    // on after, which sorts the tree once, as the deferred sort after an insertion does.
    const bool sorted = ui->treeWidget->isSortingEnabled();
    ui->treeWidget->setSortingEnabled(false);
    if (parent)
        parent->addChildren(batch.rows);
    else
        ui->treeWidget->addTopLevelItems(batch.rows);
    ui->treeWidget->setSortingEnabled(sorted);
    if (refused) {
        process->readAll();
        releaseWhenDone(process);
        getUserPassword(connexion, true, complaintLine(said));
        if (superseded()) {
            rescan = false;
            return false;
        }
        if (looping >= 2) {
            looping = 0;
            rescan = false;
            warning(withComplaint(tr("Authentication failed"), said));
        } else {
            ++looping;
            rescan = true;
        }
        return false;
    }
    if (listed && !connexion->password.isEmpty())
        rememberCredentials(connexion);
    // One failure, one box: a client that does not end is not reported again as timed out.
    bool failed = true;
    if (process->state() != QProcess::NotRunning && !waitWhilePainting(process, 10000, Until::Ended))
        //: Followed by the system's description of the fault
        warning(tr("The processus does'nt respond: ") + process->errorString());
    else
        failed = testRsyncReturn(this, process, said);
    // The bound is on one login's attempts: a listing that worked ends them. Carried on, the
    // anonymous look that precedes every stored login would fail every third listing.
    if (!failed)
        looping = 0;
    process->close();
    process->deleteLater();
    rescan = false;
    return !failed;
}

// One line of a listing as a row; false for lines that are not entries.
bool MainWindow::addListingLine(std::string_view line, const QString& dirName, QTreeWidgetItem* parent)
{
    ListingEntry entry;
    if (!parseListingLine(line, &entry) || entry.name == QLatin1String("."))
        return false;
    const QString type = getFileType(entry.name);
    addTreeItem(entry.name, displaySize(entry.sizeField, UnitText), byteSize(entry.sizeField),
                fileTypeText.value(type, type), entry.date, entry.isDir, dirName, parent);
    return true;
}

void MainWindow::addTreeItem(QString name, QString fileSize, QString fullsize, QString type, QString date,
                             bool isDir, QString dirName, QTreeWidgetItem* parent)
{
    bool existsLocally = false;
    if (listingBatch) {
        existsLocally = listingBatch->hasLocalCopy(name, isDir, fullsize);
    } else if (!downloading.savePath.isEmpty()) {
        const QStringList folders = localFolders(downloading.savePath, dirName);
        existsLocally = std::any_of(folders.begin(), folders.end(), [&](const QString& folder) {
            return isLocalCopy(folder + name, isDir, fullsize);
        });
    }
    // Filled before it joins the tree: the view then hears of one new row, not of each column.
    //: Type column of a folder
    QTreeWidgetItem* item = new ListingItem({std::move(name), isDir ? tr("Dir") : std::move(type),
                                             std::move(fileSize), displayDate(date), std::move(fullsize)},
                                            isDir, existsLocally, date);
    if (listingBatch)
        listingBatch->rows.append(item);
    else if (parent)
        parent->addChild(item);
    else
        ui->treeWidget->addTopLevelItem(item);
}

// ----------------------------------------------------------- tree population

void MainWindow::on_listWidget_clicked()
{
    QListWidgetItem* current = ui->listWidget->currentItem();
    if (!current)
        return;
    connexion.service = moduleNameFromRow(current->text());
    ui->treeWidget->clear();
    preparePopulateTree();
}

bool MainWindow::loadSavedFolder(const QString& server, const QString& service)
{
    const QString key = QStringLiteral("Folder/") + server + '/' + service;
    if (!settings.contains(key))
        return false;
    downloading.savePath = settings.value(key).toString();
    return true;
}

void MainWindow::preparePopulateTree()
{
    rescan = true;
    connexion.user = QString();
    connexion.password = QString();
    loadSavedFolder(connexion.server, connexion.service);
    populateTree();
}

void MainWindow::populateTree()
{
    ui->treeWidget->clear();
    if (connexion.server.isEmpty() || connexion.port < 1 || connexion.port > 65535)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    connexion.ipversion = validateServer(connexion.server);
    if (connexion.ipversion != 0) {
        const QString path = connexion.service + '/';
        while (rescan)
            scanDir(&connexion, nullptr, path);
    }
    QApplication::restoreOverrideCursor();
}

// --------------------------------------------------------------- save folder

bool MainWindow::chooseSaveFolder(const QString& server, const QString& service)
{
    const QString folder = QFileDialog::getExistingDirectory(
        this, tr("Choose folder where to save file"), QDir::homePath(),
        QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (folder.isEmpty())
        return false;
    downloading.savePath = folder;
    if (!service.isEmpty() && !server.isEmpty()) {
        settings.setValue(QStringLiteral("Folder/") + server + '/' + service, folder);
        settings.sync();
    }
    return true;
}

bool MainWindow::on_DefaultSaveFolder_triggered()
{
    if (connexion.service.isEmpty()) {
        warning(tr("Since the save path is linked to service, you need to select a service before you can select "
                   "a folder"));
        return false;
    }
    return chooseSaveFolder(connexion.server, connexion.service);
}

// ------------------------------------------------------------ download queue

QString MainWindow::itemPath(QTreeWidgetItem* item) const
{
    QStringList names;
    for (QTreeWidgetItem* row = item; row; row = row->parent())
        names.prepend(row->text(0));
    return names.join('/');
}

void MainWindow::listFolder(QTreeWidgetItem* item, const QString& path)
{
    if (item->isExpanded())
        return;
    const QPersistentModelIndex row = rowIndex(ui->treeWidget, item);
    // A folder whose listing failed stays closed, so that the next click lists it again.
    bool listed = false;
    do {
        listed = scanDir(&connexion, item, connexion.service + '/' + path + '/');
        // The row may have left the tree during the listing's waits.
        if (!row.isValid()) {
            rescan = false;
            return;
        }
    } while (rescan);
    item->setExpanded(listed);
}

// The questions about a local copy; false when nothing is to be queued.
bool MainWindow::acceptLocalCopy(const QString& localTarget, quint64 remoteSize)
{
    const QFileInfo local(localTarget);
    if (!local.exists())
        return true;
    if (quint64(local.size()) < remoteSize) {
        const auto answer = QMessageBox::question(
            this, QCoreApplication::applicationName(),
            tr("File is partially downloaded. Do you want to resume download ? if no, the file will be deleted "
               "from destination directory"),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel);
        if (answer == QMessageBox::No)
            QFile::remove(localTarget);
        return answer == QMessageBox::Yes;
    }
    const auto answer = QMessageBox::question(
        this, QCoreApplication::applicationName(),
        tr("File is already downloaded. Do you want to reload it ? The old file will be deleted"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return false;
    QFile::remove(localTarget);
    return true;
}

bool MainWindow::isQueued(const QueueEntry& wanted) const
{
    for (int row = 0; row < ui->listDownload->count(); ++row) {
        QueueEntry entry;
        if (parseQueueEntry(ui->listDownload->item(row)->text(), &entry) && entry == wanted)
            return true;
    }
    return false;
}

void MainWindow::autosaveQueue()
{
    if (config.autosaveCheckbox->checkState() == Qt::Checked)
        saveDownloadList();
}

void MainWindow::on_treeWidget_itemClicked(QTreeWidgetItem* item, bool downloadDir)
{
    if (treeviewClicked || !item)
        return;
    treeviewClicked = true;
    rescan = true;
    const QString path = itemPath(item);
    const quint64 remoteSize = item->text(4).toULongLong();
    const bool isDir = item->text(1) == tr("Dir");
    if (isDir && !downloadDir) {
        listFolder(item, path);
    } else {
        // Where the row comes from, with the login that listed it: the questions below let the
        // user choose another module.
        const Connexion source = connexion;
        if (!loadSavedFolder(connexion.server, connexion.service) && !on_DefaultSaveFolder_triggered()) {
            std::puts("no directory selectioned, ignoring download request");
            treeviewClicked = false;
            return;
        }
        // The queue may end during the question and clear the transfer's record: the folder
        // is kept here.
        const QString saveFolder = downloading.savePath;
        // rsync writes the item into the save folder under its own name.
        if (!acceptLocalCopy(saveFolder + '/' + item->text(0), remoteSize)) {
            treeviewClicked = false;
            return;
        }
        if (isQueued({path, source.server, source.service})) {
            warning(tr("File is already downloading"));
        } else {
            if (!headStarted()) {
                downloading.savePath = saveFolder;
                downloading.path = path;
                downloading.server = source.server;
                downloading.port = source.port;
                downloading.service = source.service;
                downloading.user = source.user;
                downloading.password = source.password;
                startDownloading();
            }
            ui->listDownload->addItem(queueEntryText(path, source.server, source.service));
            autosaveQueue();
        }
    }
    treeviewClicked = false;
}

// A folder opened by its arrow is listed as a click on it would.
void MainWindow::folderExpanded(QTreeWidgetItem* item)
{
    if (treeviewClicked || item->childCount() > 0)
        return;
    {
        const QSignalBlocker blocker(ui->treeWidget);
        item->setExpanded(false);
    }
    on_treeWidget_itemClicked(item);
}

void MainWindow::on_actionDownload_triggered()
{
    QTreeWidgetItem* item = ui->treeWidget->currentItem();
    if (item)
        on_treeWidget_itemClicked(item, true);
}

void MainWindow::startDownloading()
{
    // Nothing of the transfer before shows until this one names its own file.
    ui->progressBar->setFormat(progressBarText(QString(), QString()));
    ui->progressBar->setValue(0);
    ui->progressBar->show();
    download();
    //: Notification; the path of the file follows on the next line
    trayIcon->showMessage(QCoreApplication::applicationName(), tr("Starting downloading\n") + downloading.path,
                          QSystemTrayIcon::Information, 10000);
}

// The head of the queue is on its way: transferring, or waiting for the pause to pass.
bool MainWindow::headStarted() const
{
    return downloading.process || nextTransferPause.isActive();
}

void MainWindow::on_listDownload_itemClicked(QListWidgetItem* item)
{
    const QString title = QCoreApplication::applicationName();
    // The queue goes on while a question waits for its answer, which then applies only to
    // the entry asked about, in the state it was in: not once it was fetched, nor to the
    // transfer that came after.
    const QPersistentModelIndex entry = ui->listDownload->model()->index(ui->listDownload->row(item), 0);
    const QPointer<QProcess> transfer = downloading.process;
    if (entry.row() == 0) {
        const auto answer = QMessageBox::question(
            this, title, tr("Do you want to stop downloading and delete this file from download queue ?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer == QMessageBox::Yes && entry.row() == 0 && transfer == downloading.process) {
            if (downloading.process) {
                stopDlAsked = true;
                emit stopDownloading(downloading.process);
            } else {
                delete ui->listDownload->takeItem(0);
                if (nextTransferPause.isActive()) {
                    nextTransferPause.stop();
                    downloading.clear();
                    startNextTransfer();
                }
            }
        }
    } else {
        const auto answer = QMessageBox::question(this, title, tr("Do you want to delete this file from download queue ?"),
                                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer == QMessageBox::Yes && entry.isValid() && (entry.row() > 0 || !headStarted()))
            delete ui->listDownload->takeItem(entry.row());
    }
    autosaveQueue();
}

// ------------------------------------------------------------------ completion

void MainWindow::downloadFinished(int exitCode, QProcess::ExitStatus exitStatus)
{
    //: Completes “Download ” in the notification of a finished transfer
    QString outcome = tr("finished");
    bool retry = false;
    TRACE("Download finished with status " + QString::number(exitCode));
    if (downloading.quit) {
        TRACE("Quitting => the queue stays as it is stored");
        return;
    }
    const QByteArray errors = downloading.process ? downloading.process->readAllStandardError() : QByteArray();
    const RsyncComplaint said = rsyncComplaint(errors);
    if (exitCode != 0 && !stopDlAsked && runAgainWithoutRefusedOption(said))
        return;
    const bool startFailed = downloading.process && downloading.process->error() == QProcess::FailedToStart;
    if (exitStatus == QProcess::CrashExit)
        warning(tr("Rsync process crashed"));
    // A login given after its stored password was refused takes that password's place once it works.
    if (exitCode == 0 && exitStatus == QProcess::NormalExit && !downloading.user.isEmpty()
        && refusedPasswords.contains(keychainKey(downloading.user, downloading.server, downloading.service)))
        rememberCredentials(&downloading);
    // rsync's code 20: it received SIGINT or SIGUSR1, as a stop sends it.
    if (stopDlAsked || exitCode == 20)
        //: Completes “Download ” in the notification of a transfer the user stopped
        outcome = tr("stopped by user");
    else if (exitCode != 0 || startFailed || exitStatus == QProcess::CrashExit)
        //: Completes “Download ” in the notification of a transfer that failed
        outcome = tr("failed");
    if ((exitCode != 0 || startFailed) && !stopDlAsked) {
        if (exitCode == 20 && exiting)
            return;
        if (said.loginRefused)
            getUserPassword(&downloading, true, complaintLine(said));
        const auto answer = QMessageBox::warning(this, QCoreApplication::applicationName(),
                                                 transferFailureText(exitCode, startFailed, said, errors)
                                                     //: Follows the explanation of why rsync failed
                                                     + tr("\nDo you want to retry?"),
                                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        retry = answer == QMessageBox::Yes;
    }
    stopDlAsked = false;
    trayIcon->showMessage(QCoreApplication::applicationName(),
                          //: Notification, completed by “finished”, “failed” or “stopped by user”; the path of the
                          //: file follows on the next line
                          tr("Download ") + outcome + '\n' + downloading.path, QSystemTrayIcon::Information, 10000);
    if (downloading.process) {
        downloading.process->disconnect();
        downloading.process->close();
        downloading.process->deleteLater();
    }
    ui->progressBar->hide();
    trayIcon->setToolTip(QString());
    if (!retry)
        delete ui->listDownload->takeItem(0);
    const QString user = downloading.user;
    const QString password = downloading.password;
    // The save folder stays: listings compare their rows with it.
    const QString savePath = downloading.savePath;
    downloading.clear();
    downloading.savePath = savePath;
    if (retry && said.loginRefused) {
        downloading.user = user;
        downloading.password = password;
    }
    startNextTransfer();
    autosaveQueue();
}

// Why a transfer failed, in rsync's or the daemon's words; for a folder that arrived in
// part, how many of its files did not, and which.
QString MainWindow::transferFailureText(int exitCode, bool startFailed, const RsyncComplaint& said,
                                        const QByteArray& errors)
{
    const QString reason = startFailed ? downloadProcessErrorString.value(QProcess::FailedToStart)
                                       : rsyncFailureText(exitCode, said, downloading.server, downloading.port,
                                                          downloading.savePath);
    const bool partial = !startFailed && (exitCode == 23 || exitCode == 24);
    const MissingFiles missing = partial && transferProgress.folder ? missingFiles(errors) : MissingFiles();
    if (missing.count == 0)
        return withComplaint(reason, said);
    const QString text = missingFilesText(missing);
    TRACE("downloadFinished() => " + QString(text).replace('\n', QStringLiteral(" | ")));
    return reason + '\n' + text;
}

// Starts the head of the queue. An entry without a save folder is dropped, never
// started into the root folder, and the following one is tried the same way.
void MainWindow::startNextTransfer()
{
    while (ui->listDownload->count() > 0) {
        const QString text = ui->listDownload->item(0)->text();
        // The head may leave the queue while its login or its save folder is asked for: the
        // entry after it then takes its place, and none of the login read for it.
        const QPersistentModelIndex head = ui->listDownload->model()->index(0, 0);
        QueueEntry entry;
        if (parseQueueEntry(text, &entry)) {
            prepareTransfer(entry);
            testServerPresence(downloading.service, true);
            const bool saveFolder =
                loadSavedFolder(entry.server, entry.service) || chooseSaveFolder(entry.server, entry.service);
            if (!head.isValid()) {
                downloading.user.clear();
                downloading.password.clear();
                continue;
            }
            if (saveFolder) {
                nextTransferPause.start(nextTransferPauseMs);
                return;
            }
            std::fputs("Error no save path so removing download", stdout);
            std::fflush(stdout);
        }
        delete ui->listDownload->takeItem(0);
        //: The download that was removed follows on the next line
        warning(tr("No save folder was chosen, so this download was removed from the queue:\n") + text);
    }
}

// ------------------------------------------------------------ queue storage

void MainWindow::saveDownloadList()
{
    TRACE("saveDownloadList() => Saving download list");
    settings.remove(QStringLiteral("Downloads"));
    settings.beginGroup(QStringLiteral("Downloads"));
    QStringList entries;
    for (int i = 0; i < ui->listDownload->count(); ++i)
        entries << ui->listDownload->item(i)->text();
    entries += unrestoredQueue;
    settings.setValue(QStringLiteral("rows"), entries.size());
    for (int i = 0; i < entries.size(); ++i)
        settings.setValue(QString::number(i), entries[i]);
    settings.endGroup();
    settings.sync();
}

void MainWindow::loadDownloadList()
{
    TRACE("loadDownloadList() => loading download list");
    settings.sync();
    const QStringList entries = storedQueueEntries();
    QueueEntry first;
    if (!parseQueueEntry(entries.value(0), &first))
        return;
    // Nothing starts without a save folder; the stored queue then waits for the next start.
    if (!loadSavedFolder(first.server, first.service) && !chooseSaveFolder(first.server, first.service)) {
        // Kept in the store behind whatever this run queues, for the next start.
        unrestoredQueue = entries;
        //: %1 is the server and module of the interrupted downloads
        warning(tr("No save folder was chosen for %1, so the interrupted downloads were not restored. They will "
                   "be offered again at the next start.")
                    .arg(first.server + '/' + first.service));
        return;
    }
    ui->listDownload->addItems(entries);
    prepareTransfer(first);
    startDownloading();
}

// The transfer record for a queue entry: the port its server was listed on, and the login
// that listed its module (or the one stored for it).
void MainWindow::prepareTransfer(const QueueEntry& entry)
{
    downloading.service = entry.service;
    downloading.server = entry.server;
    downloading.path = entry.path;
    downloading.port = serverPort(entry.server);
    if (entry.server == connexion.server && entry.service == connexion.service && !connexion.user.isEmpty()) {
        downloading.user = connexion.user;
        downloading.password = connexion.password;
    } else if (downloading.user.isEmpty() && !storedUsers(entry.server, entry.service).isEmpty()) {
        getUserPassword(&downloading, false);
    }
}

// The users whose login worked for a module.
QStringList MainWindow::storedUsers(const QString& server, const QString& service)
{
    settings.beginGroup(QStringLiteral("Passwords/") + server + '/' + service);
    QStringList users;
    for (const QString& key : settings.childKeys())
        users << userNameFromKey(key);
    settings.endGroup();
    return users;
}

// The port stored for a server; else the last port when it is the last server (or the one
// being browsed), else rsync's own.
uint MainWindow::serverPort(const QString& server)
{
    const auto valid = [](uint port) { return port >= 1 && port <= 65535; };
    const uint stored = settings.value(QStringLiteral("connexion/server/") + server).toUInt();
    if (valid(stored))
        return stored;
    if (server == connexion.server && valid(connexion.port))
        return connexion.port;
    const uint last = settings.value(QStringLiteral("connexion/lastPort")).toUInt();
    if (server == settings.value(QStringLiteral("connexion/lastServer")).toString() && valid(last))
        return last;
    return 873;
}

// Entries that cannot be read (cut short, missing) are left out; the others keep their order.
QStringList MainWindow::storedQueueEntries()
{
    settings.beginGroup(QStringLiteral("Downloads"));
    const int rows = settings.value(QStringLiteral("rows")).toInt();
    QStringList entries;
    for (int i = 0; i < rows; ++i) {
        const QString text = settings.value(QString::number(i)).toString();
        QueueEntry entry;
        if (parseQueueEntry(text, &entry))
            entries << text;
    }
    settings.endGroup();
    return entries;
}

void MainWindow::deleteDownloadList()
{
    TRACE("deleteDownloadList() => Deleting existing download list");
    settings.remove(QStringLiteral("Downloads"));
}

// ------------------------------------------------------ settings and layout

void MainWindow::loadSettings()
{
    // A cut-short geometry is accepted by the toolkit and gives a window of one pixel:
    // the form's geometry then stays.
    const QRect formGeometry = geometry();
    bool geometryRestored = restoreGeometry(settings.value(QStringLiteral("window/geometry")).toByteArray());
    if (geometryRestored && (width() < minimumSizeHint().width() || height() < minimumSizeHint().height())) {
        setGeometry(formGeometry);
        geometryRestored = false;
    }
    restoreState(settings.value(QStringLiteral("window/state")).toByteArray(), 0);
    // The tool bar holds the only way to the settings, About and Exit: a state that hid it is not kept.
    ui->toolBar->show();
    const bool columnsRestored =
        ui->treeWidget->header()->restoreState(settings.value(QStringLiteral("treeWidget/state")).toByteArray());
    ui->splitter->restoreState(settings.value(QStringLiteral("splitter/state")).toByteArray());
    ui->splitter_2->restoreState(settings.value(QStringLiteral("splitter2/state")).toByteArray());
    ui->toolBar->setToolButtonStyle(Qt::ToolButtonStyle(boundedSetting(settings, QStringLiteral("toolbar/state"), 4)));
    fitFirstWindow(geometryRestored, columnsRestored);
    if (settings.contains(QStringLiteral("Autosave")))
        config.autosaveCheckbox->setCheckState(settings.value(QStringLiteral("Autosave")).toInt() == Qt::Checked
                                                   ? Qt::Checked
                                                   : Qt::Unchecked);
    ui->khistorycombobox->insertItems(1, settings.value(QStringLiteral("kHistoryComboBox")).toStringList());
    downloading.savePath = settings.value(QStringLiteral("Folder")).toString();
    // A number beyond an int would reach rsync as a negative limit.
    connexion.bandwidthLimit = boundedSetting(settings, QStringLiteral("bandwidthlimit"), INT_MAX);
    connexion.bandwidthLimitUnit = boundedSetting(settings, QStringLiteral("bandwidthlimitunit"), bwUnitChar.size() - 1);
}

void MainWindow::saveSettings()
{
    settings.setValue(QStringLiteral("window/geometry"), saveGeometry());
    settings.setValue(QStringLiteral("window/state"), saveState(0));
    settings.setValue(QStringLiteral("treeWidget/state"), ui->treeWidget->header()->saveState());
    settings.setValue(QStringLiteral("splitter/state"), ui->splitter->saveState());
    settings.setValue(QStringLiteral("splitter2/state"), ui->splitter_2->saveState());
    settings.setValue(QStringLiteral("connexion/lastServer"), connexion.server);
    settings.setValue(QStringLiteral("connexion/lastPort"), QString::number(connexion.port));
    settings.setValue(QStringLiteral("connexion/lastIpversion"), QString::number(connexion.ipversion));
    settings.setValue(QStringLiteral("toolbar/state"), int(ui->toolBar->toolButtonStyle()));
    settings.setValue(QStringLiteral("Autosave"), int(config.autosaveCheckbox->checkState()));
    settings.setValue(QStringLiteral("kHistoryComboBox"), ui->khistorycombobox->historyItems());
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
    settings.setValue(QStringLiteral("bandwidthlimit"), connexion.bandwidthLimit);
    settings.setValue(QStringLiteral("bandwidthlimitunit"), connexion.bandwidthLimitUnit);
    settings.setValue(QStringLiteral("Autosave"), int(config.autosaveCheckbox->checkState()));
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

// ------------------------------------------------------------- tray, closing

// The installed icon file, else the copy built into the program (a run from the build tree).
QIcon MainWindow::programIcon() const
{
    // The resource lives in the core library, where the linker would drop it unreferenced.
    Q_INIT_RESOURCE(brevoli);
    return QIcon(QFileInfo::exists(icon) ? icon : QStringLiteral(":/Brevoli.png"));
}

void MainWindow::initSystemTrayIcon()
{
    trayIcon = new QSystemTrayIcon();
    trayIcon->setIcon(programIcon());
    QAction* quitAction = new QAction(tr("&Quit"), this);
    connect(quitAction, &QAction::triggered, this, &MainWindow::quitApp);
    QMenu* menu = new QMenu(this);
    menu->addAction(quitAction);
    trayIcon->setContextMenu(menu);
    connect(trayIcon, &QSystemTrayIcon::activated, this, &MainWindow::on_trayIcon_clicked);
    trayIcon->show();
}

void MainWindow::on_trayIcon_clicked(QSystemTrayIcon::ActivationReason reason)
{
    if (reason != QSystemTrayIcon::Trigger)
        return;
    setVisible(!isVisible());
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // An icon reports itself visible even where the desktop has no tray: hiding there
    // would leave the window with no way back.
    const bool inTray = trayIcon && trayIcon->isVisible() && QSystemTrayIcon::isSystemTrayAvailable();
    if (!event->spontaneous() || !isVisible() || !inTray) {
        event->accept();
        return;
    }
    if (!settings.value(QStringLiteral("CloseCheckbox")).toBool()) {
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
            settings.setValue(QStringLiteral("CloseCheckbox"), true);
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

void MainWindow::quitApp()
{
    saveSettings();
    if (ui->listDownload->count() == 0) {
        QCoreApplication::quit();
        return;
    }
    const bool autosave = config.autosaveCheckbox->checkState() == Qt::Checked;
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    //: “Yes” and “No” are the names of the box's buttons
    QString text = tr("Quit Brevoli?\n\n"
                      "Yes: stop downloading and quit. The download queue is kept and offered again at the next "
                      "start.\n"
                      "No: go on downloading.");
    if (!autosave) {
        //: The quit question when the queue is not saved automatically; “Yes”, “Save” and “No”
        //: are the names of the box's buttons
        text = tr("Quit Brevoli?\n\n"
                  "Yes: stop downloading and quit, without saving the download queue.\n"
                  "Save: save the download queue for the next start, stop downloading and quit.\n"
                  "No: go on downloading.");
        buttons |= QMessageBox::Save;
    }
    const auto answer = QMessageBox::question(this, QCoreApplication::applicationName(), text, buttons,
                                              QMessageBox::No);
    if (answer == QMessageBox::No) {
        // Nothing of the quit remains.
        exiting = false;
        return;
    }
    // The transfer stopped now ends without a question and starts nothing.
    downloading.quit = true;
    nextTransferPause.stop();
    if (answer == QMessageBox::Save)
        saveDownloadList();
    if ((answer == QMessageBox::Yes || answer == QMessageBox::Save) && downloading.process
        && downloading.process->state() == QProcess::Running)
        emit stopDownloading(downloading.process);
    QCoreApplication::quit();
}
