/*
 * Turns a sheet's row heights and column widths into running sums of edges in twips, and answers
 * every question of place from them. The sums are taken once, in the constructor: after a change
 * of size a new geometry is needed. Going from cell to paper reads or interpolates edges; going
 * back searches them.
 */
#include "sheet/sheetgeometry.h"

#include "sheet/sheet.h"

#include <algorithm>
#include <cmath>

int Twips::fromColumnWidth(int width256)
{
    if (width256 <= 0)
        return 0;
    // The default width 2048 gives 56 + 5 = 61 pixels, 915 twips. Zero returns earlier, or a
    // column of no width would still take the 5 pixels.
    const int pixels = int(std::lround(7.0 * width256 / 256.0)) + 5;
    return pixels * int(PerPixel);
}

SheetGeometry::SheetGeometry(const Sheet &sheet)
{
    m_rowTop.reserve(sheet.MaxRow() + 1);
    m_rowTop.append(0);
    for (int r = 1; r <= sheet.MaxRow(); ++r)
        m_rowTop.append(m_rowTop.last() + sheet.RowHeight(r));
    m_colLeft.reserve(sheet.MaxCol() + 1);
    m_colLeft.append(0);
    for (int c = 1; c <= sheet.MaxCol(); ++c)
        m_colLeft.append(m_colLeft.last() + Twips::fromColumnWidth(sheet.ColWidth(c)));
}

QRectF SheetGeometry::cellRect(int row, int col) const
{
    return QRectF(QPointF(colLeft(col), rowTop(row)), QPointF(colRight(col), rowBottom(row)));
}

QRectF SheetGeometry::rangeRect(const CellRange &range) const
{
    return QRectF(QPointF(colLeft(range.col1), rowTop(range.row1)),
                  QPointF(colRight(range.col2), rowBottom(range.row2)));
}

double SheetGeometry::along(const QVector<double> &edges, float pos)
{
    const int count = edges.size() - 1;
    const double whole = std::floor(double(pos));
    int index = int(whole);
    double fraction = double(pos) - whole;
    // With edges 0, 100, 200, 400 the place 3.25 is 200 + 0.25 * 200 = 250. Places before column
    // or row 1 fall on the first edge, those from count + 1 on the last.
    if (index < 1)
        return edges.first();
    if (index > count)
        return edges.last();
    return edges[index - 1] + fraction * (edges[index] - edges[index - 1]);
}

QPointF SheetGeometry::place(float x, float y) const
{
    return {along(m_colLeft, x), along(m_rowTop, y)};
}

QRectF SheetGeometry::objectBox(const DrawingObject &o) const
{
    return QRectF(place(o.x1, o.y1), place(o.x2, o.y2)).normalized();
}

static int indexAt(const QVector<double> &edges, double pos)
{
    // The first edge beyond the point has the cell's own number as its index: with edges 0, 100,
    // 200 the point 100 gives 2, so a shared edge belongs to the later cell. The clamp needs at
    // least one row or column.
    auto it = std::upper_bound(edges.begin(), edges.end(), pos);
    int index = int(it - edges.begin());
    return std::clamp(index, 1, int(edges.size()) - 1);
}

int SheetGeometry::rowAt(double y) const
{
    return indexAt(m_rowTop, y);
}

int SheetGeometry::colAt(double x) const
{
    return indexAt(m_colLeft, x);
}
