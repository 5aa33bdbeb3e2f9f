// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "uploads.h"

#include "connexion.h"
#include "listingitem.h"
#include "listingline.h"
#include "messages.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

namespace {
// Where an upload goes, picked on the tree with the mouse. Local files dropped on its rows:
// each drop names the row it fell on (none for the empty area). A click on the empty area
// leaves no row current, so that the upload actions aim at the module's root again.
class UploadTargetPicker : public QObject
{
public:
    UploadTargetPicker(QTreeWidget* tree, std::function<void(const QStringList&, QTreeWidgetItem*)> dropped)
        : QObject(tree)
        , tree(tree)
        , dropped(std::move(dropped))
    {
        tree->setAcceptDrops(true);
        tree->viewport()->setAcceptDrops(true);
        tree->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonPress && !tree->itemAt(static_cast<QMouseEvent*>(event)->pos())) {
            tree->clearSelection();
            tree->setCurrentItem(nullptr);
        }
        if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
            return QObject::eventFilter(watched, event);
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList files = localFiles(drop->mimeData());
        if (files.isEmpty())
            return QObject::eventFilter(watched, event);
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        if (type == QEvent::Drop)
            dropped(files, tree->itemAt(drop->pos()));
        return true;
    }

private:
    static QStringList localFiles(const QMimeData* data)
    {
        QStringList files;
        for (const QUrl& url : data->urls())
            if (url.isLocalFile())
                files << url.toLocalFile();
        return files;
    }

    QTreeWidget* tree;
    std::function<void(const QStringList&, QTreeWidgetItem*)> dropped;
};
} // namespace

Uploads::Uploads(QTreeWidget* tree, Hooks hooks)
    : QObject(tree->window())
    , tree(tree)
    , hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("uploads"));
    new UploadTargetPicker(tree, [this](const QStringList& files, QTreeWidgetItem* row) {
        // The questions of the upload wait for their answers after the drop has ended.
        QTimer::singleShot(0, this, [this, files, folder = folderOf(row)] { uploadInto(files, folder); });
    });
}

void Uploads::offer(const QList<QAction*>& actions, QToolBar* toolBar)
{
    for (QAction* action : actions) {
        tree->addAction(action);
        if (QWidget* button = toolBar->widgetForAction(action)) {
            button->setAccessibleName(action->iconText());
            button->setAccessibleDescription(action->statusTip());
        }
    }
}

// The module's folder an upload goes into: a folder row, the folder of a file row, or the
// module's root ("") for none.
QString Uploads::folderOf(QTreeWidgetItem* row) const
{
    if (row && !isFolderRow(row))
        row = row->parent();
    return row ? rowPath(row) : QString();
}

// The module the tree shows, where uploads go; null, said in a box, for none.
const Connexion* Uploads::moduleChosen()
{
    if (const Connexion* shown = hooks.shown())
        return shown;
    warning(tr("Choose a module before uploading into it"));
    return nullptr;
}

void Uploads::uploadFiles()
{
    if (!moduleChosen())
        return;
    const QString target = folderOf(tree->currentItem());
    uploadInto(QFileDialog::getOpenFileNames(tree->window(), tr("Choose files to upload"), QDir::homePath()), target);
}

void Uploads::uploadFolder()
{
    if (!moduleChosen())
        return;
    const QString target = folderOf(tree->currentItem());
    const QString folder = QFileDialog::getExistingDirectory(tree->window(), tr("Choose a folder to upload"),
                                                             QDir::homePath(),
                                                             QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (!folder.isEmpty())
        uploadInto({folder}, target);
}

// The tree's row of a folder of the module, if it is shown.
QTreeWidgetItem* Uploads::folderRow(const QString& folder) const
{
    for (QTreeWidgetItem* row : tree->findItems(lastPathComponent(folder), Qt::MatchExactly | Qt::MatchRecursive))
        if (rowPath(row) == folder)
            return row;
    return nullptr;
}

// The names the tree lists in a folder of the module ("" for its root).
QStringList Uploads::listedNames(const QString& folder) const
{
    QStringList names;
    if (folder.isEmpty()) {
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            names << tree->topLevelItem(i)->text(0);
        return names;
    }
    if (const QTreeWidgetItem* row = folderRow(folder))
        for (int i = 0; i < row->childCount(); ++i)
            names << row->child(i)->text(0);
    return names;
}

// Sources whose names the target folder already lists: the user replaces them or leaves
// them out. False when the upload is given up.
bool Uploads::settleListedNames(QStringList* sources, const QString& folder)
{
    const QStringList listed = listedNames(folder);
    QStringList clashing;
    for (const QString& source : *sources)
        if (listed.contains(QFileInfo(source).fileName()))
            clashing << QFileInfo(source).fileName();
    if (clashing.isEmpty())
        return true;
    QMessageBox box(QMessageBox::Question, QCoreApplication::applicationName(),
                    //: %1 is the list of names, one per line
                    tr("The folder already holds:\n%1\nReplace them, or leave them out of the upload?")
                        .arg(clashing.join('\n')),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, tree->window());
    box.button(QMessageBox::Yes)->setText(tr("Replace"));
    box.button(QMessageBox::No)->setText(tr("Leave out"));
    const int answer = box.exec();
    if (answer == QMessageBox::No) {
        sources->erase(std::remove_if(sources->begin(), sources->end(),
                                      [&](const QString& source) { return clashing.contains(QFileInfo(source).fileName()); }),
                       sources->end());
    }
    return answer != QMessageBox::Cancel && !sources->isEmpty();
}

void Uploads::uploadInto(QStringList sources, const QString& folder)
{
    const Connexion* shown = sources.isEmpty() ? nullptr : moduleChosen();
    if (!shown)
        return;
    // Sent with the login of the module shown, into the folder shown now.
    const Place target = shown->place.at(folder);
    const QString password = shown->password;
    if (!settleListedNames(&sources, folder))
        return;
    const QString targetText = uploadTargetText(uploadEntry(target, sources.first()));
    const QString question = sources.size() == 1 ? tr("Upload 1 item to %1?").arg(targetText)
                                                 : tr("Upload %1 items to %2?").arg(sources.size()).arg(targetText);
    const auto answer = QMessageBox::question(tree->window(), QCoreApplication::applicationName(), question,
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    // Another module chosen while the questions waited, of this daemon or another one of
    // its host, takes none of these.
    shown = hooks.shown();
    if (answer != QMessageBox::Yes || !shown || shown->place.moduleKey() != target.moduleKey())
        return;
    QVector<QueueEntry> entries;
    for (const QString& source : sources)
        entries << uploadEntry(target, QFileInfo(source).absoluteFilePath());
    hooks.enqueue(entries, password);
}

void Uploads::refreshTarget(const QueueEntry& entry)
{
    const Connexion* shown = hooks.shown();
    if (entry.direction != TransferDirection::Upload || !shown || daemonModule(entry) != shown->place.moduleKey())
        return;
    // A root whose listing failed (a write-only drop box, a refused login) is not listed
    // again after each upload; an empty one that was listed is.
    if (entry.path.isEmpty()) {
        if (hooks.rootListed())
            hooks.listAgain(nullptr, QString());
        return;
    }
    QTreeWidgetItem* row = folderRow(entry.path);
    if (!row || !row->isExpanded())
        return;
    qDeleteAll(row->takeChildren());
    row->setExpanded(false);
    hooks.listAgain(row, entry.path);
}
