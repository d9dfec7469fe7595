// Drawing the sleeve: every name inside its own cell, fitted to its slot at
// any list length; names that fit drawn as they always were; thin lines of
// even weight on the device's pixels.
#include "commands/sleevecommands.h"
#include "documents/cuesheet.h"
#include "documents/slotorder.h"
#include "sheet/sheetexport.h"
#include "sheet/layout.h"
#include "sheet/layouts.h"
#include "sheet/listnames.h"
#include "sheet/sheetgeometry.h"
#include "sheet/envelopelayout.h"
#include "sheet/sheetlayout.h"
#include "sheet/sheetpage.h"
#include "sheet/sheetpainter.h"
#include "sheet/sleeve.h"

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

constexpr int Dpi = 300;
constexpr double PngScale = Dpi / Twips::PerInch;

void layOut(Sleeve &sleeve, int n)
{
    sleeve.setRowsText(QString::number(n));
    SleeveCommands::rowCountInput(sleeve);
}

QString longName(int i)
{
    return QStringLiteral("Трек %1 — длинное название").arg(i, 3, 10, QLatin1Char('0'));
}

// Every slot of both list columns gets a name.
void fillSlots(Sleeve &sleeve, int n, const std::function<QString(int)> &name)
{
    for (int i = 0; i < SlotOrder::count(n, sleeve.layout()); ++i) {
        const SlotOrder::Slot s = SlotOrder::at(n, i, sleeve.layout());
        sleeve.sheet().SetCellText(s.row, s.col, name(i + 1));
    }
}

// The print area as `render FILE.png 300` writes it.
QImage renderPng(const Sheet &sheet)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sleeve.png"));
    exportSheetPng(sheet, path, Dpi);
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

// The sheet drawn at a zoom of the screen, or at a printer's resolution.
QImage renderAt(const Sheet &sheet, double scale, bool onePixelLines)
{
    const SheetGeometry g(sheet);
    QImage image((g.size() * scale).toSize() + QSize(1, 1), QImage::Format_RGB32);
    const int dpm = int(std::lround(scale * Twips::PerInch / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(Qt::white);
    QPainter p(&image);
    SheetPaintOptions o;
    o.range = CellRange{1, 1, sheet.MaxRow(), sheet.MaxCol()};
    o.scale = scale;
    o.onePixelLines = onePixelLines;
    paintSheet(p, sheet, g, o);
    return image;
}

// The pixel rows a cell covers, top and bottom included.
struct Span {
    int first, last;
};
Span rowSpan(const SheetGeometry &g, int row, double scale)
{
    return {int(std::floor(g.rowTop(row) * scale)), int(std::ceil(g.rowBottom(row) * scale)) - 1};
}
Span colSpan(const SheetGeometry &g, int col, double scale)
{
    return {int(std::floor(g.colLeft(col) * scale)), int(std::ceil(g.colRight(col) * scale)) - 1};
}

// What the names alone put on paper: the pixels that differ from the same
// sleeve drawn without them.
struct Ink {
    QImage withNames, without;
    bool at(int x, int y) const { return withNames.pixel(x, y) != without.pixel(x, y); }
    // The inked rectangle inside a pixel area; empty when nothing is there.
    QRect box(Span rows, Span cols) const
    {
        QRect r;
        for (int y = std::max(rows.first, 0); y <= std::min(rows.last, withNames.height() - 1); ++y)
            for (int x = std::max(cols.first, 0); x <= std::min(cols.last, withNames.width() - 1); ++x)
                if (at(x, y))
                    r |= QRect(x, y, 1, 1);
        return r;
    }
};

Ink inkOfNames(Sleeve &sleeve, int n, const std::function<QString(int)> &name)
{
    Ink ink;
    ink.without = renderPng(sleeve.sheet());
    fillSlots(sleeve, n, name);
    ink.withNames = renderPng(sleeve.sheet());
    return ink;
}

// The words of a PDF's first page as pdftotext places them, in points from
// the page's top-left corner; empty when pdftotext is missing or fails.
struct PdfWord {
    QRectF box;
    QString text;
};
QVector<PdfWord> pdfWords(const QByteArray &pdf)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sleeve.pdf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return {};
    file.close();
    QProcess run;
    run.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                            QStringLiteral("-l"), QStringLiteral("1"), path, QStringLiteral("-")});
    if (!run.waitForFinished(60000) || run.exitCode() != 0)
        return {};
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QVector<PdfWord> words;
    const QString xml = QString::fromUtf8(run.readAllStandardOutput());
    for (auto it = word.globalMatch(xml); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        words.append({QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                             QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                      m.captured(5)});
    }
    return words;
}

