#include "sheet/sheetpainter.h"

#include "sheet/sheet.h"
#include "sheet/sheetgeometry.h"

#include <QFont>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr double LineTwips = 15.0;        // one pixel at 96 dpi
constexpr double TextPaddingTwips = 30.0; // two pixels each side

QPen linePen(const SheetPaintOptions &o, qint16 style, quint32 color)
{
    QPen pen(toQColor(color));
    pen.setWidthF(std::max(LineTwips * o.scale, 1.0));
    pen.setCapStyle(Qt::FlatCap);
    if (style == BorderStyle::FoldLine)
        pen.setDashPattern({1.0, 2.0});
    return pen;
}

class Mapper
{
public:
    Mapper(const SheetGeometry &g, const SheetPaintOptions &o)
        : m_o(o), m_topLeft(g.colLeft(o.range.col1), g.rowTop(o.range.row1))
    {
    }
    QPointF map(const QPointF &twips) const { return m_o.origin + (twips - m_topLeft) * m_o.scale; }
    QRectF map(const QRectF &twips) const { return QRectF(map(twips.topLeft()), map(twips.bottomRight())); }

private:
    const SheetPaintOptions &m_o;
    QPointF m_topLeft;
};

QFont cellFont(const CellFont &f, double scale, double deviceDpi)
{
    QFont font(f.name.isEmpty() ? QStringLiteral("Arial") : f.name);
    // Sizes are set for the device itself: the painter is never scaled, so the
    // font's point size is what the glyphs measure on the device.
    const double twips = std::max<int>(f.size, 20);
    font.setPointSizeF(twips * scale * 72.0 / deviceDpi);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strikeOut);
    return font;
}

int textFlags(const CellAlignment &a)
{
    int flags = 0;
    switch (a.horizontal) {
    case 3: flags |= Qt::AlignHCenter; break;
    case 4: flags |= Qt::AlignRight; break;
    default: flags |= Qt::AlignLeft; break;
    }
    switch (a.vertical) {
    case 1: flags |= Qt::AlignTop; break;
    case 3: flags |= Qt::AlignBottom; break;
    default: flags |= Qt::AlignVCenter; break;
    }
    if (a.wrap)
        flags |= Qt::TextWordWrap;
    return flags;
}

void drawObject(QPainter &p, const DrawingObject &o, const QRectF &box)
{
    switch (o.shape) {
    case ObjectShape::LineFalling:
        p.drawLine(box.topLeft(), box.bottomRight());
        break;
    case ObjectShape::LineRising:
        p.drawLine(box.bottomLeft(), box.topRight());
        break;
    case ObjectShape::ArcUpperLeft: {
        // Quarter of the ellipse centred on the box's lower-right corner.
        QPainterPath path(box.bottomLeft());
        path.arcTo(QRectF(box.left(), box.top(), 2 * box.width(), 2 * box.height()), 180.0, -90.0);
        p.drawPath(path);
        break;
    }
    case ObjectShape::ArcUpperRight: {
        // Quarter of the ellipse centred on the box's lower-left corner.
        QPainterPath path(box.topLeft());
        path.arcTo(QRectF(box.left() - box.width(), box.top(), 2 * box.width(), 2 * box.height()),
                   90.0, -90.0);
        p.drawPath(path);
        break;
    }
    }
}

} // namespace

