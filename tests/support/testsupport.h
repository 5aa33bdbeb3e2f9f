// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef TESTSUPPORT_H
#define TESTSUPPORT_H

#include <QMessageBox>
#include <QSystemTrayIcon>
#include <QTimer>

#include "coresupport.h"

class MainWindow;

namespace testsupport {

// The window's destructor and quitApp() ask the application to quit; with no event
// loop running, that request would end every later nested loop (dialogs, keychain)
// at once. Call this after such a call, or in each test's cleanup().
void clearQuitRequest();

// The window's system tray icon.
QSystemTrayIcon* trayIconOf(const QWidget* window);

// The modal dialog open now (a message box, an input dialog, a folder chooser), if any.
QWidget* openModalDialog();
// A standard button of a message box or of a dialog's button box, if it has one.
QAbstractButton* standardButton(QWidget* dialog, QMessageBox::StandardButton button);
// A dialog as the answerers record it: title, text and informative text of a message box,
// title and label of an input dialog, else its title.
QString describeDialog(QWidget* dialog);

// What both answerers keep: the answers still to give, in the order they were queued, and
// every dialog seen. A timer asks the answerer to look for a dialog every few milliseconds.
class DialogAnswers : public QObject
{
    Q_OBJECT
public:
    using Answer = std::function<void(QWidget*)>;

    void queue(const Answer& answer) { m_answers.append(answer); }
    int pending() const { return m_answers.size(); }
    // Texts of every dialog seen (title, text and informative text of message boxes,
    // label of input dialogs), answered or not.
    QStringList seen() const { return m_seen; }
    QStringList unexpected() const { return m_unexpected; }

protected:
    DialogAnswers(int pollMs, QObject* parent);
    // Records the dialog and gives it the next answer; one that comes without an answer is
    // recorded as unexpected and closed by `close`, so no test hangs.
    void answer(QWidget* dialog, const Answer& close);
    virtual void poll() = 0;
    QTimer m_timer;

private:
    QList<Answer> m_answers;
    QStringList m_seen;
    QStringList m_unexpected;
};

// Answers modal dialogs from a timer, in the order the answers were queued, a dialog that
// an answer opens (nested in the one answered) included. A dialog that comes without an
// answer is closed with Escape and recorded.
class DialogAnswerer : public DialogAnswers
{
    Q_OBJECT
public:
    explicit DialogAnswerer(QObject* parent = nullptr);

    void clickButton(QMessageBox::StandardButton button);
    void clickButtonText(const QString& text);
    void enterText(const QString& text);  // input dialog: text or item, then OK
    void cancel();                        // any dialog: reject
    // The chooser's folder as it opened goes to *opened, when given.
    void chooseFolder(const QString& path, QString* opened = nullptr);
    // A file chooser: the named files of a folder, chosen together.
    void chooseFiles(const QString& folder, const QStringList& names);

private:
    void poll() override;
    QList<QWidget*> m_handling;
};

} // namespace testsupport

#endif // TESTSUPPORT_H