// How each of `names` came out on the PDF of the sleeve: the heights of its
// words and the lines they stand on. A name is found as its words one after
// the other, from the top of the page down, each once.
struct DrawnName {
    QVector<double> heights;
    QSet<int> lines; // the words' tops, in tenths of a point
};
QVector<DrawnName> drawnNames(const Sleeve &sleeve, const QStringList &names)
{
    const QVector<PdfWord> words = pdfWords(sheetPdf(sleeve.sheet(), sleevePage(sleeve, QPageSize(QPageSize::A4))));
    QVector<DrawnName> drawn;
    int next = 0;
    for (const QString &name : names) {
        const QStringList parts = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        auto startsHere = [&](int at) {
            for (int i = 0; i < parts.size(); ++i)
                if (at + i >= words.size() || words[at + i].text != parts[i])
                    return false;
            return true;
        };
        while (next < words.size() && !startsHere(next))
            ++next;
        DrawnName d;
        for (int i = 0; i < parts.size() && next < words.size(); ++i, ++next) {
            d.heights.append(words[next].box.height());
            d.lines.insert(int(std::lround(words[next].box.top() * 10)));
        }
        drawn.append(d);
    }
    return drawn;
}

// What a name needs of its own size to fit its slot on one line at 300 dpi:
// the room over its width.
double needOf(const Sheet &sheet, int row, int col)
{
    const SheetGeometry g(sheet);
    QImage probe(1, 1, QImage::Format_RGB32);
    probe.setDotsPerMeterX(int(std::lround(Dpi / 0.0254)));
    probe.setDotsPerMeterY(int(std::lround(Dpi / 0.0254)));
    const Cell &c = sheet.cell(row, col);
    QFont font(c.font.name);
    font.setPointSizeF(c.font.size / 20.0);
    const QFontMetricsF metrics(font, &probe);
    const double room = (g.colRight(col) - g.colLeft(col) - 60) * PngScale;
    return room / metrics.horizontalAdvance(c.text);
}

// The dark pixels met crossing a thin line: along row `fixed` from x = `from`
// to `to` (`horizontal`), or down column `fixed`.
QVector<int> darkRun(const QImage &image, bool horizontal, int fixed, int from, int to)
{
    QVector<int> dark;
    for (int v = from; v <= to; ++v) {
        const QRgb px = horizontal ? image.pixel(v, fixed) : image.pixel(fixed, v);
        if (qGray(px) < 250)
            dark.append(v);
    }
    return dark;
}

} // namespace

class TestPainter : public QObject
{
    Q_OBJECT
private slots:
    void namesStayInTheirOwnCells_data();
    void namesStayInTheirOwnCells();
    void namesThatFitDrawnAsBefore_data();
    void namesThatFitDrawnAsBefore();
    void longNameAtTwentyFiveRows();
    void unfittedTextIsClippedToItsCell();
    void tooSmallEvenAtTwoPointsIsClipped();
    void storedFontUnchanged();
    void taggedAlbumAtOneSize();
    void cueAlbumAtOneSize_data();
    void cueAlbumAtOneSize();
    void veryLongNameAmongShortOnes();
    void verticalAlignment_data();
    void verticalAlignment();
    void fractionalColumnWidths_data();
    void fractionalColumnWidths();
    void cutoutNamesHatchedOnScreenOnly();
    void listPlacesFollowTheLayout();
    void thinLinesOfEvenWeight_data();
    void thinLinesOfEvenWeight();
    void zeroWidthColumnDrawsNothing();
};

void TestPainter::namesStayInTheirOwnCells_data()
{
    QTest::addColumn<int>("n");
    QTest::newRow("25 rows") << 25;
    QTest::newRow("60 rows") << 60;
    QTest::newRow("104 rows") << 104;
}

