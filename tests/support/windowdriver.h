// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef WINDOWDRIVER_H
#define WINDOWDRIVER_H

// Drives a MainWindow as a user does (module rows, tree rows, the queue) and reads back
// what the user and the disk see. Header-only: used by the window tests.
#include "mainwindow.h"
#include "modulelist.h"
#include "queuepanel.h"
#include "queueentry.h"
#include "remotetree.h"
#include "savefolderchooser.h"
#include "queuemodel.h"
#include "queuerunner.h"
#include "testsupport.h"
#include "ui_mainwindow.h"

#include <KHistoryComboBox>
#include <KLineEdit>
#include <KTreeWidgetSearchLine>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDialog>
#include <QDialogButtonBox>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QToolBar>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QLocale>
#include <QDateTime>
#include <QFileInfo>
#include <QListWidget>
#include <QMimeData>
#include <QSettings>
#include <QTreeWidget>
#include <QUrl>

#include <functional>

namespace windowdriver {

// The window's form as a person meets it: its widgets and actions, found by their names.
struct Form {
    explicit Form(const QObject& w)
        : centralwidget(part<QWidget>(w, "centralwidget"))
        , khistorycombobox(part<KHistoryComboBox>(w, "khistorycombobox"))
        , portEdit(part<KLineEdit>(w, "portEdit"))
        , connectButton(part<QPushButton>(w, "connectButton"))
        , splitter(part<QSplitter>(w, "splitter"))
        , splitter_2(part<QSplitter>(w, "splitter_2"))
        , listWidget(part<QListWidget>(w, "listWidget"))
        , treeWidget(part<QTreeWidget>(w, "treeWidget"))
        , filterHint(part<QLabel>(w, "filterHint"))
        , ktreewidgetsearchline(part<KTreeWidgetSearchLine>(w, "ktreewidgetsearchline"))
        , listDownload(part<QListView>(w, "listDownload"))
        , progressBar(part<QProgressBar>(w, "progressBar"))
        , toolBar(part<QToolBar>(w, "toolBar"))
        , DefaultSaveFolder(part<QAction>(w, "DefaultSaveFolder"))
        , actionAbout(part<QAction>(w, "actionAbout"))
        , actionAbout_Qt(part<QAction>(w, "actionAbout_Qt"))
        , action_Settings(part<QAction>(w, "action_Settings"))
        , actionDownload(part<QAction>(w, "actionDownload"))
        , actionExit(part<QAction>(w, "actionExit"))
        , actionUploadFiles(part<QAction>(w, "actionUploadFiles"))
        , actionUploadFolder(part<QAction>(w, "actionUploadFolder"))
        , actionHiddenService(part<QAction>(w, "actionHiddenService"))
    {
    }

    template <class T>
    static T* part(const QObject& w, const char* name)
    {
        T* found = w.findChild<T*>(QLatin1String(name));
        Q_ASSERT_X(found, "Form", name);
        return found;
    }

    QWidget* centralwidget;
    KHistoryComboBox* khistorycombobox;
    KLineEdit* portEdit;
    QPushButton* connectButton;
    QSplitter* splitter;
    QSplitter* splitter_2;
    QListWidget* listWidget;
    QTreeWidget* treeWidget;
    QLabel* filterHint;
    KTreeWidgetSearchLine* ktreewidgetsearchline;
    QListView* listDownload;
    QProgressBar* progressBar;
    QToolBar* toolBar;
    QAction* DefaultSaveFolder;
    QAction* actionAbout;
    QAction* actionAbout_Qt;
    QAction* action_Settings;
    QAction* actionDownload;
    QAction* actionExit;
    QAction* actionUploadFiles;
    QAction* actionUploadFolder;
    QAction* actionHiddenService;
};

// Found once for each window, and forgotten when it goes.
inline const Form& formOf(const QObject& w)
{
    static QHash<const QObject*, Form> forms;
    auto found = forms.find(&w);
    if (found == forms.end()) {
        found = forms.insert(&w, Form(w));
        QObject::connect(&w, &QObject::destroyed, [key = &w] { forms.remove(key); });
    }
    return *found;
}

// The window's Settings dialog and its fields.
struct SettingsForm {
    explicit SettingsForm(const QObject& w)
        : dialog(Form::part<QDialog>(w, "Configuration"))
        , spinBox(Form::part<QSpinBox>(*dialog, "spinBox"))
        , UnitCombobox(Form::part<QComboBox>(*dialog, "UnitCombobox"))
        , comboBox(Form::part<QComboBox>(*dialog, "comboBox"))
        , autosaveCheckbox(Form::part<QCheckBox>(*dialog, "autosaveCheckbox"))
        , buttonBox(Form::part<QDialogButtonBox>(*dialog, "buttonBox"))
    {
    }

