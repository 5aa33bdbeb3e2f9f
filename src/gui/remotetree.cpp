// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "remotetree.h"

#include "childwait.h"
#include "connexion.h"
#include "credentials.h"
#include "displaytext.h"
#include "filetypes.h"
#include "listingitem.h"
#include "listingline.h"
#include "messages.h"
#include "printedtext.h"
#include "rsynccommand.h"
#include "savefolderchooser.h"
#include "settingskeys.h"
#include "trace.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPersistentModelIndex>
#include <QProcess>
#include <QSet>
#include <QSettings>
#include <QTreeWidget>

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
struct RemoteTree::ListingBatch {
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

RemoteTree::RemoteTree(QTreeWidget* tree, Connexion& browsed, Stores stores, const QStringList& sizeUnits,
                       Hooks hooks)
    : QObject(tree->window())
    , tree(tree)
    , connexion(browsed)
    , stores(stores)
    , sizeUnits(sizeUnits)
    , hooks(std::move(hooks))
    , fileTypeText(fileTypeTexts())
{
    setObjectName(QStringLiteral("remoteTree"));
    connect(tree, &QTreeWidget::itemExpanded, this, &RemoteTree::folderExpanded);
}

// A listing's rsync, logged in as the record's user or as the anonymous one of the settings;
// none, said in a box, for a login rsync would not read as part of the daemon's address.
QProcess* RemoteTree::startListing(const Connexion& connexion, const QString& path)
{
    const bool anonymous = connexion.place.user.isEmpty();
    const QString user = anonymous
        ? stores.settings.value(settingskey::anonymousUser, QStringLiteral("anonymous")).toString()
        : connexion.place.user;
    const QString password = anonymous
        ? stores.settings.value(settingskey::anonymousPassword, QStringLiteral("publicuse")).toString()
        : connexion.password;
    const QString program = QStringLiteral("rsync");
    const QStringList arguments =
        listingArguments(connexion.place.ipversion, connexion.place.port, user + '@' + connexion.place.server, path);
    if (arguments.isEmpty()) {
        warning(QCoreApplication::translate("MainWindow", "The server address is not valid: ") + user + '@'
                + connexion.place.server);
        return nullptr;
    }
    QProcess* process = new QProcess(this);
    setRsyncPassword(process, password);
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->start(program, arguments, QIODevice::ReadWrite);
    TRACE(program + ' ' + arguments.join(' '));
    return process;
}

// A sorted tree takes rows one at a time: sorting is off while they join it and back
// on after, which sorts the tree once, as the deferred sort after an insertion does.
void RemoteTree::addListedRows(QTreeWidgetItem* parent, const QList<QTreeWidgetItem*>& rows)
{
    const bool sorted = tree->isSortingEnabled();
    tree->setSortingEnabled(false);
    if (parent)
        parent->addChildren(rows);
    else
        tree->addTopLevelItems(rows);
    tree->setSortingEnabled(sorted);
}

// A refused login: another is asked for, and the listing runs again, twice at most. A
// question cancelled ends the asking: nothing is listed and nothing more is said.
void RemoteTree::loginRefused(Connexion* connexion, const std::function<bool()>& superseded,
                              const RsyncComplaint& said)
{
    const bool given = hooks.askLogin(connexion, complaintLine(said));
    if (superseded()) {
        rescan = false;
        return;
    }
    if (!given) {
        TRACE("loginRefused() => the login question was cancelled");
        refusedLogins = 0;
        rescan = false;
    } else if (refusedLogins >= 2) {
        refusedLogins = 0;
        rescan = false;
        warning(withComplaint(tr("Authentication failed"), said));
    } else {
        ++refusedLogins;
        rescan = true;
    }
}

// True when the listing's rsync ended well. One failure, one box: a client that does not
// end is not reported again as timed out.
bool RemoteTree::listingEndedWell(QProcess* process, const RsyncComplaint& said)
{
    bool failed = true;
    if (process->state() != QProcess::NotRunning && !waitWhilePainting(process, 10000, Until::Ended))
        warning(tr("The server does not answer."));
    else if (said.writeOnly)
        warning(tr("This module is a drop box: it takes uploads, but nobody may list or fetch what it holds. "
                   "Drop files on the empty tree or use “Upload files…” to send into it."));
    else
        failed = hooks.rsyncFailed(process, said);
    // The bound is on one login's attempts: a listing that worked ends them. Carried on, the
    // anonymous look that precedes every stored login would fail every third listing.
    if (!failed)
        refusedLogins = 0;
    process->close();
    process->deleteLater();
    return !failed;
}

// True when the folder's rows are there: listed now without a failure, or before.
bool RemoteTree::scanDir(Connexion* connexion, QTreeWidgetItem* parent, const QString& path)
{
    if (parent && parent->childCount() > 0) {
        rescan = false;
        return true;
    }
    QProcess* process = startListing(*connexion, path);
    if (!process) {
        rescan = false;
        return false;
    }
    const QString dirName = lastPathComponent(path);
    const QString destination = connexion->place.moduleKey();
    const QPersistentModelIndex parentRow = parent ? rowIndex(tree, parent) : QModelIndex();
    // The folder left the tree, or another server or module was chosen, during a wait.
    const auto superseded = [&] {
        return (parent && !parentRow.isValid()) || connexion->place.moduleKey() != destination;
    };
    bool listed = false;
    bool refused = false;
    RsyncComplaint said;
    bool more = true;
    ListingBatch batch(stores.saveFolders.browsedFolder(), dirName);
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
        stores.credentials.remember(connexion->place.user, connexion->place.server, connexion->place.module,
                                    connexion->password);
    rescan = false;
    return listingEndedWell(process, said);
}

// The Type column of a pipe, socket or device, which the tree shows but never fetches.
static QString specialTypeText(char kind)
{
    switch (kind) {
    case 'p':
        //: Type column of a named pipe (FIFO) on the server
        return RemoteTree::tr("pipe");
    case 's':
        //: Type column of a socket on the server
        return RemoteTree::tr("socket");
    default:
        //: Type column of a device file on the server
        return RemoteTree::tr("device");
    }
}

// One line of a listing as a row; false for lines that are not entries.
bool RemoteTree::addListingLine(std::string_view line, const QString& dirName, QTreeWidgetItem* parent)
{
    ListingEntry entry;
    if (!parseListingLine(line, &entry) || entry.name == QLatin1String("."))
        return false;
    QString type;
    if (entry.isSpecial()) {
        type = specialTypeText(entry.kind);
    } else {
        const QString mime = getFileType(entry.name);
        type = fileTypeText.value(mime, mime);
    }
    QTreeWidgetItem* row = addTreeItem(entry.name, displaySize(entry.sizeField, sizeUnits), byteSize(entry.sizeField),
                                       type, entry.date, entry.isDir(), dirName, parent);
    if (entry.isSpecial())
        markSpecial(row);
    return true;
}

QTreeWidgetItem* RemoteTree::addTreeItem(QString name, QString fileSize, QString fullsize, QString type, QString date,
                             bool isDir, const QString& dirName, QTreeWidgetItem* parent)
{
    bool existsLocally = false;
    if (listingBatch) {
        existsLocally = listingBatch->hasLocalCopy(name, isDir, fullsize);
    } else if (const QString& saveFolder = stores.saveFolders.browsedFolder(); !saveFolder.isEmpty()) {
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
    if (listingBatch) {
        listingBatch->rows.append(item);
        return item;
    }
    // A row given to the tree outside a listing belongs to the module browsed now.
    if (!shownModule)
        shownModule = connexion;
    if (parent)
        parent->addChild(item);
    else
        tree->addTopLevelItem(item);
    return item;
}

// ----------------------------------------------------------- the module's root

void RemoteTree::setModule(const Place& module)
{
    connexion.place = module;
    connexion.password = QString();
}

void RemoteTree::listModule()
{
    connexion.place.user = QString();
    connexion.password = QString();
    stores.saveFolders.loadBrowsed();
    listRoot();
}

void RemoteTree::clear()
{
    tree->clear();
    listedRoot.reset();
    shownModule.reset();
}

void RemoteTree::listRoot()
{
    clear();
    if (connexion.place.server.isEmpty() || connexion.place.module.isEmpty() || connexion.place.port < 1
        || connexion.place.port > 65535)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    connexion.place.ipversion = int(hooks.ipVersion(connexion.place.server));
    if (connexion.place.ipversion != 0) {
        const QString path = connexion.place.module + '/';
        const QString destination = connexion.place.moduleKey();
        bool listed = false;
        rescan = true;
        while (rescan)
            listed = scanDir(&connexion, nullptr, path);
        if (connexion.place.moduleKey() == destination)
            shownModule = connexion;
        if (listed && shownModule)
            listedRoot = connexion.place;
    }
    QApplication::restoreOverrideCursor();
}

bool RemoteTree::rootListed() const
{
    return listedRoot && listedRoot->moduleKey() == connexion.place.moduleKey();
}

// ------------------------------------------------------------ folders

void RemoteTree::listFolder(QTreeWidgetItem* item, const QString& path)
{
    if (item->isExpanded())
        return;
    const QPersistentModelIndex row = rowIndex(tree, item);
    bool listed = false;
    rescan = true;
    do {
        listed = scanDir(&connexion, item, connexion.place.module + '/' + path + '/');
        // The row may have left the tree during the listing's waits.
        if (!row.isValid()) {
            rescan = false;
            return;
        }
    } while (rescan);
    item->setExpanded(listed);
}

// A folder opened by its arrow is listed as a click on it would.
void RemoteTree::folderExpanded(QTreeWidgetItem* item)
{
    if (hooks.clicking() || item->childCount() > 0)
        return;
    {
        const QSignalBlocker blocker(tree);
        item->setExpanded(false);
    }
    hooks.click(item);
}
