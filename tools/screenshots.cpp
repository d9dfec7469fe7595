// Draws every window and dialog of the program to PNG files, to look at them
// as a user would (also under QT_SCALE_FACTOR for high-density screens), in
// the language the settings choose or in the one given:
//   tarnisol-screenshots OUTDIR [WIDTHxHEIGHT] [--language ru|en] [--layout NAME]
#include "windowtour.h"

#include "app/mainwindow.h"
#include "commands/sleevecommands.h"
#include "settings/interfacelanguage.h"
#include "sheet/layouts.h"
#include "sheet/sleeve.h"

#include <QApplication>
#include <QDir>
#include <QPrintPreviewDialog>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QStringList args = QApplication::arguments().mid(1);
    const qsizetype option = args.indexOf(QStringLiteral("--language"));
    if (option >= 0 && option + 1 < args.size()) {
        const QString name = args.takeAt(option + 1);
        args.removeAt(option);
        InterfaceLanguages::install(name == QLatin1String("en") ? InterfaceLanguage::English
                                                                 : InterfaceLanguage::Russian);
    } else {
        InterfaceLanguages::install(RegistryStore());
    }
    const Layout *layout = &Layouts::envelope();
    const qsizetype layoutOption = args.indexOf(QStringLiteral("--layout"));
    if (layoutOption >= 0 && layoutOption + 1 < args.size()) {
        layout = Layouts::byName(args.takeAt(layoutOption + 1));
        args.removeAt(layoutOption);
        if (!layout)
            return 2;
    }
    const QString out = args.value(0, QStringLiteral("."));
    QDir().mkpath(out);
    QSize size(800, 700);
    const QStringList wh = args.value(1).split(QLatin1Char('x'));
    if (wh.size() == 2)
        size = QSize(wh[0].toInt(), wh[1].toInt());

    Sleeve sleeve;
    if (layout != &Layouts::envelope())
        SleeveCommands::newLayoutSleeve(sleeve, *layout);
    MainWindow window(sleeve);
    window.resize(size);
    window.show();
    window.createSecondaryWindows();
    visitEveryWindow(window, [&](const QString &name, QWidget *shown) {
        if (qobject_cast<QPrintPreviewDialog *>(shown)) {
            shown->resize(700, 800);
            for (int i = 0; i < 10; ++i)
                QApplication::processEvents();
        }
        shown->grab().save(QDir(out).filePath(name + QStringLiteral(".png")));
    });
    return 0;
}
