#include "sheet/caselayouts.h"

#include "sheet/layout.h"
#include "sheet/sheet.h"
#include "sheet/sheetgeometry.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

// A disc case drawn at its true size: its columns are whole pixels at 96 dpi
// (the sheet's column rule), chosen so that every part and every sum of parts
// lies within a tenth of a millimetre or two of the case's size; its rows are
// twips. The list band keeps its printed height whatever N is, its N rows share
// it; the rows above and below the band keep theirs.
struct CaseShape {
    // A row of the case: one of the rows above the list (from 1), a list row,
    // or one of the rows below it.
    struct Row {
        enum Kind { Above, ListFirst, ListLast, Below } kind = Above;
        int index = 0;
        int at(int aboveCount, int n) const
        {
            switch (kind) {
            case Above: return index;
            case ListFirst: return aboveCount + 1;
            case ListLast: return aboveCount + n;
            case Below: return aboveCount + n + index;
            }
            return index;
        }
    };
    struct Band {
        Row top, bottom;
        int col1 = 1, col2 = 1;
    };
    struct Line {
        Band band;
        enum Edge { Outline, RightEdge } edge = Outline;
        qint16 style = BorderStyle::Thin;
    };
    struct Style {
        Band band;
        qint16 size = 200; // twentieths of a point
        bool bold = false;
        qint16 horizontal = 3;
        qint16 orientation = TextOrientation::None;
    };
    struct Ellipse {
        int id;
        QRectF twips; // on the sheet, from its top-left corner
    };

    QVector<int> columnPixels;
    QVector<int> rowsAbove; // twips
    int listTwips = 0;
    QVector<int> rowsBelow;
    QVector<Line> lines;
    QVector<Style> styles;
    QVector<Band> merged;
    QVector<Ellipse> ellipses;
    bool landscape = false;
    // The disc label: the ring's outer edge, its hole, and the hole's centre in twips.
    int discObject = 0;
    int holeObject = 0;
    QPointF holeCentre;

    int aboveCount() const { return int(rowsAbove.size()); }
    int rowCount(int n) const { return aboveCount() + n + int(rowsBelow.size()); }
    CellRange range(const Band &b, int n) const
    {
        return CellRange{b.top.at(aboveCount(), n), b.col1, b.bottom.at(aboveCount(), n), b.col2};
    }
};

