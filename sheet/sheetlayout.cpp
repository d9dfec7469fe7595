#include "sheet/sheetlayout.h"

#include "sheet/sheet.h"
#include "sheet/sheetgeometry.h"

#include <QCoreApplication>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(SheetLayout)
};

} // namespace

PicturePlace picturePlace(const Sheet &sheet)
{
    using namespace SleeveMap;
    const SheetGeometry g(sheet);
    const double top = g.rowTop(FirstSlotRow) + FrontPanelTwips;
    const QRectF face(QPointF(g.colLeft(Header1Col), top), QPointF(g.colRight(Header2Col), top + BackPanelTwips));
    return {QStringLiteral("back"), face.translated(-g.rangeRect(sheet.PrintArea()).topLeft())};
}

void SelectRange(Sheet &sheet, quint8 startCol, quint8 startRow, quint8 endCol, quint8 endRow)
{
    sheet.SetSelStartCol(startCol);
    sheet.SetSelStartRow(startRow);
    sheet.SetSelEndCol(endCol);
    sheet.SetSelEndRow(endRow);
}

void applySlotStyle(Sheet &sheet)
{
    sheet.SetCellFont(QStringLiteral("Arial"), 11, false, false, false, false, 0, false, false);
    sheet.SetCellAlignment(3, false, 2, 0);
}

QString notLaidOutMessage(qint64 n)
{
    return Text::tr("Лист не размечен под количество строк %1: сначала примените его.").arg(n);
}

void LayoutRowHeights(Sheet &sheet, int n)
{
    using namespace SleeveMap;
    const int a = FrontPanelTwips / n;
    const int r1 = FrontPanelTwips - n * a;
    for (int row = 4; row <= n + 3; ++row)
        sheet.SetRowHeight(row, row, qint16(a), false);
    if (r1 > 0) {
        const int s1 = n / r1;
        for (int k = 0; k < r1; ++k)
            sheet.SetRowHeight(4 + k * s1, 4 + k * s1, qint16(a + 1), false);
    }

    const int b = BackPanelTwips / (n + 2);
    const int r2 = BackPanelTwips - (n + 2) * b;
    for (int row = n + 4; row <= 2 * n + 5; ++row)
        sheet.SetRowHeight(row, row, qint16(b), false);
    if (r2 > 0) {
        const int s2 = (n + 2) / r2;
        for (int k = 0; k < r2; ++k) {
            sheet.SetRowHeight(n + 4 + k * s2, n + 4 + k * s2, qint16(b + 1), false);
            sheet.Repaint();
        }
    }
}
