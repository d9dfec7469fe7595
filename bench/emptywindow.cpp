// An empty Qt main window of the main window's size, built with the program's
// flags: what the main window's start-up, exit and memory are measured against.
//   emptywindow paint|exit|memory
#include "firstframe.h"

#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    FirstFrame<QMainWindow> window(argc > 1 ? argv[1] : "paint");
    window.resize(655, 450);
    window.show();
    return app.exec();
}
