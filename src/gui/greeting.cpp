// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "greeting.h"

#include <QLabel>
#include <QTextDocument>

void showGreeting(QLabel* label, const QString& greeting)
{
    label->setText(greeting.section('\n', 0, 0));
    // A tool tip reads markup it finds: the greeting is always shown as the text it is.
    label->setToolTip(greeting.isEmpty() ? QString() : Qt::convertFromPlainText(greeting, Qt::WhiteSpacePre));
    label->setAccessibleDescription(greeting);
    label->setVisible(!greeting.isEmpty());
}