void TestPainter::namesStayInTheirOwnCells()
{
    QFETCH(int, n);
    Sleeve sleeve;
    layOut(sleeve, n);
    Sheet &sheet = sleeve.sheet();
    // Every other slot filled, then the others: each name's ink on its own.
    const QImage blank = renderPng(sheet);
    fillSlots(sleeve, n, [](int i) { return i % 2 ? longName(i) : QString(); });
    const Ink odd{renderPng(sheet), blank};
    fillSlots(sleeve, n, [](int i) { return i % 2 ? QString() : longName(i); });
    const Ink even{renderPng(sheet), blank};

    const SheetGeometry g(sheet);
    const QRect everywhere(0, 0, blank.width(), blank.height());
    for (int col : {3, 5}) {
        const Span cols = colSpan(g, col, PngScale);
        QRect above;
        for (int row = SleeveMap::FirstSlotRow; row <= SleeveMap::lastSlotRow(n); ++row) {
            const Ink &ink = (row - SleeveMap::FirstSlotRow) % 2 ? even : odd;
            const Span rows = rowSpan(g, row, PngScale);
            const QRect box = ink.box(rows, cols);
            const QString where = QStringLiteral("N %1, cell (%2, %3): ink %4,%5 %6x%7, rows %8..%9")
                                      .arg(n).arg(row).arg(col)
                                      .arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())
                                      .arg(rows.first).arg(rows.last);
            // Drawn whole inside its cell (no ink of it above or below), of a
            // height one reads on paper: the capitals at least 1.6 pt.
            QVERIFY2(!box.isEmpty(), qPrintable(where));
            QCOMPARE(ink.box({rows.first - 3, rows.last + 3}, cols), box);
            QVERIFY2(box.left() > cols.first + 1 && box.right() < cols.last - 1, qPrintable(where));
            QVERIFY2(box.height() >= 1.6 / 72 * Dpi, qPrintable(where));
            // At least one blank pixel row between it and the name above.
            if (!above.isEmpty())
                QVERIFY2(box.top() > above.bottom() + 1, qPrintable(where));
            above = box;
        }
    }
    // The names put no ink anywhere but in the list's two columns.
    for (const Ink *ink : {&odd, &even}) {
        const QRect all = ink->box({0, blank.height() - 1}, {0, blank.width() - 1});
        const Span listRows{rowSpan(g, SleeveMap::FirstSlotRow, PngScale).first,
                            rowSpan(g, SleeveMap::lastSlotRow(n), PngScale).last};
        QVERIFY(all.top() >= listRows.first && all.bottom() <= listRows.last);
        QCOMPARE(ink->box({0, blank.height() - 1}, {colSpan(g, 3, PngScale).last + 1, colSpan(g, 5, PngScale).first - 1}),
                 QRect());
    }
}

void TestPainter::namesThatFitDrawnAsBefore_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("screen");
    QTest::addColumn<bool>("mixedSizes"); // the list's cells of several sizes, each fitting
    QTest::newRow("PNG, 300 dpi") << PngScale << false << false;
    QTest::newRow("PDF, 1200 dpi") << 1200 / Twips::PerInch << false << false;
    QTest::newRow("screen, 100 %") << 1 / Twips::PerPixel << true << false;
    QTest::newRow("screen, 75 %") << 0.75 / Twips::PerPixel << true << false;
    QTest::newRow("PNG, 300 dpi, sizes 7 to 10 pt") << PngScale << false << true;
    QTest::newRow("screen, 100 %, sizes 7 to 10 pt") << 1 / Twips::PerPixel << true << true;
}

void TestPainter::namesThatFitDrawnAsBefore()
{
    // The fit leaves alone what fits: drawn with the fit on, a sleeve of short
    // names is the very picture the painter gives without it.
    QFETCH(double, scale);
    QFETCH(bool, screen);
    Sleeve sleeve;
    Sheet &sheet = sleeve.sheet();
    const QImage blank = renderAt(sheet, scale, screen);
    fillSlots(sleeve, 25, [](int i) { return QStringLiteral("Трек %1").arg(i); });
    QFETCH(bool, mixedSizes);
    for (int row = 4; mixedSizes && row <= 55; ++row) {
        SelectRange(sheet, 3, quint8(row), 5, quint8(row));
        sheet.SetCellFont(QStringLiteral("Arial"), 7 + row % 4, row % 3 == 0, false, false, false, 0, false, false);
    }
    sheet.SetCellText(3, 3, QStringLiteral("Сборник"));
    sheet.SetCellText(3, 5, QStringLiteral("Диск 1"));
    sheet.setFitText(false);
    const QImage unfitted = renderAt(sheet, scale, screen);
    sheet.setFitText(true);
    const QImage fitted = renderAt(sheet, scale, screen);
    QVERIFY(unfitted != blank);
    QCOMPARE(fitted, unfitted);
}

void TestPainter::longNameAtTwentyFiveRows()
{
    // At its own 11 pt the name wraps to a second line that no 25-row slot
    // holds; fitted, it is drawn on one line inside its slot.
    Sleeve sleeve;
    Sheet &sheet = sleeve.sheet();
    const QString name = QStringLiteral("Трек 001 — длинное название длинного альбома");
    const Ink ink = inkOfNames(sleeve, 25, [&](int i) { return i == 1 ? name : longName(i); });
    const SheetGeometry g(sheet);
    const Span cols = colSpan(g, 3, PngScale);
    const Span row4 = rowSpan(g, 4, PngScale), row5 = rowSpan(g, 5, PngScale);
    const QRect first = ink.box(row4, cols);
    const QRect next = ink.box(row5, cols);
    QVERIFY(first.top() > row4.first && first.bottom() < row4.last);
    QVERIFY(next.top() > first.bottom() + 1);
    // One line: no band of blank rows inside the name's ink, and at least 6 pt high glyphs.
    for (int y = first.top(); y <= first.bottom(); ++y)
        QVERIFY(!ink.box({y, y}, cols).isEmpty() || y == first.top() || y == first.bottom());
    QVERIFY2(first.height() > 0.6 * 6.0 / 72 * Dpi, qPrintable(QString::number(first.height())));
    // The names beside it need far less: they are drawn at its size, as one list.
    QVERIFY(next.height() < first.height());
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    const QVector<DrawnName> drawn = drawnNames(sleeve, {name, longName(2)});
    QVERIFY2(drawn[0].lines.size() == 1 && drawn[1].lines.size() == 1, "one line each");
    QVERIFY2(qAbs(drawn[0].heights.first() - drawn[1].heights.first()) <= 0.25,
             qPrintable(QStringLiteral("%1 pt beside %2 pt").arg(drawn[1].heights.first()).arg(drawn[0].heights.first())));
}