    QDialog* dialog;
    QSpinBox* spinBox;
    QComboBox* UnitCombobox;
    QComboBox* comboBox;
    QCheckBox* autosaveCheckbox;
    QDialogButtonBox* buttonBox;
};

inline SettingsForm settingsOf(const QObject& w)
{
    return SettingsForm(w);
}

// The About window: a window of its own, not a child of the main window.
inline QDialog* aboutBox()
{
    QDialog* found = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("windowAbout"))
            found = qobject_cast<QDialog*>(widget);
    return found;
}

// Sets the bandwidth limit as a person does, in the Settings dialog.
inline void setBandwidth(const QObject& w, int limit, int unit)
{
    formOf(w).action_Settings->trigger();
    const SettingsForm settings(w);
    settings.UnitCombobox->setCurrentIndex(unit);
    settings.spinBox->setValue(limit);
    settings.buttonBox->button(QDialogButtonBox::Ok)->click();
}

// The object that runs the window's transfers.
inline Transfer* transferOf(const QObject& w)
{
    return w.findChild<Transfer*>(QStringLiteral("transfer"));
}

// The browsed module's save folder, which listings compare their rows with.
inline QString browsedSaveFolder(const QObject& w)
{
    return w.findChild<SaveFolderChooser*>(QStringLiteral("saveFolders"))->browsedFolder();
}

// The window's queue panel: the queue's actions, the line of what is left, the progress bar.
inline QueuePanel* queuePanelOf(const QObject& w)
{
    return w.findChild<QueuePanel*>(QStringLiteral("queuePanel"));
}

// The tree of the browsed module: its listings and what they listed.
inline RemoteTree* remoteTreeOf(const QObject& w)
{
    return w.findChild<RemoteTree*>(QStringLiteral("remoteTree"));
}

// The module the window browses, with its login and the bandwidth limit.
inline const Connexion& browsedOf(const QObject& w)
{
    return remoteTreeOf(w)->browsed();
}

// The window browses a module without its module list first, as a later run that goes
// straight back to it; remoteTreeOf(w)->listModule() lists it.
inline void setBrowsedModule(const QObject& w, const QString& server, uint port, const QString& module)
{
    Place place;
    place.server = server;
    place.port = port;
    place.ipversion = 4;
    place.module = module;
    remoteTreeOf(w)->setModule(place);
}

// The browsed place changed, as a later run would find it, without a login yet.
inline void changeBrowsed(const QObject& w, const std::function<void(Place&)>& change)
{
    Place place = browsedOf(w).place;
    change(place);
    remoteTreeOf(w)->setModule(place);
}

// The line under the queue that says what is left in it.
inline QString queueLeftLine(const QObject& w)
{
    return queuePanelOf(w)->leftLine()->text();
}

// The object that runs the window's queue.
inline QueueRunner* runnerOf(const QObject& w)
{
    return w.findChild<QueueRunner*>();
}

inline QVector<QueueEntry> queuedEntriesOf(const QObject& w)
{
    return runnerOf(w)->queue()->entries();
}

inline bool transferIdle(const QObject& w)
{
    return transferOf(w)->state() == Transfer::State::Idle;
}

