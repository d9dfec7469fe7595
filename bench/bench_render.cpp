// Drawing the sleeve: the longest sleeve (104 rows) with long names in its list,
// rendered to a PDF and to a 300 dpi picture, as "Экспорт" and `render` do, and
// painted whole as the window does; then the same with a 3000 x 3000 photograph
// covering the back face (what the picture's downsampling and lossless PDF cost).
//   bench_render [RUNS]
#include "benchutil.h"
#include "commands/picturecommands.h"
#include "commands/sleevecommands.h"
#include "documents/slotorder.h"
#include "printing/paper.h"
#include "sheet/sheetexport.h"
#include "sheet/sheetgeometry.h"
#include "sheet/sheetpainter.h"
#include "sheet/sleeve.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

namespace {

// A sleeve of 104 rows whose first `names` slots hold long names; `run`
// makes them other names than those of the other runs.
void fillSleeve(Sleeve &sleeve, int names, int run = 0)
{
    sleeve.setRowsText(QStringLiteral("104"));
    SleeveCommands::rowCountInput(sleeve);
    sleeve.sheet().SetCellText(3, 3, QStringLiteral("Сборник"));
    sleeve.sheet().SetCellText(3, 5, QStringLiteral("Диск 1"));
    for (int i = 0; i < names && i < SlotOrder::count(104, sleeve.layout()); ++i) {
        const SlotOrder::Slot s = SlotOrder::at(104, i, sleeve.layout());
        sleeve.sheet().SetCellText(s.row, s.col,
                                   QStringLiteral("Трек %1 — длинное название%2")
                                       .arg(i + 1, 3, 10, QLatin1Char('0'))
                                       .arg(run ? QStringLiteral(" %1").arg(run) : QString()));
    }
}

// One repaint of the whole sheet in the window at 100 %.
void paintScreen(const Sheet &sheet)
{
    const SheetGeometry g(sheet);
    SheetPaintOptions o;
    o.range = CellRange{1, 1, sheet.MaxRow(), sheet.MaxCol()};
    o.scale = 1 / Twips::PerPixel;
    o.onePixelLines = true;
    QImage image((g.size() * o.scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    paintSheet(p, sheet, g, o);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sleeve.pdf"));
    const QString png = dir.filePath(QStringLiteral("sleeve.png"));

    for (int names : {210, 420}) {
        Sleeve sleeve;
        fillSleeve(sleeve, names);
        const SheetPage a4 = sleevePage(sleeve, QPageSize(QPageSize::A4));
        exportSheetPdf(sleeve.sheet(), pdf, a4); // fonts loaded once, outside the timing
        const QByteArray what = QByteArray::number(names) + " names, 104 rows";
        report(("PDF, " + what).constData(), timeRuns(runs, [&] { exportSheetPdf(sleeve.sheet(), pdf, a4); }));
        report(("PNG 300 dpi, " + what).constData(),
               timeRuns(runs, [&] { exportSheetPng(sleeve.sheet(), png, 300); }));
        report(("screen at 100 %, whole sheet, " + what).constData(), timeRuns(runs, [&] { paintScreen(sleeve.sheet()); }));
        // Every name new to the painter, as a sleeve drawn for the first time.
        int run = 0;
        report(("PDF, names new each run, " + what).constData(), timeRuns(runs, [&] {
                   fillSleeve(sleeve, names, ++run);
                   exportSheetPdf(sleeve.sheet(), pdf, a4);
               }));
        report(("screen, names new each run, " + what).constData(), timeRuns(runs, [&] {
                   fillSleeve(sleeve, names, ++run);
                   paintScreen(sleeve.sheet());
               }));
        // What fitting costs: the same with names cut off at their own size.
        sleeve.sheet().setFitText(false);
        report(("PDF, not fitted, " + what).constData(), timeRuns(runs, [&] { exportSheetPdf(sleeve.sheet(), pdf, a4); }));
        report(("screen, not fitted, " + what).constData(), timeRuns(runs, [&] { paintScreen(sleeve.sheet()); }));
    }

    // A photograph: noise does not compress, as a real cover barely does.
    QImage photo(3000, 3000, QImage::Format_RGB32);
    quint32 seed = 7;
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, (seed = seed * 1664525u + 1013904223u) >> 8);
    const QString jpeg = dir.filePath(QStringLiteral("cover.jpg"));
    photo.save(jpeg, "JPG", 90);
    Sleeve sleeve;
    fillSleeve(sleeve, 104);
    PictureCommands::placePicture(sleeve, PictureCommands::readPictureFile(jpeg), PictureMode::Fill);
    const SheetPage a4 = sleevePage(sleeve, QPageSize(QPageSize::A4));
    exportSheetPdf(sleeve.sheet(), pdf, a4);
    report("PDF with a 3000 x 3000 cover", timeRuns(runs, [&] { exportSheetPdf(sleeve.sheet(), pdf, a4); }));
    report("PNG 300 dpi with a 3000 x 3000 cover", timeRuns(runs, [&] { exportSheetPng(sleeve.sheet(), png, 300); }));
    report("screen at 100 % with the cover (kept copy)", timeRuns(runs, [&] { paintScreen(sleeve.sheet()); }));
    report("reading and checking the 3000 x 3000 JPEG",
           timeRuns(runs, [&] { PictureCommands::readPictureFile(jpeg); }));
    return 0;
}
