// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef MAINWINDOW_H
#define MAINWINDOW_H

#include <QCoreApplication>
#include <QDialog>
#include <QHash>
#include <QMainWindow>
#include <QMessageBox>
#include <QPersistentModelIndex>
#include <QProcess>
#include <QSettings>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVector>

#include <optional>

#include "ui_about.h"
#include "ui_configuration.h"

#include "complaint.h"
#include "connexion.h"
#include "credentials.h"
#include "queueentry.h"
#include "queuemodel.h"
#include "savefolderchooser.h"
#include "transfer.h"
#include "transferend.h"

class QAbstractItemView;
class QKeyEvent;
class QListWidgetItem;
class QueuePanel;
class RemoteTree;
class QTreeWidgetItem;
class Tray;
class Uploads;

namespace Ui {
class MainWindow;
}

// The queue row the transfer object runs, and the login it runs with.
struct CurrentRun {
    QueueEntry entry;
    QString savePath;
    QString password;
    // Its row in the queue; invalid once the row has left it.
    QPersistentModelIndex row;
    // The transfer's run number from its start until its end is handled, 0 otherwise: an
    // answer about one run applies to no other.
    quint64 number = 0;

    bool underWay() const { return number != 0; }
    // Back to no run at all.
    void clear();
};

struct About {
    QString version;
    // Read when the window is built, in the language of its catalogue.
    QString author = QCoreApplication::translate("MainWindow", "The Brevoli team");
    QString email = QStringLiteral("brevoli-team@users.noreply.invalid");
    QString git = QCoreApplication::translate("MainWindow", "the Brevoli project's issue tracker");
};

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    uint validateServer(QString server);
    bool testServerPresence(QString service);
    bool listServices();
    void populateList(QString server, uint port);
    bool getUserPassword(Connexion* connexion, bool afterRefusal = true, const QString& refusalWords = QString());
    void startDownloading();
    void download();
    // Starts the next waiting entry when no transfer runs or is about to: every change that
    // may let one start asks here.
    void startNextIfIdle();
    void addToQueue(const QueueEntry& entry);
    QVector<QueueEntry> queuedEntries() const;
    void saveDownloadList();
    void loadDownloadList();
    void deleteDownloadList();
    void loadSettings();
    void saveSettings();
    void init();
    // True when the child failed; a box then says why. `said`: what rsync and the daemon
    // said, shown after the exit code's text.
    bool testRsyncReturn(QProcess* myProcess, const RsyncComplaint& said = RsyncComplaint());

    Ui::MainWindow* ui;
    Connexion connexion;
    CurrentRun run;
    // Runs every rsync transfer of the queue.
    Transfer* transfer = new Transfer(this);
    QSettings settings;
    // The save folders of the modules, and the browsed one's, which listings compare their rows with.
    SaveFolderChooser* const saveFolders = new SaveFolderChooser(this, settings, connexion);
    About about;
    QDialog Configuration;
    Ui::Configuration config;
    QDialog aboutDialog;
    Ui::windowAbout AboutW;
    Tray* tray = nullptr;
    Uploads* uploads = nullptr;
    // The browsed module's tree, its listings and what they listed.
    RemoteTree* remoteTree = nullptr;
    QString icon = QStringLiteral("/usr/share/icons/Brevoli.png");
    bool treeviewClicked = false;
    bool initialization = true;
    bool exiting = false;
    QStringList UnitText;
    QList<QChar> bwUnitChar;
    QVector<QString> downloadProcessErrorString;

    // How long a stop request waits for rsync, and the pause between two transfers.
    int stopWaitMs = 30000;
    // How long a killed transfer may take to end.
    static constexpr int stopKillGraceMs = 5000;
    int nextTransferPauseMs = 2000;
    // How long the typing in the server box or the port field rests before the server is listed.
    static constexpr int serverTypingRestMs = 700;
    QTimer serverTyping;
    // The user typed a port since the server was last chosen: the server's stored port
    // does not replace it.
    bool portTyped = false;
    // The daemon whose modules the list shows (a key of server and port), "" when none is.
    QString listedDaemon;
    void typingRested();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void on_listWidget_clicked();
    void on_treeWidget_itemClicked(QTreeWidgetItem* item, bool downloadDir = false);
    void on_listDownload_clicked(const QModelIndex& index);
    void on_actionAbout_triggered();
    void on_actionAbout_Qt_triggered();
    bool on_DefaultSaveFolder_triggered();
    void on_connectButton_clicked();
    void on_action_Settings_triggered();
    void on_actionDownload_triggered();
    void on_comboBox_currentIndexChanged(int index);
    void on_buttonBox_accepted();
    void quitApp();
    void on_actionExit_triggered();
    void on_actionHiddenService_triggered();
    void on_actionUploadFiles_triggered();
    void on_actionUploadFolder_triggered();
    void on_khistorycombobox_currentTextChanged(const QString& server);

private:
    QString aboutText() const;
    QString quitQuestion(bool autosave) const;
    void connectSignals();
    void restoreLastServer();
    void setupKeyboard();
    void activateCurrentRow(QAbstractItemView* view);
    bool acceptLocalCopy(const QString& localTarget, quint64 remoteSize);
    void queueWithLogin(const QueueEntry& entry, const QString& password);
    QVector<QueueEntry> storedQueue();
    static QString removalQuestion(const QueueEntry& entry, bool running);
    bool isTransferRow(int row) const;
    bool prepareNext(const QPersistentModelIndex& row);
    void startTransferOf(const QPersistentModelIndex& row);
    void transferEnded(TransferFacts facts);
    void endTransfer(bool runAgain, const QString& failure = QString());
    void markFailed(const QPersistentModelIndex& row, QueueEntry entry, const QString& failure);
    void askAboutFailedEntry(const QPersistentModelIndex& row);
    // The waiting entries of that entry's module, once its save folder stayed unusable.
    void failSaveFolderEntries(const QueueEntry& ofModule);
    bool askRetry(const TransferEnd& end, const RsyncComplaint& said);
    void notifyEnd(const TransferEnd& end);
    void chooseLogin(const QueueEntry& entry, QString* user, QString* password,
                     const std::optional<QString>& refusalWords);
    void rememberReplacedLogin();
    void loginFor(QueueEntry* entry, QString* password);
    void autosaveQueue();
    bool headStarted() const;
    void runAgainWithoutRefusedOption(const RsyncComplaint& said);
    uint storedIpVersion(const QString& server);
    void rememberServer(const QString& server);
    uint serverPort(const QString& server);
    QIcon programIcon() const;
    bool useStoredLogin(Connexion* connexion, const QString& user, const QString& server, const QString& service);
    // The queue's entries, shown by listDownload. Nothing starts while it is paused.
    QueueModel* const queue = new QueueModel(this);
    // The queue's actions, menu and keys, the line of what is left, and the progress bar.
    QueuePanel* queuePanel = nullptr;
    // The first window's size and columns (firstwindow.cpp).
    void fitFirstWindow(bool geometryRestored, bool columnsRestored);
    void keepLayoutStill();
    bool invalidServerReported = false;
    // Preserving options that a daemon's module refuses, by server, port and module: its
    // transfers run without them.
    QHash<QString, QStringList> refusedOptions;
    // The pause before the head of the queue starts, run from the event loop.
    QTimer nextTransferPause;
    // An entry is being made ready to start (its login, its save folder are asked for).
    bool startingNext = false;
    Credentials credentials{settings};
};

#endif // MAINWINDOW_H
