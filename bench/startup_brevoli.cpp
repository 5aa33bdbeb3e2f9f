// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// Brevoli's start-up as main() does it, up to the shown window, and then an exit.
#include "mainwindow.h"
#include "showandexit.h"
#include "trace.h"
#include "translation.h"

#include <QApplication>
#include <QLocale>
#include <QTranslator>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QTranslator myappTranslator;
    QCoreApplication::setOrganizationName(QStringLiteral("Brevoli"));
    QCoreApplication::setApplicationName(QStringLiteral("Brevoli"));
    if (loadTranslation(myappTranslator, QLocale::system().name()))
        QCoreApplication::installTranslator(&myappTranslator);
    qputenv("QT_FORCE_STDERR_LOGGING", "0");
    MainWindow window;
    TRACE("Brevoli begining");
    showAndSettle(window);
    return 0;
}
