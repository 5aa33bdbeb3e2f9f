// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// Browsing a daemon: the server typed, its modules listed, rsync's failures said, and the
// logins of its modules.

#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "addresses.h"
#include "childwait.h"
#include "complaint.h"
#include "greeting.h"
#include "knownservers.h"
#include "messages.h"
#include "modulechoice.h"
#include "modulelist.h"
#include "printedtext.h"
#include "queueentry.h"
#include "remotetree.h"
#include "rsynccommand.h"
#include "settingskeys.h"
#include "trace.h"

#include <QApplication>
#include <QInputDialog>

// ----------------------------------------------------------------- server entry

void MainWindow::on_connectButton_clicked()
{
    TRACE("on_connectButton_clicked() => Connexion button clicked");
    serverTyping.stop();
    populateList(ui->khistorycombobox->currentText(), ui->portEdit->text().toUInt());
}

// Typing that ends on the daemon whose modules are shown changes nothing: listing it again
// would clear the tree under the person's pointer.
void MainWindow::typingRested()
{
    const QString typed = daemonModule(plainServer(ui->khistorycombobox->currentText()), ui->portEdit->text().toUInt(), {});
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
    TRACE("ipversion = " + QString::number(connexion.place.ipversion));
    const QStringList arguments =
        presenceTestArguments(connexion.place.ipversion, connexion.place.port, connexion.place.server, service);
    if (arguments.isEmpty())
        return false;
    QProcess* process = new QProcess(this);
    // An empty password keeps rsync from prompting on a terminal instead of reading the line feed.
    setRsyncPassword(process, QString());
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->start(QStringLiteral("/usr/bin/rsync"), arguments, QIODevice::ReadWrite);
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
    // Blanks typed around a server are not part of its name, nor the brackets of an IPv6 address.
    server = plainServer(server);
    TRACE("port: " + QString::number(port) + " - server: " + server);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Whatever is listed now, no module of the daemon shown so far stays in use.
    connexion.place.module.clear();
    remoteTree->clear();
    const bool named = !server.trimmed().isEmpty();
    const bool serverChanged = server != connexion.place.server;
    // A server chosen anew takes its stored port, unless the user typed one for it since;
    // the same server, the port typed.
    const QVariant storedPort = serverChanged && named && !portTyped
        ? settings.value(settingskey::serverPort(server))
        : QVariant();
    if (serverChanged) {
        TRACE("Server changed");
        connexion.place.server = server;
        connexion.place.ipversion = named ? storedIpVersion(settings, server) : 0;
    }
    if (storedPort.isValid()) {
        TRACE("Server configuration exists in settings");
        connexion.place.port = storedPort.toUInt();
        ui->portEdit->setText(QString::number(connexion.place.port));
    } else if (port != connexion.place.port) {
        TRACE("Port changed");
        connexion.place.port = port;
    }
    if (connexion.place.ipversion == 0 && named)
        connexion.place.ipversion = validateServer(server);
    const bool listed = listServices();
    listedDaemon = listed ? daemonModule(server, connexion.place.port, {}) : QString();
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
    QApplication::restoreOverrideCursor();
}

// A server whose modules were listed: its port and IP version are kept, and it joins the history.
void MainWindow::rememberServer(const QString& server)
{
    TRACE("Saving server configuration in settings");
    settings.setValue(settingskey::serverPort(server), connexion.place.port);
    if (connexion.place.ipversion != 0) {
        settings.setValue(settingskey::serverIpVersion(server), connexion.place.ipversion);
        settings.setValue(settingskey::lastSavedIpVersion, connexion.place.ipversion);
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
    showGreeting(ui->greetingLabel, QString());
    if (connexion.place.server.trimmed().isEmpty()) {
        TRACE("listServices finished");
        return false;
    }
    if (connexion.place.ipversion == 0)
        connexion.place.ipversion = whatIpVersion(connexion.place.server);
    const QStringList arguments = moduleListArguments(connexion.place.ipversion, connexion.place.port, connexion.place.server);
    // Neither an option for rsync or dig, nor an address rsync would read as a local path.
    if (looksLikeOption(connexion.place.server) || arguments.isEmpty()) {
        // Said once until a valid address is typed: every keystroke lists again.
        if (!invalidServerReported)
            //: Followed by the address as the user typed it
            warning(tr("The server address is not valid: ") + connexion.place.server.trimmed());
        invalidServerReported = true;
        TRACE("listServices finished");
        return false;
    }
    invalidServerReported = false;
    const QString program = QStringLiteral("/usr/bin/rsync");
    QProcess* process = new QProcess(this);
    process->setProcessEnvironment(rsyncEnvironment());
    TRACE(program + ' ' + arguments.join(' '));
    process->start(program, arguments, QIODevice::ReadWrite);
    // Whether a line is a module is known once the greeting's end is seen: the output is read whole.
    QStringList lines;
    bool more = true;
    while (more) {
        more = waitWhilePainting(process, 10000);
        if (more)
            TRACE("Reading");
        lines << readCompleteLines(process);
    }
    for (const QString& line : lines)
        TRACE("line: #" + line + "#");
    const ModuleList modules = moduleListFromLines(lines);
    showGreeting(ui->greetingLabel, modules.greeting);
    for (const QString& row : modules.rows) {
        TRACE("service is:" + row);
        ui->listWidget->addItem(row);
        // A description wider than the list is read whole in the row's tool tip.
        ui->listWidget->item(ui->listWidget->count() - 1)->setToolTip(row.section('\n', 1).trimmed());
    }
    const bool failed = testRsyncReturn(process, rsyncComplaint(process->readAllStandardError()));
    process->close();
    process->deleteLater();
    TRACE("listServices finished");
    return !failed;
}

void MainWindow::on_listWidget_clicked()
{
    moduleChoice->useCurrent();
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
        warning(tr("The server %2 has no module named %1, so it was not added.").arg(text, connexion.place.server));
        return;
    }
    settings.setValue(settingskey::hiddenModule(connexion.place.server, text), true);
    moduleChoice->addAndUse(text);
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
    if (server == connexion.place.server && valid(connexion.place.port))
        return connexion.place.port;
    const uint last = settings.value(settingskey::lastPort).toUInt();
    if (server == settings.value(settingskey::lastServer).toString() && valid(last))
        return last;
    return 873;
}