// The running rsync and the processes it started (its receiver among them).
inline QList<qint64> rsyncProcesses(const QObject& w)
{
    const qint64 rsync = transferOf(w)->processId();
    return QList<qint64>{rsync} + testsupport::childProcesses(rsync);
}

// A window that lets a still running transfer go at once when it dies, so that a failing
// test does not wait for the process to end.
class Window : public MainWindow
{
public:
    Window() { runnerOf(*this)->setPauseBetweenTransfersMs(50); }
    ~Window() override { transferOf(*this)->setStopWaitMs(0); }
};

inline const QString& localhost()
{
    static const QString host = QStringLiteral("127.0.0.1");
    return host;
}

// The settings of a run that last used the daemon, with a save folder for each module.
inline QVariantMap daemonSettings(quint16 port, const QString& saveFolder, const QStringList& modules)
{
    QVariantMap values{{QStringLiteral("connexion/lastServer"), localhost()},
                       {QStringLiteral("connexion/lastPort"), QString::number(port)},
                       {QStringLiteral("connexion/server/") + localhost(), port},
                       {QStringLiteral("connexion/server/ipversion"), 4}};
    for (const QString& module : modules)
        values.insert(QStringLiteral("Folder/") + localhost() + '/' + module, saveFolder);
    return values;
}

// A queue row as the user reads it: the daemon's port is shown unless it is rsync's own.
inline QString queueEntry(const QString& path, const QString& module = QStringLiteral("pub"), uint port = 873)
{
    const QString daemon = port == 873 ? localhost() : localhost() + ':' + QString::number(port);
    return path + QStringLiteral(" => ") + daemon + '/' + module;
}

// The rows of these texts' entries when their server was listed on the given port.
inline QStringList onPort(const QStringList& texts, uint port)
{
    QStringList rows;
    for (const QString& text : texts) {
        QueueEntry entry;
        parseQueueEntry(text, &entry);
        rows << queueEntry(entry.path, entry.service, port);
    }
    return rows;
}

// Writes a queue into the settings store as a run leaves it, in place of any other.
inline void storeQueue(const QStringList& entries, const QVariant& rows)
{
    QSettings settings;
    settings.remove(QStringLiteral("Downloads"));
    settings.setValue(QStringLiteral("Downloads/rows"), rows);
    for (int i = 0; i < entries.size(); ++i)
        settings.setValue(QStringLiteral("Downloads/") + QString::number(i), entries[i]);
    settings.sync();
}

// The queue as the settings store holds it, each entry as its row shows it: the values of
// this version, else the texts of an earlier one, kept as they were.
inline QStringList storedQueue()
{
    QSettings settings;
    QStringList entries;
    if (!settings.childGroups().contains(QStringLiteral("Queue"))) {
        settings.beginGroup(QStringLiteral("Downloads"));
        for (int i = 0; i < settings.value(QStringLiteral("rows")).toInt(); ++i)
            entries << settings.value(QString::number(i)).toString();
        return entries;
    }
    const int size = settings.beginReadArray(QStringLiteral("Queue"));
    for (int i = 0; i < size; ++i) {
        settings.setArrayIndex(i);
        QueueEntry entry;
        entry.path = settings.value(QStringLiteral("path")).toString();
        entry.server = settings.value(QStringLiteral("server")).toString();
        entry.port = settings.value(QStringLiteral("port")).toUInt();
        entry.service = settings.value(QStringLiteral("module")).toString();
        entries << queueEntryText(entry);
    }
    settings.endArray();
    return entries;
}

// Queue rows for the entries of these texts, on the given port, as if queued earlier.
inline void addQueueRows(MainWindow& w, const QStringList& texts, uint port = 873)
{
    for (const QString& text : texts) {
        QueueEntry entry;
        parseQueueEntry(text, &entry);
        entry.port = port;
        runnerOf(w)->queue()->append(entry);
    }
}

