// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef UPLOADS_H
#define UPLOADS_H

#include "queueentry.h"

#include <QObject>
#include <QStringList>
#include <QVector>

#include <functional>

class QAction;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
struct Connexion;

// Local files and folders sent into the module the tree shows, through the same queue as
// downloads: dropped on the tree or chosen by the upload actions, aimed at a folder of the
// tree, asked about, queued, and that folder listed again once they arrived.
class Uploads : public QObject
{
    Q_OBJECT

public:
    // What the window does for the uploads.
    struct Hooks {
        // Queues the entries not queued yet, with the login they go with.
        std::function<void(const QVector<QueueEntry>& entries, const QString& password)> enqueue;
        // The module the tree shows, with its login; null for none.
        std::function<const Connexion*()> shown;
        // The browsed module's root was listed, even with no rows; false when its listing failed.
        std::function<bool()> rootListed;
        // Lists a shown folder of the browsed module again (its root for no row).
        std::function<void(QTreeWidgetItem* row, const QString& folder)> listAgain;
    };

    Uploads(QTreeWidget* tree, Hooks hooks);

    // The upload actions: in the tree's context menu, and named for assistive tools on the tool bar.
    void offer(const QList<QAction*>& actions, QToolBar* toolBar);
    // Files, or a folder, chosen with a dialog, for the folder of the tree's current row.
    void uploadFiles();
    void uploadFolder();
    // Queues local files and folders to be sent into a folder of the browsed module ("" for
    // its root), once the user has seen where they go.
    void uploadInto(QStringList sources, const QString& folder);
    // After an upload into the browsed module, the folder it went into is listed anew, if shown.
    void refreshTarget(const QueueEntry& entry);

private:
    QString folderOf(QTreeWidgetItem* row) const;
    const Connexion* moduleChosen();
    QTreeWidgetItem* folderRow(const QString& folder) const;
    QStringList listedNames(const QString& folder) const;
    bool settleListedNames(QStringList* sources, const QString& folder);

    QTreeWidget* tree;
    Hooks hooks;
};

#endif // UPLOADS_H
