// Times the scanner on a generated tree of 100,000 files in 1,000 folders at
// level 99, against `find DIR` on the same tree: the walk alone, and the
// scanner window with its list and counter (drawn offscreen). Prints medians
// and the ratios; asserts nothing.
//
//   bench_scan [RUNS] [--every-line]
//
// --every-line adds one run of the window showing every line as it is found,
// as it did before the repaint was bounded.
#include "benchutil.h"
#include "lists/directoryscanner.h"
#include "sheet/sleeve.h"
#include "app/listeditorwindow.h"
#include "app/scannerwindow.h"
#include "app/mainwindow.h"
#include "app/updownarrows.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <cstdio>

namespace {

constexpr int TopFolders = 10;
constexpr int SubfoldersEach = 99; // 10 + 10 * 99 = 1,000 folders
constexpr int FilesEach = 100;     // 100,000 files

void makeTree(const QString &root)
{
    auto fill = [](const QString &folder) {
        for (int f = 0; f < FilesEach; ++f) {
            QFile file(folder + QStringLiteral("/track %1.mp3").arg(f, 3, 10, QLatin1Char('0')));
            if (!file.open(QIODevice::WriteOnly))
                qFatal("cannot create %s", qPrintable(file.fileName()));
        }
    };
    for (int t = 0; t < TopFolders; ++t) {
        const QString top = root + QStringLiteral("/disc %1").arg(t);
        QDir().mkpath(top);
        fill(top);
        for (int s = 0; s < SubfoldersEach; ++s) {
            const QString sub = top + QStringLiteral("/album %1").arg(s);
            QDir().mkpath(sub);
            fill(sub);
        }
    }
}

double timeWalk(const QString &root, int &lines)
{
    QStringList found;
    DirectoryScanner scanner;
    scanner.setLineSink([&found](const QString &line) { found.append(line); });
    QElapsedTimer clock;
    clock.start();
    scanner.start({QStringLiteral("*"), root, QStringLiteral("99")});
    const double ms = clock.nsecsElapsed() / 1e6;
    lines = int(found.size());
    return ms;
}

// One scan in the window: "Очистить", a path text it has not scanned, "Начать ...".
double timeWindow(ScannerWindow *window, const QString &path, int &lines)
{
    window->findChild<QPushButton *>(QStringLiteral("Button2"))->click();
    window->findChild<QLineEdit *>(QStringLiteral("path2"))->setText(path);
    QElapsedTimer clock;
    clock.start();
    window->findChild<QPushButton *>(QStringLiteral("go"))->click();
    const double ms = clock.nsecsElapsed() / 1e6;
    lines = window->findChild<QListWidget *>(QStringLiteral("filelist"))->count();
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    const int runs = args.size() > 1 && args[1].toInt() > 0 ? args[1].toInt() : 5;
    const bool everyLine = args.contains(QStringLiteral("--every-line"));

    QTemporaryDir dir;
    const QString root = dir.path();
    std::printf("making %d files in %d folders under %s\n", TopFolders * (SubfoldersEach + 1) * FilesEach,
                TopFolders * (SubfoldersEach + 1), qPrintable(root));
    makeTree(root);
    timeFind(root); // warm the cache

    QVector<double> find, walk, window;
    int walkLines = 0;
    int windowLines = 0;
    for (int i = 0; i < runs; ++i) {
        find.append(timeFind(root));
        walk.append(timeWalk(root, walkLines));
    }

    Sleeve sleeve;
    MainWindow mainWindow(sleeve);
    mainWindow.show();
    mainWindow.createSecondaryWindows();
    mainWindow.listEditor()->openFromSleeve();
    mainWindow.listEditor()->findChild<QPushButton *>(QStringLiteral("scan"))->click();
    ScannerWindow *scanner = mainWindow.scanner();
    scanner->findChild<QLineEdit *>(QStringLiteral("mask"))->setText(QStringLiteral("*"));
    // The level caption follows the arrows; 99 is their top.
    auto *arrows = scanner->findChild<UpDownArrows *>(QStringLiteral("UpDown1"));
    while (arrows->position() < 99)
        arrows->upButton()->click();
    for (int i = 0; i < runs; ++i)
        window.append(timeWindow(scanner, i % 2 ? root : root + QLatin1Char('/'), windowLines));

    const double f = median(find);
    std::printf("lines listed: walk %d, window %d\n", walkLines, windowLines);
    report("find DIR", find);
    report("scan walk, level 99", walk);
    report("scanner window, level 99", window);
    std::printf("ratio to find: walk %.2f, window %.2f\n", median(walk) / f, median(window) / f);
    if (everyLine) {
        scanner->setRepaintInterval(0);
        const double ms = timeWindow(scanner, root + QStringLiteral("/."), windowLines);
        std::printf("window, every line  one run %8.1f ms   ratio to find %.2f\n", ms, ms / f);
    }
    return 0;
}
