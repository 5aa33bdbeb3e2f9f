#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "listingitem.h"
#include "password.h"
#include "tools.h"
#include "version.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QInputDialog>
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
    QTimer::singleShot(msecs, &scope, [&] { late = true; });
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
{
    ui->setupUi(this);
    setWindowTitle(QCoreApplication::applicationName());
    ui->treeWidget->addAction(ui->actionDownload);
    config.setupUi(&Configuration);
    AboutW.setupUi(&aboutDialog);
    about.version = version;
    AboutW.TextAbout->setHtml(aboutText());
    TRACE("Initialization of widgets");
    ui->ktreewidgetsearchline->setTreeWidget(ui->treeWidget);
    ui->ktreewidgetsearchline->setCaseSensitivity(Qt::CaseInsensitive);
    ui->treeWidget->setHeaderLabels({tr("Path"), tr("Type"), tr("Size"), tr("Date"), QStringLiteral("fullSize")});
    ui->treeWidget->setCursor(Qt::ArrowCursor);
    ui->listWidget->setCursor(Qt::ArrowCursor);
    ui->listDownload->setCursor(Qt::ArrowCursor);
    TRACE("Hiding progress bar");
    ui->progressBar->hide();
    config.UnitCombobox->addItems({tr("KB/s"), tr("MB/s"), tr("GB/s"), tr("TB/s"), tr("PB/s")});
    ui->treeWidget->hideColumn(4);
    // Names in alphabetical order until the user sorts otherwise.
    ui->treeWidget->sortByColumn(0, Qt::AscendingOrder);
    loadSettings();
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
    connect(&nextTransferPause, &QTimer::timeout, this, &MainWindow::startDownloading);
    connect(config.buttonBox, &QDialogButtonBox::accepted, this, &MainWindow::on_buttonBox_accepted);
    connect(config.comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &MainWindow::on_comboBox_currentIndexChanged);
    populateList(ui->khistorycombobox->currentText(), ui->portEdit->text().toUInt());
    initialization = false;
}

MainWindow::~MainWindow()
{
    TRACE("Exiting application");
    // A transfer still running (the window closed where there is no tray) is killed with the
    // window's children, after the form is gone: its end must not reach the window any more.
    if (downloading.process)
        downloading.process->disconnect(this);
    delete ui;
    QCoreApplication::quit();
    delete trayIcon;
}

QString MainWindow::aboutText() const
{
    return tr("<h2>Client for rsync server</h2>")
        + "<b>" + tr("Version") + ":     " + version + "</b><br>"
        + "<b>" + tr("Author") + ":      " + about.author + "</b><br>"
        + "<b>" + tr("EMail") + ":      " + about.email + "</b><br>"
        + "<b>" + tr("Source code") + ": " + about.git + "</b><br>"
        + tr("You click on file to enqueue it, and Brevoli Download one file a time");
}

void MainWindow::init()
{
    QMessageBox msgBox;
    if (settings.value(QStringLiteral("Downloads/rows")).toInt() == 0)
        return;
    msgBox.setWindowTitle(QCoreApplication::applicationName());
    msgBox.setInformativeText(tr("A list of interrupted downloads exists, do you want to continue downloading ? "
                                 "if not the list will be cleared"));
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
}

// ----------------------------------------------------------------- server entry

void MainWindow::on_connectButton_clicked()
{
    TRACE("on_connectButton_clicked() => Connexion button clicked");
    populateList(ui->khistorycombobox->currentText(), ui->portEdit->text().toUInt());
}

void MainWindow::on_khistorycombobox_currentTextChanged(const QString& server)
{
    TRACE("on_khistorycombobox_currenTextChanged() => Starting connexion to new server");
    if (initialization)
        return;
    populateList(server, connexion.port);
}

