#include "mainwindow.h"
#include "trace.h"
#include "translation.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

// No options of its own: the arguments go to the toolkit.
int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QTranslator myappTranslator;
    // The settings store takes its location from these names.
    QCoreApplication::setOrganizationName(QStringLiteral("Brevoli"));
    QCoreApplication::setApplicationName(QStringLiteral("Brevoli"));
    const QString localeName = QLocale::system().name();
    if (loadProgramTranslation(myappTranslator, localeName))
        QCoreApplication::installTranslator(&myappTranslator);
    // The toolkit's own texts: standard buttons, the folder chooser.
    QTranslator toolkitTranslator;
    if (toolkitTranslator.load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                               QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&toolkitTranslator);
    qputenv("QT_FORCE_STDERR_LOGGING", "0");

    MainWindow window;
    // The start-up trace stands on line 30; the trace format is a contract.
    TRACE("Brevoli begining");
    window.show();
    return QApplication::exec();
}

// Licence header at the end: the start-up trace above stands on line 30.
// SPDX-FileCopyrightText: 2026 The Brevoli team <brevoli-team@users.noreply.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later
