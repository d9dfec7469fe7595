// An empty Qt main window of the main window's size, built with the program's
// flags: what the main window's start-up, exit and memory are measured against,
// up to its own first paint. With "text" it shows one line of text, and is
// measured up to that line's first paint, so that the share of the font
// database, which any window with text pays, can be told apart.
//   emptywindow [text]      (FIRST_PAINT_MODE as in firstpaint.h)
#include "firstpaint.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include <cstring>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    if (argc > 1 && std::strcmp(argv[1], "text") == 0) {
        window.setCentralWidget(new QLabel(QStringLiteral("Сборник - Диск 1"), &window));
        FirstPaint::watch([](const QWidget *w) { return qobject_cast<const QLabel *>(w) != nullptr; });
    } else {
        FirstPaint::watch([](const QWidget *w) { return w->isWindow(); });
    }
    window.resize(655, 450);
    window.show();
    return app.exec();
}
