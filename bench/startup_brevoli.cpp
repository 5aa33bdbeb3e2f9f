// Brevoli's start-up as main() does it, up to the shown window, and then an exit.
#include "mainwindow.h"
#include "showandexit.h"
#include "tools.h"

#include <QApplication>
#include <QLocale>
#include <QTranslator>
#include <cstdio>
#include <time.h>
static double t(){timespec n; clock_gettime(CLOCK_MONOTONIC,&n); return n.tv_sec*1e3+n.tv_nsec/1e6;}
int main(int argc, char** argv)
{
    double t0=t();
    QApplication application(argc, argv);
    double t1=t();
    QTranslator myappTranslator;
    QCoreApplication::setOrganizationName(QStringLiteral("Brevoli"));
    QCoreApplication::setApplicationName(QStringLiteral("Brevoli"));
    if (loadTranslation(myappTranslator, QLocale::system().name()))
        QCoreApplication::installTranslator(&myappTranslator);
    qputenv("QT_FORCE_STDERR_LOGGING", "0");
    double t2=t();
    {
    MainWindow window;
    double t3=t();
    TRACE("Brevoli begining");
    showAndSettle(window);
    double t4=t();
    fprintf(stdout, "app %.1f tr %.1f mw %.1f show %.1f\n", t1-t0, t2-t1, t3-t2, t4-t3);
    }
    fprintf(stdout, "end %.1f\n", t()-t0);
    return 0;
}
