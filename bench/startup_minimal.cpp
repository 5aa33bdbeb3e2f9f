// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// The yardstick for Brevoli's start-up: a bare Qt Widgets program showing a QMainWindow.
#include "showandexit.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QMainWindow window;
    showAndSettle(window);
    return 0;
}