inline QStringList queueTexts(const MainWindow& w)
{
    QStringList texts;
    for (int i = 0; i < formOf(w).listDownload->model()->rowCount(); ++i)
        texts << formOf(w).listDownload->model()->index(i, 0).data().toString();
    return texts;
}

inline QStringList moduleNames(const MainWindow& w)
{
    QStringList names;
    for (int i = 0; i < formOf(w).listWidget->count(); ++i)
        names << moduleNameFromRow(formOf(w).listWidget->item(i)->text());
    return names;
}

// Clicks a module of the module list; false when it is not listed.
inline bool chooseModule(MainWindow& w, const QString& module)
{
    const int row = moduleNames(w).indexOf(module);
    if (row < 0)
        return false;
    formOf(w).listWidget->setCurrentRow(row);
    return testsupport::call(&w, "on_listWidget_clicked");
}

inline QList<QTreeWidgetItem*> treeRows(const MainWindow& w, QTreeWidgetItem* parent = nullptr)
{
    QList<QTreeWidgetItem*> rows;
    const int count = parent ? parent->childCount() : formOf(w).treeWidget->topLevelItemCount();
    for (int i = 0; i < count; ++i)
        rows << (parent ? parent->child(i) : formOf(w).treeWidget->topLevelItem(i));
    return rows;
}

// The names of the rows, sorted.
inline QStringList rowNames(const MainWindow& w, QTreeWidgetItem* parent = nullptr)
{
    QStringList names;
    for (QTreeWidgetItem* row : treeRows(w, parent))
        names << row->text(0);
    names.sort();
    return names;
}

// The first row of that name, among the top-level rows or a folder's.
inline QTreeWidgetItem* rowNamed(const MainWindow& w, const QString& name, QTreeWidgetItem* parent = nullptr)
{
    for (QTreeWidgetItem* row : treeRows(w, parent))
        if (row->text(0) == name)
            return row;
    return nullptr;
}

inline bool clickRow(MainWindow& w, QTreeWidgetItem* item, bool downloadDir = false)
{
    return item
        && testsupport::call(&w, "on_treeWidget_itemClicked", Q_ARG(QTreeWidgetItem*, item), Q_ARG(bool, downloadDir));
}

// The row of a path of the browsed module, opening the folders on the way as clicks do.
inline QTreeWidgetItem* treeRow(MainWindow& w, const QString& path)
{
    QTreeWidgetItem* row = nullptr;
    for (const QString& name : path.split('/')) {
        if (row && !clickRow(w, row))
            return nullptr;
        row = rowNamed(w, name, row);
        if (!row)
            return nullptr;
    }
    return row;
}

inline bool clickQueueRow(MainWindow& w, int row)
{
    const QModelIndex index = formOf(w).listDownload->model()->index(row, 0);
    return index.isValid() && testsupport::call(&w, "on_listDownload_clicked", Q_ARG(QModelIndex, index));
}

// The server box lists once the typing rests: true once that listing has run.
inline bool waitTypingRested(const MainWindow& w)
{
    return testsupport::waitUntil([&] { return !w.typingPending(); });
}

// A daemon serving "pub": "top.txt" at the top, "docs/inner.txt" in a folder, for the
// filter, which sees a folder's names once it is opened.
inline bool startWithClosedFolder(testsupport::RsyncDaemon& daemon)
{
    daemon.addModule(QStringLiteral("pub"));
    daemon.writeFile(QStringLiteral("pub"), QStringLiteral("top.txt"), "top\n");
    daemon.writeFile(QStringLiteral("pub"), QStringLiteral("docs/inner.txt"), "inner content\n");
    return daemon.start();
}

inline bool waitIdle(const MainWindow& w, int timeoutMs = 60000)
{
    return testsupport::waitUntil([&] { return formOf(w).listDownload->model()->rowCount() == 0 && transferIdle(w); },
                                  timeoutMs);
}

