// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef XINPUT_H
#define XINPUT_H

// Input as a person gives it: through the test's own X server (xdotool), so that focus,
// modal windows and timing act as they do at a desk. Positions come from the widgets
// themselves, mapped to the screen.
#include "testsupport.h"

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QRect>
#include <QStringList>
#include <QTimer>
#include <QVector>

#include <functional>

class QSystemTrayIcon;

namespace xinput {

bool xdotool(const QStringList& arguments);
bool clickAt(const QPoint& global, int button = 1);
// The middle of the widget, or of an area of it in its own coordinates.
bool click(QWidget* widget, const QRect& area = QRect(), int button = 1);
// Keys as xdotool names them ("Return", "ctrl+a"), to the window that has the input focus.
bool key(const QString& keys);
// Text typed key by key, with a pause after each.
bool type(const QString& text, int delayMs = 40);
// The same, with the program running meanwhile: its timers see each pause as it comes,
// not all the keys at once afterwards.
bool typeWhileRunning(const QString& text, int delayMs);
// Presses the left button at one point, moves step by step to another and releases it there,
// the program running meanwhile: a drag runs a loop of its own until the release.
bool drag(const QPoint& from, const QPoint& to);
// Gives a top-level window the X input focus, as a window manager does on a click.
bool focus(QWidget* window);
// Replaces the text of a line edit (or of an editable combo box) as a user does.
bool retype(QWidget* field, const QString& text, int delayMs = 40);
// Replaces the texts of several fields, each clicked and typed in turn, as one stretch of typing.
bool retypeAll(const QVector<QPair<QWidget*, QString>>& fields, int delayMs = 40);

// The desktop's system tray: trayer, a small stand-alone tray, on the test's own X server.
class SystemTray
{
public:
    ~SystemTray();
    // Starts or stops the tray; true once the toolkit sees it come or go.
    bool setPresent(bool present);

private:
    QProcess m_process;
};

// Where a tray icon sits once the tray has taken it in.
QRect dockedIcon(const QSystemTrayIcon& icon);

// Answers modal dialogs through the X server, in the order the answers were queued, once
// each dialog is shown and has the focus. A dialog that comes without an answer is closed
// with Escape and recorded.
class DialogAnswerer : public testsupport::DialogAnswers
{
    Q_OBJECT
public:
    explicit DialogAnswerer(QObject* parent = nullptr);

    void clickButton(QMessageBox::StandardButton button);
    void enterText(const QString& text);  // input dialog: its text or item, then Return
    void chooseFolder(const QString& path);
    // A file chooser: these files (absolute paths) typed into its name field, chosen together.
    void chooseFiles(const QStringList& paths);
    void pressEscape();

private:
    void poll() override;
    QPointer<QWidget> m_answered;
    QPointer<QWidget> m_candidate;
    QRect m_candidatePlace;
    bool m_handling = false;
};

} // namespace xinput

#endif // XINPUT_H