void TestPainter::unfittedTextIsClippedToItsCell()
{
    Sleeve sleeve;
    Sheet &sheet = sleeve.sheet();
    sheet.setFitText(false);
    const QImage without = renderPng(sheet);
    const QString name = QStringLiteral("Трек 001 — очень длинное название, которое не помещается в строку");
    sheet.SetCellText(10, 3, name);
    const Ink ink{renderPng(sheet), without};
    const SheetGeometry g(sheet);
    const Span rows = rowSpan(g, 10, PngScale), cols = colSpan(g, 3, PngScale);
    const QRect inCell = ink.box(rows, cols);
    const QRect everywhere = ink.box({0, without.height() - 1}, {0, without.width() - 1});
    QVERIFY(!inCell.isEmpty());
    QCOMPARE(everywhere, inCell);
    // Its own size, cut at the cell's edges: the two lines run into the top and the foot.
    QVERIFY(inCell.top() <= rows.first + 1 && inCell.bottom() >= rows.last - 1);
}

void TestPainter::tooSmallEvenAtTwoPointsIsClipped()
{
    // A slot 1 pt high: nothing fits, the name is drawn at 2 pt and clipped;
    // as wide as the same name stored at 2 pt in a slot where it fits.
    Sleeve sleeve;
    Sheet &sheet = sleeve.sheet();
    sheet.SetRowHeight(10, 10, 20, false);
    const QImage without = renderPng(sheet);
    sheet.SetCellText(10, 3, longName(1));
    sheet.SetCellText(20, 3, longName(1));
    SelectRange(sheet, 3, 20, 3, 20);
    sheet.SetCellFont(QStringLiteral("Times New Roman"), 2, false, false, false, false, 0, false, false);
    const Ink ink{renderPng(sheet), without};
    const SheetGeometry g(sheet);
    const Span cols = colSpan(g, 3, PngScale);
    const Span row10 = rowSpan(g, 10, PngScale), row20 = rowSpan(g, 20, PngScale);
    const QRect clipped = ink.box(row10, cols), reference = ink.box(row20, cols);
    QCOMPARE(ink.box({row10.first - 10, row10.last + 10}, cols), clipped);
    QVERIFY2(qAbs(clipped.width() - reference.width()) <= 1,
             qPrintable(QStringLiteral("%1 %2").arg(clipped.width()).arg(reference.width())));
    QVERIFY(clipped.height() < reference.height());
}

void TestPainter::storedFontUnchanged()
{
    // Drawn small, the names keep their 11 pt in the cells.
    Sleeve sleeve;
    layOut(sleeve, 104);
    fillSlots(sleeve, 104, longName);
    renderPng(sleeve.sheet());
    for (int i = 0; i < SlotOrder::count(104, sleeve.layout()); ++i) {
        const SlotOrder::Slot s = SlotOrder::at(104, i, sleeve.layout());
        QCOMPARE(int(sleeve.sheet().cell(s.row, s.col).font.size), 220);
    }
}