// ----------------------------------------------------------------- rsync's failures

bool MainWindow::testRsyncReturn(QProcess* myProcess, const RsyncComplaint& said)
{
    TRACE("testRsyncReturn()");
    TRACE("Exit status: " + QString::number(myProcess->exitStatus()));
    TRACE("Exit code: " + QString::number(myProcess->exitCode()));
    // A process that never ran, or that its caller gave up on, has no exit code to trust.
    QProcess::ProcessError unfinished = QProcess::UnknownError;
    if (myProcess->error() == QProcess::FailedToStart)
        unfinished = QProcess::FailedToStart;
    else if (myProcess->state() != QProcess::NotRunning)
        unfinished = QProcess::Timedout;
    if (unfinished != QProcess::UnknownError) {
        TRACE("rsync error " + myProcess->errorString());
        showRsyncError(this, unfinished == QProcess::Timedout ? silentServerText()
                                                               : downloadProcessErrorString.value(unfinished),
                       said);
        return true;
    }
    if (myProcess->exitStatus() == QProcess::NormalExit) {
        if (myProcess->exitCode() == 0)
            return false;
        TRACE("rsync error " + myProcess->errorString());
        showRsyncError(this, rsyncFailureText(myProcess->exitCode(), said, connexion.place.server, connexion.place.port), said);
        return true;
    }
    TRACE("rsync error " + myProcess->errorString());
    showRsyncError(this, downloadProcessErrorString.value(myProcess->error()), said);
    return true;
}

// ----------------------------------------------------------------- logins

// The login of a module: a stored one, or one the user chooses or types, after a refusal
// told in the daemon's words.

// A login read or typed while the user chose another server or module belongs to neither.
static bool loginStillFor(Connexion* connexion, const QString& asked)
{
    if (connexion->place.moduleKey() == asked)
        return true;
    connexion->place.user = QString();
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
    connexion->place.user = user;
    connexion->password = *password;
    return true;
}

// Above the login question: who was refused, and for a user, the daemon's own words.
static QString refusalText(const Connexion& refused, const QString& refusalWords)
{
    const Place& place = refused.place;
    if (place.user.isEmpty())
        return MainWindow::tr("The server refused the anonymous login for the module %1.").arg(place.module) + '\n';
    const QString text = MainWindow::tr("The server refused the user %1 for the module %2.").arg(place.user, place.module);
    return text + '\n' + (refusalWords.isEmpty() ? QString() : refusalWords + '\n');
}

bool MainWindow::getUserPassword(Connexion* connexion, bool afterRefusal, const QString& refusalWords)
{
    TRACE("getUserPassword() => get password and user login");
    const QString server = connexion->place.server;
    const QString service = connexion->place.module;
    const QString refusedUser = afterRefusal ? connexion->place.user : QString();
    // A queued entry's login is chosen before anything was refused.
    const QString refusal = afterRefusal ? refusalText(*connexion, refusalWords) : QString();
    if (!refusedUser.isEmpty())
        credentials.refuse(refusedUser, server, service, connexion->password);
    const QString asked = connexion->place.moduleKey();
    connexion->place.user = QString();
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
    if (!ok)
        return false;
    connexion->place.user = name;
    connexion->password = password;
    return loginStillFor(connexion, asked);
}
