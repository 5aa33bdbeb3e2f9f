// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef MESSAGES_H
#define MESSAGES_H

#include <QString>

class QWidget;
struct RsyncComplaint;

// A warning box with the program's name as title and an OK button.
void warning(QString message);
// Writes the whole text of every message box to the trace, on one line, when it is shown.
void traceMessageBoxes();
// "Rsync error:" and the text, followed by what rsync and the daemon said.
void showRsyncError(QWidget* parent, const QString& text, const RsyncComplaint& said);
// No dialog's closing ends the program; only quitting, or closing the window itself, does.
void keepRunningWhenDialogsClose();

#endif // MESSAGES_H