void TestPainter::taggedAlbumAtOneSize()
{
    // Twelve tracks as their tags give them, three a little too long for the
    // slot: the whole list comes out at one size, each name on one line.
    const QStringList titles{
        QStringLiteral("Закрой за мной дверь, ухожу"), QStringLiteral("Группа крови"),
        QStringLiteral("Мама, мы все тяжело больны"), QStringLiteral("Хочу перемен"),
        QStringLiteral("Пачка сигарет"), QStringLiteral("Кончится лето"),
        QStringLiteral("Перемен (концертная запись)"), QStringLiteral("Муравейник"),
        QStringLiteral("Кукушка"), QStringLiteral("Легенда"), QStringLiteral("Печаль"), QStringLiteral("Война")};
    QStringList names;
    for (const QString &title : titles)
        names.append(QStringLiteral("Кино - %1 - 0:02").arg(title));
    Sleeve sleeve;
    fillSlots(sleeve, 25, [&](int i) { return names.value(i - 1); });
    // The premise: three need 0.7 to 0.74 of their size, the others fit.
    for (int i = 0; i < names.size(); ++i) {
        const double need = needOf(sleeve.sheet(), 4 + i, 3);
        const bool tooLong = i == 0 || i == 2 || i == 6;
        QVERIFY2(tooLong ? need >= 0.7 && need <= 0.74 : need > 1.0,
                 qPrintable(QStringLiteral("%1 needs %2").arg(names[i]).arg(need)));
    }
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    QVector<double> heights;
    const QVector<DrawnName> drawn = drawnNames(sleeve, names);
    for (int i = 0; i < names.size(); ++i) {
        QVERIFY2(drawn[i].lines.size() == 1, qPrintable(names[i]));
        heights += drawn[i].heights;
    }
    QCOMPARE(heights.size(), int(names.join(QLatin1Char(' ')).split(QLatin1Char(' ')).size()));
    const auto [low, high] = std::minmax_element(heights.begin(), heights.end());
    QVERIFY2(*high - *low <= 0.25, qPrintable(QStringLiteral("word heights %1 to %2 pt").arg(*low).arg(*high)));
    // As small as the longest needs: below three quarters of the names' own size.
    sleeve.sheet().setFitText(false);
    const double own = drawnNames(sleeve, {names[1]}).first().heights.first();
    QVERIFY2(*high < 0.75 * own, qPrintable(QStringLiteral("%1 pt, own %2 pt").arg(*high).arg(own)));
}

void TestPainter::cueAlbumAtOneSize_data()
{
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<double>("leastNeed"); // of the two long names
    QTest::addColumn<double>("mostNeed");
    const QStringList shorter{QStringLiteral("Группа крови"), QStringLiteral("Легенда"), QStringLiteral("Кукушка"),
                              QStringLiteral("Город")};
    QTest::newRow("a little long")
        << QStringList{shorter[0], shorter[1], QStringLiteral("Мы ждем перемен"), QStringLiteral("Красно-желтые дни"),
                       shorter[2], shorter[3]}
        << 0.8 << 0.97;
    // Wrapped onto a second line these would come out at 5.5 pt.
    QTest::newRow("long, need 0.6")
        << QStringList{shorter[0], shorter[1], QStringLiteral("Мы ждем перемен, вот они пришли"),
                       QStringLiteral("Красно-желтые дни, дни нашей осени"), shorter[2], shorter[3]}
        << 0.57 << 0.63;
}

