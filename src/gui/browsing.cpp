// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "addresses.h"
#include "childwait.h"
#include "complaint.h"
#include "displaytext.h"
#include "filetypes.h"
#include "listingitem.h"
#include "listingline.h"
#include "localfolders.h"
#include "modulelist.h"
#include "printedtext.h"
#include "queueentry.h"
#include "queueitem.h"
#include "rsynccommand.h"
#include "settingskeys.h"
#include "trace.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QPersistentModelIndex>
#include <QSet>

#include <algorithm>
#include <functional>

// The model index of a row, to hold it across a wait: it becomes invalid once the row has
// left the tree (a cleared tree, another module listed).
static QModelIndex rowIndex(QTreeWidget* tree, QTreeWidgetItem* item)
{
    QTreeWidgetItem* parent = item->parent();
    const int row = parent ? parent->indexOfChild(item) : tree->indexOfTopLevelItem(item);
    return tree->model()->index(row, 0, parent ? rowIndex(tree, parent) : QModelIndex());
}

// Where a listing or a login goes, as a key. Waits let the user choose another server or
// module; what was started for one place is never carried on to another.
static QString destinationOf(const Connexion& connexion)
{
    return daemonModule(connexion.server, connexion.port, connexion.service);
}

// ----------------------------------------------------------------- server entry

void MainWindow::on_connectButton_clicked()
{
    TRACE("on_connectButton_clicked() => Connexion button clicked");
    serverTyping.stop();
    // Blanks typed around a server are not part of its name.
    populateList(ui->khistorycombobox->currentText().trimmed(), ui->portEdit->text().toUInt());
}