void paintSheet(QPainter &p, const Sheet &sheet, const SheetGeometry &g, const SheetPaintOptions &o)
{
    const Mapper m(g, o);
    const CellRange &r = o.range;
    const double dpi = p.device() ? p.device()->logicalDpiY() : 96.0;

    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const QRectF area = m.map(g.rangeRect(r));
    p.fillRect(area, Qt::white);
    p.setClipRect(area, Qt::IntersectClip);

    if (sheet.showGridLines()) {
        p.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 0));
        for (int row = r.row1; row <= r.row2; ++row)
            for (int col = r.col1; col <= r.col2; ++col)
                p.drawRect(m.map(g.cellRect(row, col)));
    }

    // Text, clipped to its cell.
    for (int row = r.row1; row <= r.row2; ++row) {
        for (int col = r.col1; col <= r.col2; ++col) {
            const Cell &c = sheet.cell(row, col);
            if (c.text.isEmpty())
                continue;
            const QRectF cellRect = m.map(g.cellRect(row, col));
            if (cellRect.width() <= 0 || cellRect.height() <= 0)
                continue;
            const double pad = TextPaddingTwips * o.scale;
            const QRectF textRect = cellRect.adjusted(pad, 0, -pad, 0);
            p.save();
            p.setClipRect(cellRect, Qt::IntersectClip);
            p.setFont(cellFont(c.font, o.scale, dpi));
            p.setPen(toQColor(c.font.color));
            p.drawText(textRect, textFlags(c.align), c.text);
            p.restore();
        }
    }

    // Borders: each cell draws its own edges.
    for (int row = r.row1; row <= r.row2; ++row) {
        for (int col = r.col1; col <= r.col2; ++col) {
            const CellBorder &b = sheet.cell(row, col).border;
            const QRectF rect = m.map(g.cellRect(row, col));
            auto edge = [&](qint16 style, quint32 color, QPointF a, QPointF z) {
                if (style == BorderStyle::None || style == BorderStyle::Keep)
                    return;
                p.setPen(linePen(o, style, color));
                p.drawLine(a, z);
            };
            edge(b.left, b.leftColor, rect.topLeft(), rect.bottomLeft());
            edge(b.right, b.rightColor, rect.topRight(), rect.bottomRight());
            edge(b.top, b.topColor, rect.topLeft(), rect.topRight());
            edge(b.bottom, b.bottomColor, rect.bottomLeft(), rect.bottomRight());
        }
    }

    // Drawing objects.
    p.setBrush(Qt::NoBrush);
    p.setPen(linePen(o, BorderStyle::Thin, 0));
    for (int id : sheet.objectIds()) {
        const DrawingObject *obj = sheet.object(id);
        if (obj->visible)
            drawObject(p, *obj, m.map(g.objectBox(*obj)));
    }

    if (o.showSelection) {
        const CellRange sel = sheet.selectedRange();
        const QRectF selRect = m.map(g.rangeRect(sel));
        p.fillRect(selRect, QColor(0x33, 0x66, 0xCC, 0x30));
        QPen pen(QColor(0x22, 0x44, 0x99));
        pen.setWidthF(2.0);
        p.setPen(pen);
        p.drawRect(selRect);
    }
    p.restore();
}

SheetPaintOptions printPlacement(const Sheet &sheet, const SheetGeometry &g, const QRectF &printable,
                                 double dpi)
{
    SheetPaintOptions o;
    o.range = sheet.PrintArea();
    const QSizeF twips = g.rangeRect(o.range).size();
    o.scale = dpi / Twips::PerInch;
    if (twips.width() > 0 && twips.height() > 0) {
        const double fit = std::min(printable.width() / twips.width(), printable.height() / twips.height());
        o.scale = std::min(o.scale, fit);
    }
    const double height = twips.height() * o.scale;
    o.origin = QPointF(printable.left(), printable.top() + (printable.height() - height) / 2.0);
    return o;
}

void applyPrintSettings(QPagedPaintDevice &device)
{
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                     QMarginsF(0.1, 0.1, 0.1, 0.1), QPageLayout::Inch));
}

bool printSheetTo(QPagedPaintDevice &device, const Sheet &sheet)
{
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const SheetGeometry geometry(sheet);
    const double dpi = device.logicalDpiX();
    const QRect paintRect = device.pageLayout().paintRectPixels(int(dpi));
    const QRectF printable(0, 0, paintRect.width(), paintRect.height());
    paintSheet(painter, sheet, geometry, printPlacement(sheet, geometry, printable, dpi));
    return painter.end();
}
