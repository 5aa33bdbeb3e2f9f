// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#ifndef SHOWANDEXIT_H
#define SHOWANDEXIT_H

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>

// Shows the window, lets the event loop run until it is exposed and painted, and returns:
// the start-up benchmarks time a program from its start to its exit after this.
inline void showAndSettle(QWidget& window)
{
    window.show();
    QElapsedTimer timer;
    timer.start();
    while ((!window.windowHandle() || !window.windowHandle()->isExposed()) && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // The expose has queued the first paint.
    QCoreApplication::processEvents();
}

#endif // SHOWANDEXIT_H
