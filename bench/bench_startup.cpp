// Time from process start to the first painted main window, and to draw the
// sleeve to a PDF and a PNG.
//   bench_startup [RUNS]
#include "benchutil.h"
#include "app/sheetview.h"
#include "sheet/sheetexport.h"
#include "sheet/sleeve.h"
#include "app/mainwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

namespace {

// The child: starts as the program does and says when the sheet is first painted.
int child(int argc, char **argv)
{
    QApplication app(argc, argv);
    Sleeve sleeve;
    MainWindow window(sleeve);
    struct PaintWatch : QObject {
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint) {
                std::puts("painted");
                std::fflush(stdout);
                QCoreApplication::exit(0);
            }
            return false;
        }
    } watch;
    window.sheetView()->viewport()->installEventFilter(&watch);
    window.show();
    window.createSecondaryWindows();
    return app.exec();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0)
        return child(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    QApplication app(argc, argv);

    QVector<double> startup;
    for (int i = 0; i < runs; ++i) {
        QProcess p;
        QElapsedTimer t;
        t.start();
        p.start(QCoreApplication::applicationFilePath(), {"--child"});
        if (!p.waitForReadyRead(30000)) {
            std::fprintf(stderr, "the window never painted\n");
            return 1;
        }
        startup.append(t.nsecsElapsed() / 1e6);
        p.waitForFinished();
    }
    report("start to first painted main window", startup);

    QTemporaryDir dir;
    Sleeve sleeve;
    QVector<double> pdf, png;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        exportSheetPdf(sleeve.sheet(), dir.filePath("s.pdf"));
        pdf.append(t.nsecsElapsed() / 1e6);
        t.restart();
        exportSheetPng(sleeve.sheet(), dir.filePath("s.png"), 150);
        png.append(t.nsecsElapsed() / 1e6);
    }
    report("render the sleeve to PDF", pdf);
    report("render the sleeve to PNG at 150 dpi", png);
    return 0;
}