namespace {

using Row = CaseShape::Row;
using Band = CaseShape::Band;

constexpr Row above(int index) { return {Row::Above, index}; }
constexpr Row below(int index) { return {Row::Below, index}; }
constexpr Row ListFirst{Row::ListFirst, 0};
constexpr Row ListLast{Row::ListLast, 0};

constexpr double TwipsPerMm = Twips::PerMillimetre;

// The sheet's width for a column of `pixels` whole pixels at 96 dpi: five
// pixels at the least, the narrowest a column that is there can be.
int widthForPixels(int pixels)
{
    return pixels <= 0 ? 0 : std::max(1, int(std::lround((pixels - 5) * 256.0 / 7.0)));
}

// Fractional places of the sheet, the inverse of SheetGeometry::place.
float fractionalCol(const SheetGeometry &g, double x)
{
    const int col = g.colAt(x);
    const double width = g.colRight(col) - g.colLeft(col);
    return float(col + (width > 0 ? (x - g.colLeft(col)) / width : 0.0));
}

float fractionalRow(const SheetGeometry &g, double y)
{
    const int row = g.rowAt(y);
    const double height = g.rowBottom(row) - g.rowTop(row);
    return float(row + (height > 0 ? (y - g.rowTop(row)) / height : 0.0));
}

void placeEllipse(Sheet &sheet, int id, const QRectF &twips)
{
    const SheetGeometry g(sheet);
    sheet.SetObjectPosition(id, fractionalCol(g, twips.left()), fractionalRow(g, twips.top()),
                            fractionalCol(g, twips.right()), fractionalRow(g, twips.bottom()));
}

// Heights, merged cells, ellipses and the print area for N rows. The
// ellipses lie at `boxes` on paper, in the order of the shape's.
void settleRows(const CaseShape &s, Sheet &sheet, int n, const QVector<QRectF> &boxes)
{
    int row = 1;
    for (int h : s.rowsAbove)
        sheet.SetRowHeight(row, row, qint16(h), false), ++row;
    // The band's twips shared as evenly as whole twips allow, the taller rows first.
    for (int k = 0; k < n; ++k, ++row)
        sheet.SetRowHeight(row, row, qint16(s.listTwips / n + (k < s.listTwips % n ? 1 : 0)), false);
    for (int h : s.rowsBelow)
        sheet.SetRowHeight(row, row, qint16(h), false), ++row;

    QVector<CellRange> merged;
    for (const Band &b : s.merged)
        merged.append(s.range(b, n));
    sheet.setMergedRanges(merged);
    for (int i = 0; i < s.ellipses.size(); ++i)
        placeEllipse(sheet, s.ellipses[i].id, boxes[i]);
    sheet.setPrintArea(CellRange{1, 1, sheet.MaxRow(), sheet.MaxCol()});
}

void buildCase(const Layout &layout, Sheet &sheet)
{
    const CaseShape &s = *layout.shape;
    const int n = layout.rows.start;
    sheet.SetMaxRow(1);
    sheet.SetMaxCol(1);
    sheet.cellRef(1, 1) = Sheet::defaultCell();
    sheet.SetMaxCol(int(s.columnPixels.size()));
    sheet.SetMaxRow(s.rowCount(n));
    sheet.clearObjects();
    sheet.setTextRing({});
    for (int c = 1; c <= sheet.MaxCol(); ++c)
        sheet.SetColWidth(c, c, widthForPixels(s.columnPixels[c - 1]));
    for (int r = 1; r <= sheet.MaxRow(); ++r)
        for (int c = 1; c <= sheet.MaxCol(); ++c)
            sheet.cellRef(r, c) = Sheet::defaultCell();

    for (const CaseShape::Style &st : s.styles) {
        const CellRange r = s.range(st.band, n);
        for (int row = r.row1; row <= r.row2; ++row) {
            for (int col = r.col1; col <= r.col2; ++col) {
                Cell &cell = sheet.cellRef(row, col);
                cell.font.size = st.size;
                cell.font.bold = st.bold;
                cell.align.horizontal = st.horizontal;
                cell.align.orientation = st.orientation;
                cell.align.wrap = st.orientation == TextOrientation::None;
            }
        }
    }
    for (const CaseShape::Line &line : s.lines) {
        const CellRange r = s.range(line.band, n);
        for (int row = r.row1; row <= r.row2; ++row) {
            for (int col = r.col1; col <= r.col2; ++col) {
                CellBorder &b = sheet.cellRef(row, col).border;
                if (line.edge == CaseShape::Line::RightEdge) {
                    b.right = line.style;
                    continue;
                }
                if (col == r.col1)
                    b.left = line.style;
                if (col == r.col2)
                    b.right = line.style;
                if (row == r.row1)
                    b.top = line.style;
                if (row == r.row2)
                    b.bottom = line.style;
            }
        }
    }
    for (const CaseShape::Ellipse &e : s.ellipses) {
        DrawingObject o;
        o.id = e.id;
        o.shape = ObjectShape::Ellipse;
        sheet.addObject(o);
    }
    if (s.holeObject) {
        DrawingObject o;
        o.id = s.holeObject;
        o.shape = ObjectShape::Ellipse;
        sheet.addObject(o);
        sheet.setTextRing({s.discObject, s.holeObject});
    }
    QVector<QRectF> boxes;
    for (const CaseShape::Ellipse &e : s.ellipses)
        boxes.append(e.twips);
    settleRows(s, sheet, n, boxes);

    sheet.setShowGridLines(false);
    sheet.SetViewScale(100);
    sheet.setPrintLandscape(layout.orientation == QPageLayout::Landscape);
    sheet.SetActiveCell(layout.header1.row, layout.header1.col);
    sheet.SetEnableProtection(true);
}

// Rows enter and leave at the foot of the list: every entry keeps its slot,
// the new rows take the look of the last list row.
void layOutCaseRows(const Layout &layout, Sheet &sheet, int previous, int n)
{
    const CaseShape &s = *layout.shape;
    const int first = layout.firstSlotRow;
    // The ellipses keep their places on paper, and their size: the disc of a
    // sheet of labels is its own (the list's band keeps its height, so the
    // rows around them do not move).
    QVector<QRectF> boxes;
    {
        const SheetGeometry g(sheet);
        for (const CaseShape::Ellipse &e : s.ellipses) {
            const DrawingObject *o = sheet.object(e.id);
            boxes.append(o ? g.objectBox(*o) : e.twips);
        }
    }
    if (n > previous) {
        sheet.SetMaxRow(sheet.MaxRow() + n - previous);
        sheet.InsertCells(first + previous, 1, first + n - 1, sheet.MaxCol(), 2);
    } else if (n < previous) {
        sheet.DeleteCells(first + n, 1, first + previous - 1, sheet.MaxCol(), 2);
        sheet.SetMaxRow(sheet.MaxRow() - (previous - n));
    }
    settleRows(s, sheet, n, boxes);
}

// A circle about the disc's centre, `millimetres` across.
QRectF ringBox(const CaseShape &s, double millimetres)
{
    const double radius = millimetres * TwipsPerMm / 2;
    return QRectF(s.holeCentre - QPointF(radius, radius), s.holeCentre + QPointF(radius, radius));
}

void placeHole(const Layout &layout, Sheet &sheet, double millimetres)
{
    placeEllipse(sheet, layout.shape->holeObject, ringBox(*layout.shape, millimetres));
}

// A label of a sheet may be a little larger or smaller than the built-in
// disc: the print area keeps its size (its margins hold 127 mm) and the
// rows and columns stay, only the outer edge moves.
void placeDisc(const Layout &layout, Sheet &sheet, double millimetres)
{
    const CaseShape &s = *layout.shape;
    const QRectF builtIn = s.ellipses.first().twips;
    placeEllipse(sheet, s.discObject, millimetres > 0 ? ringBox(s, millimetres) : builtIn);
}

int columnsLeft(const CaseShape &s, int col)
{
    int pixels = 0;
    for (int c = 1; c < col; ++c)
        pixels += s.columnPixels[c - 1];
    return pixels * int(Twips::PerPixel);
}

int rowsTop(const CaseShape &s, int row)
{
    int twips = 0;
    for (int r = 1; r < row; ++r)
        twips += s.rowsAbove[r - 1];
    return twips;
}

Layout caseLayout(const char *name, const char *caption, const Layout::Words &words, const CaseShape &shape)
{
    Layout l;
    l.name = QString::fromLatin1(name);
    l.captionText = caption;
    l.words = words;
    l.shape = &shape;
    l.firstSlotRow = shape.aboveCount() + 1;
    l.slotsPerColumn = [](int n) { return n; };
    l.sheetBuilder = buildCase;
    l.rowRule = layOutCaseRows;
    l.orientation = shape.landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    return l;
}

// Twips of a length in millimetres.
constexpr int mm(double millimetres)
{
    return int(millimetres * TwipsPerMm + 0.5);
}

// The jewel case: the front booklet 120 x 120 mm above the tray card 151 x 118
// mm, whose 138 mm face carries the list in two columns between two 6.5 mm
// spines. Columns: margin, spine 24 px (6.35 mm), face 34 + 227 + 0 + 227 + 34
// px (138.11 mm; the booklet is its middle 454 px, 120.12 mm), spine, margin:
// the tray 570 px, 150.81 mm.
const CaseShape &jewelShape()
{
    static const CaseShape s = [] {
        CaseShape c;
        c.columnPixels = {20, 24, 34, 227, 0, 227, 34, 24, 20};
        const int booklet = mm(120), tray = mm(118);
        c.rowsAbove = {300, 1500, 1500, 1100, booklet - 4100, 500, 400};
        c.rowsBelow = {400, 300};
        c.listTwips = tray - 800;
        const Band bookletBand{above(2), above(5), 4, 6};
        const Band trayBand{above(7), below(1), 2, 8};
        c.lines = {{bookletBand, CaseShape::Line::Outline, BorderStyle::Thin},
                   {trayBand, CaseShape::Line::Outline, BorderStyle::Thin},
                   {Band{above(7), below(1), 2, 2}, CaseShape::Line::RightEdge, BorderStyle::FoldLine},
                   {Band{above(7), below(1), 7, 7}, CaseShape::Line::RightEdge, BorderStyle::FoldLine}};
        c.styles = {{Band{above(3), above(3), 4, 6}, 440, true},
                    {Band{above(4), above(4), 4, 6}, 320, false},
                    {Band{above(7), below(1), 2, 2}, 180, true, 3, TextOrientation::Up},
                    {Band{above(7), below(1), 8, 8}, 180, true, 3, TextOrientation::Up},
                    {Band{ListFirst, ListLast, 4, 6}, 180, false, 2}};
        c.merged = {Band{above(3), above(3), 4, 6}, Band{above(4), above(4), 4, 6},
                    Band{above(7), below(1), 2, 2}, Band{above(7), below(1), 8, 8}};
        return c;
    }();
    return s;
}

// The DVD box's cover, landscape: back 129.5 mm with the list, spine 14 mm,
// front 129.5 mm with the headings; 183 mm high. Columns: back 20 + 225 + 0 +
// 225 + 20 px (129.65 mm), spine 53 px (14.02 mm), front 489 px (129.38 mm),
// margin: 1032 px, 273.05 mm. With its margin it fills a Letter page across
// to a twentieth of a millimetre (that page shrinks it by 0.02 %). The margin
// stands on the right only: the page's own margin is the left one.
const CaseShape &dvdShape()
{
    static const CaseShape s = [] {
        CaseShape c;
        c.columnPixels = {20, 225, 0, 225, 20, 53, 489, 5};
        const int height = mm(183);
        c.rowsAbove = {300, 1600, 1200};
        c.rowsBelow = {400, 300};
        c.listTwips = height - 3200;
        c.landscape = true;
        const Band cover{above(2), below(1), 1, 7};
        c.lines = {{cover, CaseShape::Line::Outline, BorderStyle::Thin},
                   {Band{above(2), below(1), 5, 5}, CaseShape::Line::RightEdge, BorderStyle::FoldLine},
                   {Band{above(2), below(1), 6, 6}, CaseShape::Line::RightEdge, BorderStyle::FoldLine}};
        c.styles = {{Band{above(2), above(2), 7, 7}, 520, true},
                    {Band{above(3), above(3), 7, 7}, 360, false},
                    {Band{above(2), above(2), 2, 4}, 280, true},
                    {Band{above(3), above(3), 2, 4}, 220, false},
                    {Band{above(2), below(1), 6, 6}, 260, true, 3, TextOrientation::Up},
                    {Band{ListFirst, ListLast, 2, 4}, 220, false, 2}};
        c.merged = {Band{above(2), above(2), 2, 4}, Band{above(3), above(3), 2, 4},
                    Band{above(2), below(1), 6, 6}};
        return c;
    }();
    return s;
}

// The disc label: a disc of 117 mm (442 px, 116.95 mm) with its centre hole,
// the headings above the hole, the list below it in the ring.
const CaseShape &labelShape()
{
    static const CaseShape s = [] {
        CaseShape c;
        c.columnPixels = {20, 442, 20};
        const double disc = 442 * Twips::PerPixel;
        c.rowsAbove = {300, 850, 750, 500, 2480};
        c.listTwips = 1653;
        c.rowsBelow = {int(disc) - 850 - 750 - 500 - 2480 - 1653, 300};
        const double left = 20 * Twips::PerPixel;
        const QRectF discBox(left, 300, disc, disc);
        c.ellipses = {{1, discBox}};
        c.discObject = 1;
        c.holeObject = 2;
        c.holeCentre = discBox.center();
        c.styles = {{Band{above(3), above(3), 2, 2}, 320, true},
                    {Band{above(4), above(4), 2, 2}, 240, false},
                    {Band{ListFirst, ListLast, 2, 2}, 180, false}};
        return c;
    }();
    return s;
}

} // namespace