void TestPainter::cueAlbumAtOneSize()
{
    // An album of six from a CUE sheet: two names too long for the first
    // column, the others shorter. All six come out at one size, on one line.
    QFETCH(QStringList, titles);
    QByteArray cue = "PERFORMER \"Кино\"\r\nTITLE \"Группа крови\"\r\nFILE \"album.flac\" WAVE\r\n";
    const int starts[] = {0, 285, 533, 827, 1180, 1578}; // seconds
    for (int i = 0; i < titles.size(); ++i)
        cue += QStringLiteral("  TRACK %1 AUDIO\r\n    TITLE \"%2\"\r\n    INDEX 01 %3:%4:00\r\n")
                   .arg(i + 1, 2, 10, QLatin1Char('0'))
                   .arg(titles[i])
                   .arg(starts[i] / 60, 2, 10, QLatin1Char('0'))
                   .arg(starts[i] % 60, 2, 10, QLatin1Char('0'))
                   .toUtf8();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("album.cue"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(cue);
    file.close();

    Sleeve sleeve;
    Sheet &sheet = sleeve.sheet();
    const QImage without = renderPng(sheet);
    QVERIFY(importCueSheet(sleeve, path));
    QCOMPARE(sheet.CellText(6, 3), QStringLiteral("Кино - %1 - 4:54").arg(titles[2]));

    // The premise: two names need that much of their own 11 pt to fit the
    // slot's width, the other four fit.
    QFETCH(double, leastNeed);
    QFETCH(double, mostNeed);
    QStringList names;
    for (int row = 4; row <= 9; ++row) {
        const double need = needOf(sheet, row, 3);
        const bool tooLong = row == 6 || row == 7;
        QVERIFY2(tooLong ? need >= leastNeed && need <= mostNeed : need > 1.0,
                 qPrintable(QStringLiteral("row %1 needs %2").arg(row).arg(need)));
        names.append(sheet.CellText(row, 3));
    }

    const Ink ink{renderPng(sheet), without};
    const Ink own{[&] {
                      sheet.setFitText(false);
                      const QImage image = renderPng(sheet);
                      sheet.setFitText(true);
                      return image;
                  }(),
                  without};
    const SheetGeometry g(sheet);
    const Span cols = colSpan(g, 3, PngScale);
    QVector<int> heights;
    for (int row = 4; row <= 9; ++row) {
        const QRect box = ink.box(rowSpan(g, row, PngScale), cols);
        QVERIFY(!box.isEmpty());
        heights.append(box.height());
        // Smaller than a short name at its own size: the list shrank with its longest.
        if (row == 4)
            QVERIFY2(box.height() < own.box(rowSpan(g, row, PngScale), cols).height(),
                     qPrintable(QString::number(box.height())));
    }
    const auto [low, high] = std::minmax_element(heights.begin(), heights.end());
    QVERIFY2(*high - *low <= 1, qPrintable(QStringLiteral("ink heights %1 to %2").arg(*low).arg(*high)));
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    const QVector<DrawnName> drawn = drawnNames(sleeve, names);
    for (int i = 0; i < names.size(); ++i) {
        QCOMPARE(drawn[i].heights.size(), int(names[i].split(QLatin1Char(' '), Qt::SkipEmptyParts).size()));
        QVERIFY2(drawn[i].lines.size() == 1, qPrintable(names[i]));
        QVERIFY2(qAbs(drawn[i].heights.first() - drawn[0].heights.first()) <= 0.25, qPrintable(names[i]));
    }
    // At the size the longest needs on one line, not far below it.
    sheet.setFitText(false);
    const double ownHeight = drawnNames(sleeve, {names[0]}).first().heights.first();
    QVERIFY2(drawn[0].heights.first() >= 0.95 * leastNeed * ownHeight,
             qPrintable(QStringLiteral("%1 pt, own %2 pt").arg(drawn[0].heights.first()).arg(ownHeight)));
}

void TestPainter::veryLongNameAmongShortOnes()
{
    // One name of 200 characters among short ones: the short ones keep their
    // full size, the long one alone is drawn smaller, inside its slot.
    Sleeve sleeve;
    Sheet &sheet = sleeve.sheet();
    const QString huge = QStringLiteral("Трек ") + QString(195, QLatin1Char('x'));
    QCOMPARE(huge.size(), 200);
    auto name = [&](int i) { return i == 3 ? huge : QStringLiteral("Трек %1 - Дуэт").arg(i); };
    const Ink ink = inkOfNames(sleeve, 25, name);
    sheet.setFitText(false);
    const Ink own{renderPng(sheet), ink.without};
    sheet.setFitText(true);
    const SheetGeometry g(sheet);
    for (int col : {3, 5}) {
        const Span cols = colSpan(g, col, PngScale);
        // Not beside the long one, which unfitted runs over its slot's edges.
        for (int row : {4, 9, 20, 40}) {
            const Span rows = rowSpan(g, row, PngScale);
            QCOMPARE(ink.box(rows, cols), own.box(rows, cols));
        }
    }
    // The long one is drawn whole inside its slot, far smaller, on one line.
    fillSlots(sleeve, 25, [&](int i) { return i == 3 ? huge : QString(); });
    const Ink alone{renderPng(sheet), ink.without};
    const Span rows = rowSpan(g, 6, PngScale), cols = colSpan(g, 3, PngScale);
    const QRect squeezed = alone.box(rows, cols);
    QCOMPARE(alone.box({0, ink.without.height() - 1}, {0, ink.without.width() - 1}), squeezed);
    QVERIFY(squeezed.height() < 0.5 * own.box(rowSpan(g, 4, PngScale), cols).height());
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext (poppler-utils) is not installed");
    // Two sizes on the PDF: the short names' and the long one's.
    fillSlots(sleeve, 25, name);
    const QStringList names{name(1), name(2), huge, name(4)};
    const QVector<DrawnName> drawn = drawnNames(sleeve, names);
    QVERIFY(drawn[2].heights.first() < 0.5 * drawn[0].heights.first());
    sheet.setFitText(false);
    const double ownHeight = drawnNames(sleeve, {name(1)}).first().heights.first();
    for (int i : {0, 1, 3})
        QVERIFY2(qAbs(drawn[i].heights.first() - ownHeight) < 0.01, qPrintable(QString::number(drawn[i].heights.first())));
}

void TestPainter::verticalAlignment_data()
{
    QTest::addColumn<int>("vertical");
    QTest::newRow("top") << 1;
    QTest::newRow("centre") << 2;
    QTest::newRow("bottom") << 3;
}

void TestPainter::verticalAlignment()
{
    // A tall cell: its text stands at the top, in the middle or at the foot.
    QFETCH(int, vertical);
    Sleeve sleeve;
    Sheet &sheet = sleeve.sheet();
    sheet.SetRowHeight(10, 10, 1200, false);
    const QImage without = renderPng(sheet);
    sheet.SetCellText(10, 3, QStringLiteral("Кино"));
    SelectRange(sheet, 3, 10, 3, 10);
    sheet.SetCellAlignment(2, false, qint16(vertical), 0);
    const Ink ink{renderPng(sheet), without};
    const SheetGeometry g(sheet);
    const Span rows = rowSpan(g, 10, PngScale);
    const QRect box = ink.box(rows, colSpan(g, 3, PngScale));
    QVERIFY(!box.isEmpty());
    const int above = box.top() - rows.first, below = rows.last - box.bottom();
    const QString where = QStringLiteral("%1 px above, %2 below").arg(above).arg(below);
    // A line of 11 pt is about 50 px here, the cell 250.
    switch (vertical) {
    case 1: QVERIFY2(above < 20 && below > 150, qPrintable(where)); break;
    case 2: QVERIFY2(qAbs(above - below) < 20, qPrintable(where)); break;
    case 3: QVERIFY2(below < 20 && above > 150, qPrintable(where)); break;
    }
}

void TestPainter::fractionalColumnWidths_data()
{
    QTest::addColumn<int>("width256");
    QTest::addColumn<int>("pixels");
    // round(7 w) + 5 px, halves away from zero.
    QTest::newRow("805/256") << 805 << 27;
    QTest::newRow("a half character: 3.5 px rounds up") << 128 << 9;
    QTest::newRow("just under: 3.47 px rounds down") << 127 << 8;
    QTest::newRow("1/256") << 1 << 5;
    QTest::newRow("27 characters") << 27 * 256 << 194;
    QTest::newRow("none") << 0 << 0;
}

void TestPainter::fractionalColumnWidths()
{
    // A column of a fractional width takes whole pixels on screen, and the
    // next column's edge is drawn where those pixels end.
    QFETCH(int, width256);
    QFETCH(int, pixels);
    QCOMPARE(Twips::fromColumnWidth(width256), pixels * int(Twips::PerPixel));
    Sheet sheet;
    sheet.SetMaxRow(3);
    sheet.SetMaxCol(3);
    sheet.SetColWidth(1, 3, 256 * 4);
    sheet.SetColWidth(2, 2, width256);
    sheet.SetActiveCell(2, 3);
    sheet.SetCellBorder(-1, 1, -1, -1, -1, -1, 0, 0, 0, 0, 0);
    const QImage image = renderAt(sheet, 1 / Twips::PerPixel, true);
    const int y = int(SheetGeometry(sheet).rowTop(2) / Twips::PerPixel) + 5;
    QCOMPARE(darkRun(image, true, y, 0, image.width() - 1), QVector<int>{33 + pixels});
}

void TestPainter::cutoutNamesHatchedOnScreenOnly()
{
    // The names on the cut-out's rows are marked on screen while the cut-out
    // is shown; paper never shows the mark.
    Sleeve sleeve;
    Sheet &sheet = sleeve.sheet();
    const SheetGeometry g(sheet);
    auto screen = [&] {
        QImage image((g.size() / Twips::PerPixel).toSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        SheetPaintOptions o;
        o.range = CellRange{1, 1, sheet.MaxRow(), sheet.MaxCol()};
        o.scale = 1 / Twips::PerPixel;
        o.onePixelLines = true;
        o.markCutoutNames = true;
        paintSheet(p, sheet, g, o);
        return image;
    };
    auto reddish = [](const QImage &image, const QRectF &twips) {
        int count = 0;
        const QRect px = QRectF(twips.topLeft() / Twips::PerPixel, twips.size() / Twips::PerPixel).toRect();
        for (int y = px.top(); y <= px.bottom(); ++y)
            for (int x = px.left(); x <= px.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                count += c.red() > c.green() + 40;
            }
        return count;
    };
    sheet.SetCellText(54, 3, QStringLiteral("Под вырезом"));
    sheet.SetCellText(52, 3, QStringLiteral("Над вырезом"));
    QCOMPARE(namesUnderCutout(sheet).size(), 1);
    QImage image = screen();
    QVERIFY(reddish(image, g.cellRect(54, 3)) > 20);
    QCOMPARE(reddish(image, g.cellRect(52, 3)), 0);
    QCOMPARE(reddish(image, g.cellRect(55, 3)), 0);
    const QImage paper = renderPng(sheet);
    for (int y = 0; y < paper.height(); y += 2)
        for (int x = 0; x < paper.width(); x += 2) {
            const QColor c = paper.pixelColor(x, y);
            QVERIFY(c.red() <= c.green() + 40);
        }
    // A hidden cut-out cuts nothing.
    sleeve.setCutoutHidden(true);
    QVERIFY(namesUnderCutout(sheet).isEmpty());
    QCOMPARE(reddish(screen(), g.cellRect(54, 3)), 0);
}

void TestPainter::listPlacesFollowTheLayout()
{
    // What the painter draws as one list, and what the cut-out cuts, is the
    // layout's list at the row count the sheet is laid out for.
    for (const Layout *layout : Layouts::all()) {
        Sleeve sleeve;
        sleeve.startLayout(*layout);
        for (int n : {layout->rows.start, layout->rows.min, layout->rows.max}) {
            layOut(sleeve, n);
            const Sheet::ListPlaces places = sleeve.sheet().listPlaces();
            QCOMPARE(places.columns.size(), layout->listColumns.size());
            for (int i = 0; i < places.columns.size(); ++i)
                QCOMPARE(places.columns[i], (CellRange{layout->firstSlotRow, layout->listColumns[i],
                                                       layout->lastSlotRow(n), layout->listColumns[i]}));
            for (int i = 0; i < layout->slotCount(n); ++i) {
                const CellPlace slot = layout->slotAt(n, i);
                sleeve.sheet().SetCellText(slot.row, slot.col, QStringLiteral("x"));
            }
            // Only the envelope has a cut-out: three slots of each column under it.
            QCOMPARE(int(namesUnderCutout(sleeve.sheet()).size()),
                     layout->cutoutObjects.isEmpty() ? 0 : 3 * int(layout->listColumns.size()));
        }
        // Undo and documents bring the places back with the sheet.
        const Sheet::Content content = sleeve.sheet().content();
        Sleeve other;
        other.sheet().setContent(content);
        QCOMPARE(other.sheet().listPlaces(), sleeve.sheet().listPlaces());
    }
}

void TestPainter::thinLinesOfEvenWeight_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("screen");
    QTest::addColumn<int>("width");
    for (int zoom : {10, 25, 40, 50, 60, 75, 100, 125, 150, 200, 250, 300, 350, 400})
        QTest::addRow("screen, %d %%", zoom) << zoom / 100.0 / Twips::PerPixel << true << 1;
    // On paper a thin line keeps its 1/96 inch, in whole device pixels.
    QTest::newRow("300 dpi") << PngScale << false << 3;
    QTest::newRow("600 dpi") << 600 / Twips::PerInch << false << 6;
}

void TestPainter::thinLinesOfEvenWeight()
{
    QFETCH(double, scale);
    QFETCH(bool, screen);
    QFETCH(int, width);
    Sleeve sleeve;
    const SheetGeometry g(sleeve.sheet());

    // The left edge of the list, down the front panel: the same solid pixels on every row.
    {
        const QImage image = renderAt(sleeve.sheet(), scale, screen);
        const int x = int(g.colLeft(3) * scale);
        // Not as far as the flap's edge, one narrow column to the left.
        const int side = std::min(4, int((g.colRight(2) - g.colLeft(2)) * scale / 2));
        const int top = int(g.rowTop(4) * scale) + width + 1, bottom = int(g.rowBottom(27) * scale) - width - 1;
        const QVector<int> expected = darkRun(image, true, top, x - side, x + side);
        QCOMPARE(expected.size(), width);
        for (int y = top; y <= bottom; ++y) {
            QCOMPARE(darkRun(image, true, y, x - side, x + side), expected);
            for (int v : expected)
                QCOMPARE(image.pixel(v, y), qRgb(0, 0, 0));
        }
    }

    // The lines under the back panel's rows, across column 3 (clear of the
    // cut-out): each as wide as the others and solid black.
    sleeve.setListGridShown(true);
    const QImage image = renderAt(sleeve.sheet(), scale, screen);
    const Span cols = colSpan(g, 3, scale);
    const int reach = int(g.rowBottom(29) * scale - g.rowTop(29) * scale) / 2 - 1;
    if (reach < width)
        return; // rows thinner than their lines: nothing apart to look at
    for (int row = 29; row <= 50; ++row) {
        const int y = int(g.rowBottom(row) * scale);
        for (int px = cols.first + 8; px < cols.last - 8; px += 3) {
            const QVector<int> dark = darkRun(image, false, px, y - reach, y + reach);
            QCOMPARE(dark.size(), width);
            for (int v : dark)
                QCOMPARE(image.pixel(px, v), qRgb(0, 0, 0));
        }
    }
}

void TestPainter::zeroWidthColumnDrawsNothing()
{
    // A column of no width with text and edges above and below: nothing of it
    // shows, at any zoom and on paper.
    Sheet sheet;
    sheet.SetMaxRow(3);
    sheet.SetMaxCol(3);
    sheet.SetColWidth(1, 3, 256 * 10);
    sheet.SetColWidth(2, 2, 0);
    sheet.SetCellText(2, 2, QStringLiteral("Невидимый"));
    sheet.SetActiveCell(2, 2);
    sheet.SetCellBorder(-1, -1, -1, 1, 1, -1, 0, 0, 0, 0, 0);
    sheet.SetActiveCell(1, 2);
    sheet.SetCellBorder(-1, -1, -1, 3, 3, -1, 0, 0, 0, 0, 0);
    for (double scale : {1 / Twips::PerPixel, 0.6 / Twips::PerPixel, 4 / Twips::PerPixel, PngScale}) {
        const QImage image = renderAt(sheet, scale, scale < PngScale);
        QImage white(image.size(), image.format());
        white.fill(Qt::white);
        QCOMPARE(image, white);
    }
}

QTEST_MAIN(TestPainter)
#include "test_painter.moc"
