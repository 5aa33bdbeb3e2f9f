// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// The texts keep the window's translation context: they are the window's boxes.

#include "questionsbyboxes.h"

#include "mainwindow.h"
#include "messages.h"
#include "savefolderchooser.h"
#include "tray.h"

#include <QMessageBox>
#include <QPushButton>

std::optional<Login> QuestionsByBoxes::browsedLogin(const QueueEntry& entry)
{
    if (daemonModule(entry) != window.connexion.place.moduleKey())
        return std::nullopt;
    return Login{window.connexion.place.user, window.connexion.password};
}

// Chosen as a login for browsing the entry's module would be.
bool QuestionsByBoxes::chooseLogin(const QueueEntry& entry, QString* user, QString* password,
                                   const std::optional<QString>& refusalWords)
{
    Connexion login;
    login.place = placeOf(entry);
    login.place.user = *user;
    login.password = *password;
    const bool given = window.getUserPassword(&login, refusalWords.has_value(), refusalWords.value_or(QString()));
    *user = login.place.user;
    *password = login.password;
    return given;
}

bool QuestionsByBoxes::confirmSaveFolder(const QString& server, const QString& service)
{
    return window.saveFolders->confirm(server, service);
}

QString QuestionsByBoxes::chooseSaveFolder(const QString& server, const QString& service)
{
    return window.saveFolders->choose(server, service);
}

uint QuestionsByBoxes::findIpVersion(const QString& server)
{
    return window.validateServer(server);
}

uint QuestionsByBoxes::serverPort(const QString& server)
{
    return window.serverPort(server);
}

bool QuestionsByBoxes::askRetry(const QString& why)
{
    const auto answer = QMessageBox::warning(&window, QCoreApplication::applicationName(),
                                             //: Follows the explanation of why rsync failed
                                             why + MainWindow::tr("\nDo you want to retry?"),
                                             QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    return answer == QMessageBox::Yes;
}

QueueQuestions::FailedEntryChoice QuestionsByBoxes::askAboutFailed(const QueueEntry& entry)
{
    //: %1 is why the download failed
    QString question = MainWindow::tr("This download failed:\n%1\nRetry puts it back in the queue, Remove takes it "
                                      "out of the queue, Cancel leaves it as it is.");
    if (entry.direction == TransferDirection::Upload)
        //: %1 is why the upload failed
        question = MainWindow::tr("This upload failed:\n%1\nRetry puts it back in the queue, Remove takes it out "
                                  "of the queue, Cancel leaves it as it is.");
    QMessageBox box(QMessageBox::Question, QCoreApplication::applicationName(), question.arg(entry.failure),
                    QMessageBox::Retry | QMessageBox::Discard | QMessageBox::Cancel, &window);
    box.button(QMessageBox::Discard)->setText(MainWindow::tr("Remove"));
    box.setDefaultButton(QMessageBox::Cancel);
    const int answer = box.exec();
    if (answer == QMessageBox::Discard)
        return FailedEntryChoice::Remove;
    return answer == QMessageBox::Retry ? FailedEntryChoice::Retry : FailedEntryChoice::Leave;
}

void QuestionsByBoxes::tellNoSaveFolder(const QString& row)
{
    //: The download that was removed follows on the next line
    warning(MainWindow::tr("No save folder was chosen, so this download was removed from the queue:\n") + row);
}

void QuestionsByBoxes::tellQueueNotRestored(const QueueEntry& firstDownload)
{
    //: %1 is the server and module of the interrupted downloads
    warning(MainWindow::tr("No save folder was chosen for %1, so the interrupted downloads were not restored. They "
                           "will be offered again at the next start.")
                .arg(firstDownload.server + '/' + firstDownload.service));
}

void QuestionsByBoxes::tellCrashed()
{
    warning(MainWindow::tr("Rsync process crashed"));
}

void QuestionsByBoxes::tellStarted(const QueueEntry& entry)
{
    //: Notification; the path of the file follows on the next line
    QString starting = MainWindow::tr("Starting downloading\n");
    if (entry.direction == TransferDirection::Upload)
        //: Notification; the local file or folder follows on the next line
        starting = MainWindow::tr("Starting upload\n");
    window.tray->notify(starting + transferredName(entry));
}

void QuestionsByBoxes::tellEnded(const QueueEntry& entry, TransferEnd::Notice notice)
{
    //: Completes “Download ” in the notification of a finished transfer
    QString outcome = MainWindow::tr("finished");
    if (notice == TransferEnd::StoppedByUser)
        //: Completes “Download ” in the notification of a transfer the user stopped
        outcome = MainWindow::tr("stopped by user");
    else if (notice == TransferEnd::FailedNotice)
        //: Completes “Download ” in the notification of a transfer that failed
        outcome = MainWindow::tr("failed");
    //: Notification, completed by “finished”, “failed” or “stopped by user”; the path of the
    //: file follows on the next line
    QString what = MainWindow::tr("Download ");
    if (entry.direction == TransferDirection::Upload)
        //: Notification, completed by “finished”, “failed” or “stopped by user”; the local file or
        //: folder follows on the next line
        what = MainWindow::tr("Upload ");
    window.tray->notify(what + outcome + '\n' + transferredName(entry));
}

bool QuestionsByBoxes::autosaves()
{
    return window.config.autosaveCheckbox->checkState() == Qt::Checked;
}

bool QuestionsByBoxes::quitting()
{
    return window.exiting;
}

QString QuestionsByBoxes::bandwidthLimit()
{
    const Connexion& connexion = window.connexion;
    if (connexion.bandwidthLimit == 0)
        return QString();
    return QString::number(connexion.bandwidthLimit) + window.bwUnitChar.value(connexion.bandwidthLimitUnit, 'K');
}