const Layout &jewelLayout()
{
    static const Layout layout = [] {
        const CaseShape &s = jewelShape();
        Layout l = caseLayout(
            "jewel", QT_TRANSLATE_NOOP("Layout", "Вкладыш для коробки CD"),
            {QT_TRANSLATE_NOOP("Layout", "новый вкладыш"),
             QT_TRANSLATE_NOOP("Layout", "Вкладыш отправлен на принтер «%1», задание %2."),
             QT_TRANSLATE_NOOP("Layout", "Вкладыш сохранён в %1"),
             QT_TRANSLATE_NOOP("Layout",
                               "Вкладыш (%1 × %2 мм) не помещается на бумаге %3 (%4 × %5 мм) с полями %6 мм.")},
            s);
        l.header1 = {3, 4};
        l.header2 = {4, 4};
        l.listColumns = {4, 6};
        l.rows = {5, 60, 20, 60, 5};
        l.spineCells = {{s.aboveCount(), 2}, {s.aboveCount(), 8}};
        l.picturePlace = QRectF(columnsLeft(s, 4), rowsTop(s, 2), 454 * Twips::PerPixel, mm(120));
        l.pictureName = QStringLiteral("booklet");
        return l;
    }();
    return layout;
}

const Layout &dvdLayout()
{
    static const Layout layout = [] {
        const CaseShape &s = dvdShape();
        Layout l = caseLayout(
            "dvd", QT_TRANSLATE_NOOP("Layout", "Обложка для коробки DVD"),
            {QT_TRANSLATE_NOOP("Layout", "новая обложка"),
             QT_TRANSLATE_NOOP("Layout", "Обложка отправлена на принтер «%1», задание %2."),
             QT_TRANSLATE_NOOP("Layout", "Обложка сохранена в %1"),
             QT_TRANSLATE_NOOP("Layout",
                               "Обложка (%1 × %2 мм) не помещается на бумаге %3 (%4 × %5 мм) с полями %6 мм.")},
            s);
        l.header1 = {2, 7};
        l.header2 = {3, 7};
        l.listColumns = {2, 4};
        l.rows = {10, 80, 25, 80, 10};
        l.spineCells = {{2, 6}};
        l.headingCopies = {{{2, 2}, 1}, {{3, 2}, 2}};
        // The front below its headings.
        l.picturePlace = QRectF(columnsLeft(s, 7), rowsTop(s, 4), 489 * Twips::PerPixel, mm(183) - 2800);
        l.pictureName = QStringLiteral("front");
        return l;
    }();
    return layout;
}

const Layout &labelLayout()
{
    static const Layout layout = [] {
        const CaseShape &s = labelShape();
        Layout l = caseLayout(
            "label", QT_TRANSLATE_NOOP("Layout", "Наклейка на диск"),
            {QT_TRANSLATE_NOOP("Layout", "новая наклейка"),
             QT_TRANSLATE_NOOP("Layout", "Наклейка отправлена на принтер «%1», задание %2."),
             QT_TRANSLATE_NOOP("Layout", "Наклейка сохранена в %1"),
             QT_TRANSLATE_NOOP("Layout",
                               "Наклейка (%1 × %2 мм) не помещается на бумаге %3 (%4 × %5 мм) с полями %6 мм.")},
            s);
        l.header1 = {3, 2};
        l.header2 = {4, 2};
        l.listColumns = {2};
        l.rows = {3, 16, 8, 16, 3};
        l.cutObjects = {1, 2};
        l.applyHole = placeHole;
        l.applyDisc = placeDisc;
        l.picturePlace = s.ellipses.first().twips;
        l.pictureName = QStringLiteral("disc");
        return l;
    }();
    return layout;
}
