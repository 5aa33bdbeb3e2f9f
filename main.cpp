#include "mainwindow.h"
#include "tools.h"

#include <QApplication>
#include <QLocale>
#include <QTranslator>

// Brevoli: a desktop client for rsync daemons.
//
// The program takes no options of its own: the arguments go to the toolkit.
// Everything else is configured through the settings store, the configuration
// dialog and the per-module save folders.

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QTranslator myappTranslator;
    // The settings store takes its location from these names.
    QCoreApplication::setOrganizationName(QStringLiteral("Brevoli"));
    QCoreApplication::setApplicationName(QStringLiteral("Brevoli"));

    const QString localeName = QLocale::system().name();
    if (loadTranslation(myappTranslator, localeName))
        QCoreApplication::installTranslator(&myappTranslator);
    qputenv("QT_FORCE_STDERR_LOGGING", "0");

    MainWindow window;

    // The start-up trace stands on line 30; the trace format is a contract.
    TRACE("Brevoli begining");
    window.show();
    return QApplication::exec();
}
