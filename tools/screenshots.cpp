// Draws the program's windows to PNG files, to look at them as a user would
// (also under QT_SCALE_FACTOR for high-density screens):
//   tarnisol-screenshots OUTDIR [WIDTHxHEIGHT]
#include "sheet/sleeve.h"
#include "app/listeditorwindow.h"
#include "app/aboutwindow.h"
#include "app/clearlistdialog.h"
#include "app/settingswindow.h"
#include "app/scannerwindow.h"
#include "app/mainwindow.h"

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
    MainWindow window(sleeve);
    QSize size(800, 700);
    if (argc > 2) {
        const QStringList wh = QString::fromLocal8Bit(argv[2]).split(QLatin1Char('x'));
        if (wh.size() == 2)
            size = QSize(wh[0].toInt(), wh[1].toInt());
    }
    window.resize(size);
    window.show();
    window.createSecondaryWindows();
    QApplication::processEvents();
    window.grab().save(QDir(out).filePath(QStringLiteral("main.png")));

    auto shoot = [&](QWidget *w, const char *name) {
        w->show();
        QApplication::processEvents();
        w->grab().save(QDir(out).filePath(QLatin1String(name)));
        w->hide();
    };
    window.listEditor()->openFromSleeve();
    shoot(window.listEditor(), "listeditor.png");
    window.listEditor()->show();
    shoot(window.clearDialog(), "clear.png");
    shoot(window.scanner(), "scanner.png");
    window.listEditor()->hide();
    shoot(window.settingsWindow(), "settings.png");
    shoot(window.aboutWindow(), "about.png");
    window.setEnabled(true);

    // The print preview, grabbed once it has drawn its page.
    QTimer::singleShot(300, [&] {
        if (auto *preview = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget())) {
            preview->resize(700, 800);
            QApplication::processEvents();
            preview->grab().save(QDir(out).filePath(QStringLiteral("preview.png")));
            preview->reject();
        }
    });
    window.printPreview();
    return 0;
}
