// An empty Qt main window of the main window's size, built with the program's
// flags: what the main window's start-up, exit and memory are measured against.
// With "text" it shows one line of text, so that the share of the font
// database, which any window with text pays, can be told apart.
//   emptywindow paint|exit|memory [text]
#include "firstframe.h"

#include <QLabel>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    FirstFrame<QMainWindow> window(argc > 1 ? argv[1] : "paint");
    if (argc > 2 && std::strcmp(argv[2], "text") == 0)
        window.setCentralWidget(new QLabel(QStringLiteral("Сборник - Диск 1"), &window));
    window.resize(655, 450);
    window.show();
    return app.exec();
}
