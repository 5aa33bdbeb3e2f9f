// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef QUESTIONSBYBOXES_H
#define QUESTIONSBYBOXES_H

#include "queuequestions.h"

class MainWindow;

// The queue runner's questions, asked with the window's boxes and dialogs; its notes go to
// the tray icon.
class QuestionsByBoxes : public QueueQuestions
{
public:
    // The window must outlive this object.
    explicit QuestionsByBoxes(MainWindow& window)
        : window(window)
    {
    }

    // The browsed login, only when the entry's daemon module is the one browsed now.
    std::optional<Login> browsedLogin(const QueueEntry& entry) override;
    // User and password seed the window's login question and receive its answer; whether refusal
    // words are given, and their text, are passed on.
    bool chooseLogin(const QueueEntry& entry, QString* user, QString* password,
                     const std::optional<QString>& refusalWords) override;
    bool confirmSaveFolder(const QString& server, const QString& service) override;
    QString chooseSaveFolder(const QString& server, const QString& service) override;
    uint findIpVersion(const QString& server) override;
    uint serverPort(const QString& server) override;
    bool askRetry(const QString& why) override;
    // Remove, Retry, or Leave for Cancel and a box closed otherwise.
    FailedEntryChoice askAboutFailed(const QueueEntry& entry) override;
    void tellNoSaveFolder(const QString& row) override;
    void tellQueueNotRestored(const QueueEntry& firstDownload) override;
    void tellCrashed() override;
    void tellStarted(const QueueEntry& entry) override;
    void tellEnded(const QueueEntry& entry, TransferEnd::Notice notice) override;
    bool autosaves() override;
    bool quitting() override;
    // Empty for a limit of 0; otherwise the number and its unit letter, 'K' for a unit with no
    // letter.
    QString bandwidthLimit() override;

private:
    MainWindow& window;
};

#endif // QUESTIONSBYBOXES_H