uint MainWindow::validateServer(QString server)
{
    TRACE("ValidateServer() => Validating server address");
    uint ipversion = whatIpVersion(server);
    // A text that dig would read as an option is never handed to it.
    if (ipversion == 0 && !looksLikeOption(server)) {
        TRACE("Digging server name");
        const QString cmd = QStringLiteral("dig");
        const QStringList param{QStringLiteral("-t A"), QStringLiteral("-t AAAA"), server.trimmed()};
        TRACE(cmd + ' ' + param.join(' '));
        QProcess* myProcess = new QProcess(this);
        myProcess->start(cmd, param, QIODevice::ReadWrite);
        while (ipversion == 0 && waitWhilePainting(myProcess, 30000)) {
            const QString line = QString::fromUtf8(myProcess->readAllStandardOutput());
            TRACE(line);
            ipversion = ipVersionFromDigAnswer(line);
        }
        myProcess->close();
        myProcess->deleteLater();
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
    bool result = false;
    bool more = true;
    while (more) {
        more = waitWhilePainting(process, 10000);
        for (const QString& line : readCompleteLines(process))
            if (line.contains(QLatin1String("auth failed")))
                result = true;
    }
    // Only a client that really ran and ended well tells that the module is there.
    const bool ended = process->state() == QProcess::NotRunning && process->error() != QProcess::FailedToStart;
    if (ended && process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0)
        result = true;
    process->close();
    process->deleteLater();
    return result;
}

// ------------------------------------------------------------ module listing

void MainWindow::populateList(QString server, uint port)
{
    TRACE("populateList() => Populating list of services");
    TRACE("port: " + QString::number(port) + " - server: " + server);
    bool save = false;
    bool portKnown = false;
    if (server != connexion.server) {
        TRACE("Server changed");
        connexion.server = server;
        if (port != 0)
            connexion.port = port;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        settings.beginGroup(QStringLiteral("connexion/server"));
        if (settings.contains(server)) {
            TRACE("Server configuration exists in settings");
            port = settings.value(server).toUInt();
            connexion.ipversion = settings.value(QStringLiteral("ipversion")).toUInt();
            ui->portEdit->setText(QString::number(port));
            connexion.port = port;
            portKnown = true;
            save = true;
        }
        settings.endGroup();
    }
    if (!portKnown) {
        if (port != connexion.port) {
            TRACE("Port changed");
            connexion.port = port;
            save = true;
        } else {
            TRACE("Error server not changed");
        }
    }
    if (save && connexion.ipversion == 0) {
        connexion.ipversion = validateServer(server);
        TRACE(QString::number(connexion.ipversion));
        save = connexion.ipversion != 0;
    }
    if (save) {
        TRACE(QString::number(connexion.ipversion));
        TRACE("server: " + server);
        TRACE("Saving server configuration in settings");
        settings.setValue(QStringLiteral("connexion/server/") + server, connexion.port);
        settings.setValue(QStringLiteral("connexion/server/ipversion"), connexion.ipversion);
        settings.sync();
        downloading.server = server;
        downloading.ipversion = connexion.ipversion;
        ui->khistorycombobox->addToHistory(server);
    }
    listServices();
    if (!server.trimmed().isEmpty()) {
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

void MainWindow::listServices()
{
    TRACE("listServices() => Listing services offered by server");
    ui->listWidget->clear();
    if (connexion.server.trimmed().isEmpty()) {
        TRACE("listServices finished");
        return;
    }
    if (looksLikeOption(connexion.server)) {
        // Said once until a valid address is typed: every keystroke lists again.
        if (!invalidServerReported)
            warning(tr("The server address is not valid: ") + connexion.server.trimmed());
        invalidServerReported = true;
        TRACE("listServices finished");
        return;
    }
    invalidServerReported = false;
    const QString program = QStringLiteral("/usr/bin/rsync");
    if (connexion.ipversion == 0)
        connexion.ipversion = whatIpVersion(connexion.server);
    const QStringList arguments = moduleListArguments(connexion.ipversion, connexion.port, connexion.server);
    QProcess* process = new QProcess(this);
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
        }
    }
    testRsyncReturn(this, process);
    process->close();
    process->deleteLater();
    TRACE("listServices finished");
}

void MainWindow::on_actionHiddenService_triggered()
{
    TRACE("on_actionHiddenService_triggered() => activated when the 'hidden service' button");
    bool ok = false;
    const QString text = QInputDialog::getText(this, QCoreApplication::applicationName() + tr(" Request"),
                                               tr("Hidden service name"), QLineEdit::Normal,
                                               QStringLiteral("test"), &ok);
    if (!ok || text.isEmpty())
        return;
    connexion.service = text;
    settings.setValue(QStringLiteral("Hidden/") + connexion.server + '/' + text, true);
    ui->listWidget->addItem(text + QStringLiteral("\n\t"));
    preparePopulateTree();
}

// --------------------------------------------------------------- credentials

static QString storedPassword(const QString& user, const QString& server, const QString& module)
{
    bool found = false;
    const QString password = getPassword(keychainKey(user, server, module), &found);
    // Entries of earlier versions were keyed by the user name alone.
    return found ? password : getPassword(user);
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

bool MainWindow::getUserPassword(Connexion* connexion)
{
    TRACE("getUserPassword() => get password and user login");
    const QString server = connexion->server;
    const QString service = connexion->service;
    const Destination asked(*connexion);
    connexion->user = QString();
    connexion->password = QString();
    settings.beginGroup(QStringLiteral("Passwords/") + server + '/' + service);
    const QStringList users = settings.childKeys();
    settings.endGroup();
    if (users.size() == 1) {
        connexion->user = users.first();
        connexion->password = storedPassword(users.first(), server, service);
        return loginStillFor(connexion, asked);
    }
    bool ok = false;
    const QString name = QInputDialog::getItem(
        this, QStringLiteral("Brevoli"), tr("Select the user you want to connect with or enter a new one"), users, 0,
        true, &ok, Qt::Popup, Qt::ImhNoPredictiveText);
    if (!ok || name.isEmpty())
        return false;
    if (users.contains(name)) {
        connexion->user = name;
        connexion->password = storedPassword(name, server, service);
        return loginStillFor(connexion, asked);
    }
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
                          + connexion->user,
                      true);
    setPassword(keychainKey(connexion->user, connexion->server, connexion->service), connexion->password);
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

    bool existsLocally(const QString& name) const
    {
        return std::any_of(local.begin(), local.end(), [&](const LocalFolder& folder) {
            return folder.names.contains(name) && QFileInfo::exists(folder.path + name);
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

bool MainWindow::scanDir(Connexion* connexion, QTreeWidgetItem* parent, QString path)
{
    if (parent && parent->childCount() > 0) {
        rescan = false;
        return false;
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
    bool more = true;
    ListingBatch batch(downloading.savePath, dirName);
    listingBatch = &batch;
    while (more && !refused) {
        more = waitWhilePainting(process, 10000);
        forEachLine(readCompleteOutput(process), [&](std::string_view line) {
            refused = refused || line.find("auth failed") != std::string_view::npos;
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
        getUserPassword(connexion);
        if (superseded()) {
            rescan = false;
            return false;
        }
        if (looping >= 2) {
            looping = 0;
            rescan = false;
            warning(tr("Authentication failed"));
        } else {
            ++looping;
            rescan = true;
        }
        return false;
    }
    if (listed && !connexion->password.isEmpty())
        rememberCredentials(connexion);
    if (process->state() != QProcess::NotRunning && !waitWhilePainting(process, 10000, Until::Ended))
        warning(tr("The processus does'nt respond: ") + process->errorString());
    testRsyncReturn(this, process);
    process->close();
    process->deleteLater();
    rescan = false;
    return false;
}

// One line of a listing as a row; false for lines that are not entries.
bool MainWindow::addListingLine(std::string_view line, const QString& dirName, QTreeWidgetItem* parent)
{
    ListingEntry entry;
    if (!parseListingLine(line, &entry) || entry.name == QLatin1String("."))
        return false;
    addTreeItem(entry.name, displaySize(entry.sizeField, UnitText), byteSize(entry.sizeField),
                getFileType(entry.name), entry.date, entry.isDir, dirName, parent);
    return true;
}

void MainWindow::addTreeItem(QString name, QString fileSize, QString fullsize, QString type, QString date,
                             bool isDir, QString dirName, QTreeWidgetItem* parent)
{
    bool existsLocally = false;
    if (listingBatch) {
        existsLocally = listingBatch->existsLocally(name);
    } else if (!downloading.savePath.isEmpty()) {
        const QStringList folders = localFolders(downloading.savePath, dirName);
        existsLocally = std::any_of(folders.begin(), folders.end(),
                                    [&](const QString& folder) { return QFileInfo::exists(folder + name); });
    }
    // Filled before it joins the tree: the view then hears of one new row, not of each column.
    QTreeWidgetItem* item = new ListingItem({std::move(name), isDir ? tr("Dir") : std::move(type),
                                             std::move(fileSize), std::move(date), std::move(fullsize)},
                                            isDir, existsLocally);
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
    do {
        scanDir(&connexion, item, connexion.service + '/' + path + '/');
        // The row may have left the tree during the listing's waits.
        if (!row.isValid()) {
            rescan = false;
            return;
        }
        item->setExpanded(true);
    } while (rescan);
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
        // Where the row comes from: the questions below let the user choose another module.
        const Destination source(connexion);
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
        if (!ui->listDownload->findItems(path, Qt::MatchStartsWith).isEmpty()) {
            warning(tr("File is already downloading"));
        } else {
            if (!headStarted()) {
                downloading.savePath = saveFolder;
                downloading.path = path;
                downloading.server = source.server;
                downloading.port = source.port;
                downloading.service = source.service;
                startDownloading();
            }
            ui->listDownload->addItem(queueEntryText(path, source.server, source.service));
        }
    }
    autosaveQueue();
    treeviewClicked = false;
}

void MainWindow::on_actionDownload_triggered()
{
    QTreeWidgetItem* item = ui->treeWidget->currentItem();
    if (item)
        on_treeWidget_itemClicked(item, true);
}

void MainWindow::startDownloading()
{
    ui->progressBar->setValue(0);
    ui->progressBar->show();
    download();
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
    QString outcome = tr("finished");
    bool retry = false;
    TRACE("Download finished with status " + QString::number(exitCode));
    const bool startFailed = downloading.process && downloading.process->error() == QProcess::FailedToStart;
    if (exitStatus == QProcess::CrashExit)
        warning(tr("Rsync process crashed"));
    if ((exitCode != 0 || startFailed) && !stopDlAsked) {
        if (exitCode == 20) {
            if (exiting)
                return;
            outcome = tr("stopped by user");
        }
        if (exitCode == 5)
            getUserPassword(&downloading);
        const QString reason = startFailed ? downloadProcessErrorString.value(QProcess::FailedToStart)
                                           : tr(rsyncErrorString(exitCode).toUtf8().constData());
        const auto answer = QMessageBox::warning(this, QCoreApplication::applicationName(),
                                                 reason + tr("\nDo you want to retry?"),
                                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        retry = answer == QMessageBox::Yes;
    }
    stopDlAsked = false;
    trayIcon->showMessage(QCoreApplication::applicationName(),
                          tr("Download ") + outcome + '\n' + downloading.path, QSystemTrayIcon::Information, 10000);
    if (downloading.process) {
        downloading.process->disconnect();
        downloading.process->close();
        downloading.process->deleteLater();
    }
    ui->progressBar->hide();
    if (!retry)
        delete ui->listDownload->takeItem(0);
    const bool quitting = downloading.quit;
    const QString user = downloading.user;
    const QString password = downloading.password;
    downloading.clear();
    if (retry && exitCode == 5) {
        downloading.user = user;
        downloading.password = password;
    }
    startNextTransfer();
    if (config.autosaveCheckbox->checkState() == Qt::Checked && !quitting)
        saveDownloadList();
}

// Starts the head of the queue. An entry without a save folder is dropped, never
// started into the root folder, and the following one is tried the same way.
void MainWindow::startNextTransfer()
{
    while (ui->listDownload->count() > 0) {
        const QString text = ui->listDownload->item(0)->text();
        QueueEntry entry;
        if (parseQueueEntry(text, &entry)) {
            downloading.service = entry.service;
            downloading.server = entry.server;
            downloading.path = entry.path;
            downloading.port = settings.value(QStringLiteral("connexion/server/") + entry.server).toInt();
            testServerPresence(downloading.service, true);
            if (loadSavedFolder(entry.server, entry.service) || chooseSaveFolder(entry.server, entry.service)) {
                nextTransferPause.start(nextTransferPauseMs);
                return;
            }
            std::fputs("Error no save path so removing download", stdout);
            std::fflush(stdout);
        }
        delete ui->listDownload->takeItem(0);
        warning(tr("No save folder was chosen, so this download was removed from the queue:\n") + text);
    }
}

// ------------------------------------------------------------ queue storage

void MainWindow::saveDownloadList()
{
    TRACE("saveDownloadList() => Saving download list");
    settings.remove(QStringLiteral("Downloads"));
    settings.beginGroup(QStringLiteral("Downloads"));
    settings.setValue(QStringLiteral("rows"), ui->listDownload->count());
    for (int i = 0; i < ui->listDownload->count(); ++i)
        settings.setValue(QString::number(i), ui->listDownload->item(i)->text());
    settings.endGroup();
    settings.sync();
}

void MainWindow::loadDownloadList()
{
    TRACE("loadDownloadList() => loading download list");
    settings.sync();
    settings.beginGroup(QStringLiteral("Downloads"));
    const int rows = settings.value(QStringLiteral("rows")).toInt();
    // Entries that cannot be read (cut short, missing) are left out; the others keep their order.
    QStringList entries;
    QueueEntry first;
    for (int i = 0; i < rows; ++i) {
        const QString text = settings.value(QString::number(i)).toString();
        QueueEntry entry;
        if (!parseQueueEntry(text, &entry))
            continue;
        if (entries.isEmpty())
            first = entry;
        entries << text;
    }
    settings.endGroup();
    if (entries.isEmpty())
        return;
    // Nothing starts without a save folder; the stored queue then waits for the next start.
    if (!loadSavedFolder(first.server, first.service) && !chooseSaveFolder(first.server, first.service)) {
        warning(tr("No save folder was chosen for %1, so the interrupted downloads were not restored. They will "
                   "be offered again at the next start.")
                    .arg(first.server + '/' + first.service));
        return;
    }
    ui->listDownload->addItems(entries);
    downloading.service = first.service;
    downloading.server = first.server;
    downloading.path = first.path;
    downloading.port = settings.value(QStringLiteral("connexion/server/") + first.server).toInt();
    startDownloading();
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
    if (restoreGeometry(settings.value(QStringLiteral("window/geometry")).toByteArray())
        && (width() < minimumSizeHint().width() || height() < minimumSizeHint().height()))
        setGeometry(formGeometry);
    restoreState(settings.value(QStringLiteral("window/state")).toByteArray(), 0);
    ui->treeWidget->header()->restoreState(settings.value(QStringLiteral("treeWidget/state")).toByteArray());
    ui->splitter->restoreState(settings.value(QStringLiteral("splitter/state")).toByteArray());
    ui->splitter_2->restoreState(settings.value(QStringLiteral("splitter2/state")).toByteArray());
    ui->toolBar->setToolButtonStyle(Qt::ToolButtonStyle(boundedSetting(settings, QStringLiteral("toolbar/state"), 4)));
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

void MainWindow::initSystemTrayIcon()
{
    trayIcon = new QSystemTrayIcon();
    trayIcon->setIcon(QIcon(icon));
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
        note.setInformativeText(tr("The program will keep running in the system tray. To terminate the program, "
                                   "choose <b>Quit</b> in the context menu of the system tray entry."));
        note.setStandardButtons(QMessageBox::Ok);
        QCheckBox* dontShow = new QCheckBox(QStringLiteral("Don't show this again ?"));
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
    QString text = tr("Exiting will stop downloading, and will clear the download queue.\nDo you want to exit ?");
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (!autosave) {
        text += tr("Clicking Save button, You can save the list of downloads\n");
        buttons |= QMessageBox::Save;
    }
    const auto answer = QMessageBox::question(this, QCoreApplication::applicationName(), text, buttons,
                                              QMessageBox::No);
    downloading.quit = true;
    if (answer == QMessageBox::No)
        return;
    if (answer == QMessageBox::Save)
        saveDownloadList();
    if ((answer == QMessageBox::Yes || answer == QMessageBox::Save) && downloading.process
        && downloading.process->state() == QProcess::Running)
        emit stopDownloading(downloading.process);
    QCoreApplication::quit();
}
