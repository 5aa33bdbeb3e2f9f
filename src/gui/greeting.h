// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef GREETING_H
#define GREETING_H

class QLabel;
class QString;

// A daemon's greeting above its modules: its first line, the whole text on hover; the
// label is hidden for a daemon without one.
void showGreeting(QLabel* label, const QString& greeting);

#endif // GREETING_H
