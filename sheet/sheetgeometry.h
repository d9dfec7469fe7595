#pragma once

#include "sheet/celltypes.h"

#include <QPointF>
#include <QRectF>
#include <QVector>

class Sheet;

// Sizes on paper. The sheet keeps rows in twips (1/1440 inch) and columns in
// 1/256 of a character; a character of the default font is 7 px at 96 dpi, a
// column of w characters is round(7 w) + 5 px, and 1 px is 15 twips.
namespace Twips {
constexpr double PerInch = 1440.0;
constexpr double PerPixel = 15.0; // at 96 dpi
constexpr double PerPoint = 20.0;
constexpr double PerMillimetre = PerInch / 25.4;
int fromColumnWidth(int width256);
inline double toMillimetres(double twips) { return twips / PerMillimetre; }
}

// Where every row and column of a sheet lies, in twips from the sheet's top-left corner.
class SheetGeometry
{
public:
    explicit SheetGeometry(const Sheet &sheet);

    int rowCount() const { return m_rowTop.size() - 1; }
    int colCount() const { return m_colLeft.size() - 1; }
    double rowTop(int row) const { return m_rowTop[row - 1]; }
    double rowBottom(int row) const { return m_rowTop[row]; }
    double colLeft(int col) const { return m_colLeft[col - 1]; }
    double colRight(int col) const { return m_colLeft[col]; }
    QRectF cellRect(int row, int col) const;
    QRectF rangeRect(const CellRange &range) const;
    QSizeF size() const { return {m_colLeft.last(), m_rowTop.last()}; }

    // A fractional place: column col + f means f of the way across column col.
    QPointF place(float x, float y) const;
    QRectF objectBox(const DrawingObject &o) const;

    // The cell under a point in twips, clamped to the sheet.
    int rowAt(double y) const;
    int colAt(double x) const;

private:
    static double along(const QVector<double> &edges, float pos);
    QVector<double> m_rowTop;  // edges: m_rowTop[r-1] is the top of row r
    QVector<double> m_colLeft;
};