// Typing that ends on the daemon whose modules are shown changes nothing: listing it again
// would clear the tree under the person's pointer.
void MainWindow::typingRested()
{
    const QString typed = daemonModule(ui->khistorycombobox->currentText().trimmed(), ui->portEdit->text().toUInt(), {});
    if (!listedDaemon.isEmpty() && typed == listedDaemon) {
        TRACE("typingRested() => " + typed + " is listed already");
        return;
    }
    on_connectButton_clicked();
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

bool MainWindow::testServerPresence(QString service)
{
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
    // A module that asks for a login, refuses an option of the test, or takes only uploads
    // let the client in.
    bool result = said.loginRefused || said.optionRefused || said.writeOnly;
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
        ? settings.value(settingskey::serverPort(server))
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
    const bool listed = listServices();
    listedDaemon = listed ? daemonModule(server, connexion.port, {}) : QString();
    if (listed)
        rememberServer(server);
    if (named) {
        settings.beginGroup(settingskey::hiddenModules(server));
        const QStringList hidden = settings.childKeys();
        settings.endGroup();
        for (const QString& name : hidden)
            if (testServerPresence(name))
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
    const QVariant own = settings.value(settingskey::serverIpVersion(server));
    if (own.isValid())
        return own.toUInt();
    if (settings.contains(settingskey::serverPort(server)))
        return settings.value(settingskey::lastSavedIpVersion).toUInt();
    return 0;
}

// A server whose modules were listed: its port and IP version are kept, and it joins the history.
void MainWindow::rememberServer(const QString& server)
{
    TRACE("Saving server configuration in settings");
    settings.setValue(settingskey::serverPort(server), connexion.port);
    if (connexion.ipversion != 0) {
        settings.setValue(settingskey::serverIpVersion(server), connexion.ipversion);
        settings.setValue(settingskey::lastSavedIpVersion, connexion.ipversion);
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
    const bool failed = testRsyncReturn(process, rsyncComplaint(process->readAllStandardError()));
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
    if (!testServerPresence(text)) {
        //: %1 is the module name typed, %2 the server
        warning(tr("The server %2 has no module named %1, so it was not added.").arg(text, connexion.server));
        return;
    }
    connexion.service = text;
    settings.setValue(settingskey::hiddenModule(connexion.server, text), true);
    ui->listWidget->addItem(text + QStringLiteral("\n\t"));
    preparePopulateTree();
}

// --------------------------------------------------------------- credentials

// A login read or typed while the user chose another server or module belongs to neither.
static bool loginStillFor(Connexion* connexion, const QString& asked)
{
    if (destinationOf(*connexion) == asked)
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
    const std::optional<QString> password = credentials.usablePassword(user, server, service);
    if (!password)
        return false;
    connexion->user = user;
    connexion->password = *password;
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
        credentials.refuse(refusedUser, server, service, connexion->password);
    const QString asked = destinationOf(*connexion);
    connexion->user = QString();
    connexion->password = QString();
    const QStringList users = credentials.users(server, service);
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

// A login for a queued entry, chosen as one for browsing its module would be: after a
// refusal (told in the daemon's words) of the login given, or before anything was sent.
void MainWindow::chooseLogin(const QueueEntry& entry, QString* user, QString* password,
                             const std::optional<QString>& refusalWords)
{
    Connexion login;
    login.server = entry.server;
    login.port = entry.port;
    login.service = entry.service;
    login.user = *user;
    login.password = *password;
    getUserPassword(&login, refusalWords.has_value(), refusalWords.value_or(QString()));
    *user = login.user;
    *password = login.password;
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

// The browsed module of the browsed daemon, as a key.
QString MainWindow::browsedModule() const
{
    return destinationOf(connexion);
}

// A listing's rsync, logged in as the record's user or as the anonymous one of the settings.
QProcess* MainWindow::startListing(const Connexion& connexion, const QString& path)
{
    const bool anonymous = connexion.user.isEmpty();
    const QString user = anonymous
        ? settings.value(settingskey::anonymousUser, QStringLiteral("anonymous")).toString()
        : connexion.user;
    const QString password = anonymous
        ? settings.value(settingskey::anonymousPassword, QStringLiteral("publicuse")).toString()
        : connexion.password;
    const QString program = QStringLiteral("rsync");
    const QStringList arguments =
        listingArguments(connexion.ipversion, connexion.port, user + '@' + connexion.server, path);
    QProcess* process = new QProcess(this);
    setRsyncPassword(process, password);
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->start(program, arguments, QIODevice::ReadWrite);
    TRACE(program + ' ' + arguments.join(' '));
    return process;
}

// A sorted tree takes rows one at a time: sorting is off while they join it and back
// on after, which sorts the tree once, as the deferred sort after an insertion does.
void MainWindow::addListedRows(QTreeWidgetItem* parent, const QList<QTreeWidgetItem*>& rows)
{
    const bool sorted = ui->treeWidget->isSortingEnabled();
    ui->treeWidget->setSortingEnabled(false);
    if (parent)
        parent->addChildren(rows);
    else
        ui->treeWidget->addTopLevelItems(rows);
    ui->treeWidget->setSortingEnabled(sorted);
}

// A refused login: another is asked for, and the listing runs again, twice at most.
void MainWindow::loginRefused(Connexion* connexion, const std::function<bool()>& superseded,
                              const RsyncComplaint& said)
{
    getUserPassword(connexion, true, complaintLine(said));
    if (superseded()) {
        rescan = false;
        return;
    }
    if (looping >= 2) {
        looping = 0;
        rescan = false;
        warning(withComplaint(tr("Authentication failed"), said));
    } else {
        ++looping;
        rescan = true;
    }
}

// True when the listing's rsync ended well. One failure, one box: a client that does not
// end is not reported again as timed out.
bool MainWindow::listingEndedWell(QProcess* process, const RsyncComplaint& said)
{
    bool failed = true;
    if (process->state() != QProcess::NotRunning && !waitWhilePainting(process, 10000, Until::Ended))
        warning(tr("The server does not answer."));
    else if (said.writeOnly)
        warning(tr("This module is a drop box: it takes uploads, but nobody may list or fetch what it holds. "
                   "Drop files on the empty tree or use “Upload files…” to send into it."));
    else
        failed = testRsyncReturn(process, said);
    // The bound is on one login's attempts: a listing that worked ends them. Carried on, the
    // anonymous look that precedes every stored login would fail every third listing.
    if (!failed)
        looping = 0;
    process->close();
    process->deleteLater();
    return !failed;
}

// True when the folder's rows are there: listed now without a failure, or before.
bool MainWindow::scanDir(Connexion* connexion, QTreeWidgetItem* parent, QString path)
{
    if (parent && parent->childCount() > 0) {
        rescan = false;
        return true;
    }
    QProcess* process = startListing(*connexion, path);
    const QString dirName = lastPathComponent(path);
    const QString destination = destinationOf(*connexion);
    const QPersistentModelIndex parentRow = parent ? rowIndex(ui->treeWidget, parent) : QModelIndex();
    // The folder left the tree, or another server or module was chosen, during a wait.
    const auto superseded = [&] {
        return (parent && !parentRow.isValid()) || destinationOf(*connexion) != destination;
    };
    bool listed = false;
    bool refused = false;
    RsyncComplaint said;
    bool more = true;
    ListingBatch batch(saveFolder, dirName);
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
    addListedRows(parent, batch.rows);
    if (refused) {
        process->readAll();
        releaseWhenDone(process);
        loginRefused(connexion, superseded, said);
        return false;
    }
    if (listed && !connexion->password.isEmpty())
        credentials.remember(connexion->user, connexion->server, connexion->service, connexion->password);
    rescan = false;
    return listingEndedWell(process, said);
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
    } else if (!saveFolder.isEmpty()) {
        const QStringList folders = localFolders(saveFolder, dirName);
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

QString MainWindow::storedSaveFolder(const QString& server, const QString& service)
{
    return settings.value(settingskey::saveFolder(server, service)).toString();
}

// The browsed module's save folder, when one is stored for it.
bool MainWindow::loadSavedFolder(const QString& server, const QString& service)
{
    const QString key = settingskey::saveFolder(server, service);
    if (!settings.contains(key))
        return false;
    saveFolder = settings.value(key).toString();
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
    listedRoot.clear();
    if (connexion.server.isEmpty() || connexion.port < 1 || connexion.port > 65535)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    connexion.ipversion = validateServer(connexion.server);
    if (connexion.ipversion != 0) {
        const QString path = connexion.service + '/';
        const QString destination = browsedModule();
        bool listed = false;
        while (rescan)
            listed = scanDir(&connexion, nullptr, path);
        if (listed && browsedModule() == destination)
            listedRoot = destination;
    }
    QApplication::restoreOverrideCursor();
}

// --------------------------------------------------------------- save folder

// The folder chosen, stored for the module; empty when none was chosen.
QString MainWindow::chooseSaveFolder(const QString& server, const QString& service)
{
    const QString folder = QFileDialog::getExistingDirectory(
        this, tr("Choose folder where to save file"), chooserStartFolder(storedSaveFolder(server, service)),
        QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (!folder.isEmpty() && !service.isEmpty() && !server.isEmpty()) {
        settings.setValue(settingskey::saveFolder(server, service), folder);
        settings.sync();
    }
    // The browsed module's folder is the one its listings compare their rows with.
    if (!folder.isEmpty() && server == connexion.server && service == connexion.service)
        saveFolder = folder;
    return folder;
}

bool MainWindow::on_DefaultSaveFolder_triggered()
{
    if (connexion.service.isEmpty()) {
        warning(tr("Since the save path is linked to service, you need to select a service before you can select "
                   "a folder"));
        return false;
    }
    return !chooseSaveFolder(connexion.server, connexion.service).isEmpty();
}

// ------------------------------------------------------------ folders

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

// ----------------------------------------------------- what is stored per server

// The port stored for a server; else the last port when it is the last server (or the one
// being browsed), else rsync's own.
uint MainWindow::serverPort(const QString& server)
{
    const auto valid = [](uint port) { return port >= 1 && port <= 65535; };
    const uint stored = settings.value(settingskey::serverPort(server)).toUInt();
    if (valid(stored))
        return stored;
    if (server == connexion.server && valid(connexion.port))
        return connexion.port;
    const uint last = settings.value(settingskey::lastPort).toUInt();
    if (server == settings.value(settingskey::lastServer).toString() && valid(last))
        return last;
    return 873;
}

