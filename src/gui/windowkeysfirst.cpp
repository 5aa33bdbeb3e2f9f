// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "windowkeysfirst.h"

#include <QAction>
#include <QKeyEvent>
#include <QWidget>

WindowKeysFirst::WindowKeysFirst(QWidget* window, const QList<QWidget*>& fields)
    : QObject(window)
    , window(window)
{
    for (QWidget* field : fields)
        field->installEventFilter(this);
}

// A field asks first whether it takes a key itself: for the window's keys, it is told no.
bool WindowKeysFirst::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const QKeySequence pressed(int(key->modifiers() & ~Qt::KeypadModifier) | key->key());
    for (const QAction* action : window->findChildren<QAction*>()) {
        if (action->isEnabled() && action->shortcutContext() == Qt::WindowShortcut
            && action->shortcuts().contains(pressed)) {
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
