// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef REMOTETREE_H
#define REMOTETREE_H

#include "complaint.h"
#include "connexion.h"
#include "place.h"

#include <QHash>
#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>
#include <string_view>

class Credentials;
class QProcess;
class QSettings;
class QTreeWidget;
class QTreeWidgetItem;
class SaveFolderChooser;

// The tree of the browsed module: its root and its folders listed by rsync into rows,
// compared with the save folder, a refused login asked for again, a folder opened by a
// click or by its arrow.
class RemoteTree : public QObject
{
    Q_OBJECT

public:
    // What the window does for the tree.
    struct Hooks {
        // The IP version of a server's address; 0 when it is not known.
        std::function<uint(const QString& server)> ipVersion;
        // Another login for the connexion, once the daemon refused its own in these words;
        // false when none was given.
        std::function<bool(Connexion* refused, const QString& refusalWords)> askLogin;
        // True when the listing's rsync failed; a box then said why.
        std::function<bool(QProcess* rsync, const RsyncComplaint& said)> rsyncFailed;
        // A click on a row is being handled.
        std::function<bool()> clicking;
        // Handles a click on a row.
        std::function<void(QTreeWidgetItem* row)> click;
    };

    // What the listings read and keep: the anonymous login, the logins that listed, and the
    // save folders the rows are compared with.
    struct Stores {
        QSettings& settings;
        Credentials& credentials;
        SaveFolderChooser& saveFolders;
    };

    // `browsed`: the module the tree lists, with its login; `sizeUnits`: the units of the Size column.
    RemoteTree(QTreeWidget* tree, Connexion& browsed, Stores stores, const QStringList& sizeUnits, Hooks hooks);

    // The browsed module with its login, and the bandwidth its transfers take.
    const Connexion& browsed() const { return connexion; }
    // The module to browse, without a login yet; listModule() lists it.
    void setModule(const Place& module);
    // A module newly chosen: its save folder read, its root listed, anonymously first.
    void listModule();
    // The browsed module's root listed again, in place of every row.
    void listRoot();
    // No module shown: no rows, nothing for an action to act on.
    void clear();
    // The module the tree shows, with the login that listed it: what every action on the tree
    // acts on. Null while it shows none; shown even when its listing failed (a drop box).
    const Connexion* shown() const { return shownModule ? &*shownModule : nullptr; }
    // A folder's row listed and opened; an open one stays as it is. A folder whose listing
    // failed stays closed, so that the next click lists it again.
    void listFolder(QTreeWidgetItem* folder, const QString& path);
    // Lists a path of the connexion's module into a folder's row (the root for none); true
    // when its rows are there, listed now without a failure, or before.
    bool scanDir(Connexion* connexion, QTreeWidgetItem* parent, const QString& path);
    // A row as a listing makes it, marked when the save folder holds a copy of it. Given
    // outside a listing, it shows the browsed module, if the tree showed none.
    QTreeWidgetItem* addTreeItem(QString name, QString fileSize, QString fullsize, QString type, QString date, bool isDir,
                     const QString& dirName, QTreeWidgetItem* parent);
    // The browsed module's root was listed, even with no rows; false when its listing failed.
    bool rootListed() const;
    // The listing under way runs again once it ends, with the login asked for meanwhile.
    bool listingAgain() const { return rescan; }

    // Logins refused in a row, shared by all listings and ended by one that worked: after
    // the third, a box ends the asking.
    uint refusedLogins = 0;

private:
    struct ListingBatch;

    QProcess* startListing(const Connexion& connexion, const QString& path);
    void addListedRows(QTreeWidgetItem* parent, const QList<QTreeWidgetItem*>& rows);
    void loginRefused(Connexion* connexion, const std::function<bool()>& superseded, const RsyncComplaint& said);
    bool listingEndedWell(QProcess* process, const RsyncComplaint& said);
    bool addListingLine(std::string_view line, const QString& dirName, QTreeWidgetItem* parent);
    void folderExpanded(QTreeWidgetItem* item);

    QTreeWidget* tree;
    Connexion& connexion;
    Stores stores;
    const QStringList sizeUnits;
    Hooks hooks;
    // Shown in the Type column instead of the file's top-level MIME type.
    const QHash<QString, QString> fileTypeText;
    // The browsed module as its root listing left it; none when that failed.
    std::optional<Place> listedRoot;
    std::optional<Connexion> shownModule;
    bool rescan = false;
    // While a listing is read: its rows, which join the tree together at its end, and the
    // local folders they are compared with, each read once.
    ListingBatch* listingBatch = nullptr;
};

#endif // REMOTETREE_H
