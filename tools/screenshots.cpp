// Draws the program's windows to PNG files, to look at them as a user would
// (also under QT_SCALE_FACTOR for high-density screens):
//   tarnisol-screenshots OUTDIR
#include "sleeve.h"
#include "ttarnisol.h"

#include <QApplication>
#include <QDir>
#include <QPrintPreviewDialog>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);
    Sleeve sleeve;
    TTarnisol window(sleeve);
    window.resize(800, 700);
    window.show();
    window.createSecondaryWindows();
    QApplication::processEvents();
    window.grab().save(QDir(out).filePath(QStringLiteral("main.png")));

    // The print preview, grabbed once it has drawn its page.
    QTimer::singleShot(300, [&] {
        if (auto *preview = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget())) {
            preview->resize(700, 800);
            QApplication::processEvents();
            preview->grab().save(QDir(out).filePath(QStringLiteral("preview.png")));
            preview->reject();
        }
    });
    window.PrintPreviewClick();
    return 0;
}
