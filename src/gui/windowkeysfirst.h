// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef WINDOWKEYSFIRST_H
#define WINDOWKEYSFIRST_H

#include <QList>
#include <QObject>

class QWidget;

// The keys of the window's own actions do what they promise in its text fields too, whose
// bindings would otherwise take some of them (Ctrl+U erases a line).
class WindowKeysFirst : public QObject
{
public:
    WindowKeysFirst(QWidget* window, const QList<QWidget*>& fields);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* const window;
};

#endif // WINDOWKEYSFIRST_H
