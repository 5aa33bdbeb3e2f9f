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