// Nothing runs and nothing waits to start: entries left in the queue failed and wait for the user.
inline bool waitSettled(const MainWindow& w, int timeoutMs = 60000)
{
    return testsupport::waitUntil([&] { return transferIdle(w) && nextQueueEntry(queuedEntriesOf(w)) < 0; },
                                  timeoutMs);
}

// A queue row as it shows an entry whose last attempt failed.
inline QString failedEntry(const QString& row)
{
    return QStringLiteral("Failed: ") + row;
}

// A message box as DialogAnswerer describes it, titled with the name nameApplication() gives.
inline QString messageBox(const QString& text)
{
    return QStringLiteral("Brevoli\n") + text + '\n';
}

// The question about an older copy of a remote file, the local file that copy.
inline QString olderCopyQuestion(const QString& local, qint64 remoteSize)
{
    const QFileInfo file(local);
    const QLocale locale;
    return messageBox(QStringLiteral("An older copy of %1 is in the save folder (%2 bytes, %3). Do you want to fetch "
                                     "the newer one (%4 bytes)? It replaces the older copy once it is whole.")
                          .arg(file.fileName(), locale.toString(file.size()),
                               locale.toString(file.lastModified(), QLocale::ShortFormat), locale.toString(remoteSize)));
}

inline QString retryQuestion(const QString& reason)
{
    return messageBox(reason + QStringLiteral("\nDo you want to retry?"));
}

inline QString rsyncErrorBox(const QString& text)
{
    return messageBox(QStringLiteral("Rsync error:\n") + text);
}

// How many times the daemon was asked for a path, read from its log.
inline int requestsInLog(const testsupport::RsyncDaemon& daemon, const QString& pathInModule)
{
    return daemon.logText().count(QStringLiteral("rsync on ") + pathInModule + QStringLiteral(" from "));
}

// The transfer sources given to rsync, in order, read from the traced command lines.
inline QStringList transferSources(const testsupport::TraceCapture& trace)
{
    QStringList sources;
    for (const QString& line : trace.lines())
        if (line.contains(QLatin1String(" -aXP "))) {
            // The first argument after the options.
            const QStringList after = line.section(QStringLiteral(" -aXP "), 1).split(' ');
            sources << *std::find_if(after.begin(), after.end(), [](const QString& a) { return !a.startsWith("--"); });
        }
    return sources;
}

// A digest read in pieces, for files too large to compare in memory.
inline QByteArray fileDigest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex();
}

// Every entry under a folder, hidden ones included, as relative paths.
inline QStringList treeOf(const QString& folder)
{
    QStringList paths;
    const QDir root(folder);
    const auto filters = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    QList<QString> pending{folder};
    while (!pending.isEmpty()) {
        const QString current = pending.takeFirst();
        for (const QFileInfo& entry : QDir(current).entryInfoList(filters)) {
            paths << root.relativeFilePath(entry.filePath());
            if (entry.isDir() && !entry.isSymLink())
                pending << entry.filePath();
        }
    }
    paths.sort();
    return paths;
}

// Bytes written so far into a folder, rsync's hidden temporary files included.
inline qint64 bytesIn(const QString& folder)
{
    qint64 total = 0;
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
        total += entry.size();
    return total;
}

// A drop of local files on a point of the tree's viewport, sent through the toolkit, as a
// file manager's drag ends there; true once the tree took it.
inline bool dropFiles(MainWindow& w, const QStringList& files, const QPoint& place)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& file : files)
        urls << QUrl::fromLocalFile(file);
    data.setUrls(urls);
    QWidget* viewport = formOf(w).treeWidget->viewport();
    QDragEnterEvent enter(place, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(place, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
    QDropEvent drop(place, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &drop);
    return drop.isAccepted();
}

// The middle of a tree row, in the viewport's coordinates.
inline QPoint rowPlace(MainWindow& w, QTreeWidgetItem* row)
{
    return formOf(w).treeWidget->visualItemRect(row).center();
}

} // namespace windowdriver

#endif // WINDOWDRIVER_H
