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

#include <memory>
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
class ModuleChoice;
class QueuePanel;
class RemoteTree;
class QTreeWidgetItem;
class QuestionsByBoxes;
class QueueRunner;
class Tray;
class Uploads;

namespace Ui {
class MainWindow;
}

struct About {
    QString version;
    // Read when the window is built, in the language of its catalogue.
    QString author = QCoreApplication::translate("MainWindow", "The Brevoli team");
    QString email = QStringLiteral("brevoli-team@users.noreply.invalid");
    QString git = QCoreApplication::translate("MainWindow", "the Brevoli project's issue tracker");
};

// How long the typing in the server box or the port field rests before the server is listed.
inline constexpr int serverTypingRestMs = 700;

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
    // False when the person cancelled a question, or chose another module meanwhile.
    bool getUserPassword(Connexion* connexion, bool afterRefusal = true, const QString& refusalWords = QString());
    void loadSettings();
    void saveSettings();
    void init();
    // True when the child failed; a box then says why. `said`: what rsync and the daemon
    // said, shown after the exit code's text.
    bool testRsyncReturn(QProcess* myProcess, const RsyncComplaint& said = RsyncComplaint());

    void typingRested();
    // Typing in the server box or the port field waits for its rest.
    bool typingPending() const { return serverTyping.isActive(); }
    // A click on a row of the tree is being handled.
    bool handlingClick() const { return treeviewClicked; }
    // Exit was chosen, and its question is not declined.
    bool quitting() const { return exiting; }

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
    Ui::MainWindow* ui;
    Connexion connexion;
    QSettings settings;
    About about;
    // A window of the main window's, so that each window has its own.
    QDialog Configuration;
    Ui::Configuration config;
    QDialog aboutDialog;
    Ui::windowAbout AboutW;
    QString icon = QStringLiteral("/usr/share/icons/Brevoli.png");
    bool treeviewClicked = false;
    bool initialization = true;
    bool exiting = false;
    QList<QChar> bwUnitChar;
    QVector<QString> downloadProcessErrorString;
    QTimer serverTyping;
    // Runs every rsync transfer of the queue.
    Transfer* transfer = new Transfer(this);
    // The save folders of the modules, and the browsed one's, which listings compare their rows with.
    SaveFolderChooser* const saveFolders = new SaveFolderChooser(this, settings, connexion);
    Tray* tray = nullptr;
    Uploads* uploads = nullptr;
    // The browsed module's tree, its listings and what they listed.
    RemoteTree* remoteTree = nullptr;
    // The module list's highlight and the module the tree lists, kept as one.
    ModuleChoice* moduleChoice = nullptr;
    QStringList UnitText;
    // How long a killed transfer may take to end.
    static constexpr int stopKillGraceMs = 5000;
    // The user typed a port since the server was last chosen: the server's stored port
    // does not replace it.
    bool portTyped = false;
    // The daemon whose modules the list shows (a key of server and port), "" when none is.
    QString listedDaemon;

    QString aboutText() const;
    static QString startQuestion(const QueueContents& stored, bool paused);
    QString quitQuestion(bool autosave) const;
    void connectSignals();
    void restoreLastServer();
    void setupKeyboard();
    void activateCurrentRow(QAbstractItemView* view);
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
    Credentials credentials{settings};
    // The queue's questions, asked with the window's boxes.
    std::unique_ptr<QuestionsByBoxes> questions;
    // Decides what runs next and what a transfer's end means for its row.
    QueueRunner* const runner;

    friend class QuestionsByBoxes;
};

#endif // MAINWINDOW_H
