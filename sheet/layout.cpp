/*
 * Answers questions about a sleeve from its layout's data: translated words, slot cells, the
 * list's rectangle, the picture's place and the spine's line.
 */
#include "sheet/layout.h"

#include "sheet/sheet.h"
#include "sheet/sheetgeometry.h"
#include "sheet/sheetlayout.h"

#include <QCoreApplication>

#include <algorithm>

QString Layout::caption() const
{
    return said(captionText);
}

QString Layout::said(const char *words)
{
    return QCoreApplication::translate("Layout", words);
}

// With 52 slots per column (the envelope at N = 25), index 60 is entry 8 of the second column: row
// 12, column 5.
CellPlace Layout::slotAt(int n, int index) const
{
    const int perColumn = slotsPerColumn(n);
    return slot(index / perColumn, index % perColumn);
}

CellRange Layout::listArea(int n) const
{
    // List order need not be sheet order, so the outer columns are searched for; listColumns must
    // not be empty.
    const auto [first, last] = std::minmax_element(listColumns.begin(), listColumns.end());
    return CellRange{firstSlotRow, *first, lastSlotRow(n), *last};
}

void selectCell(Sheet &sheet, const CellPlace &cell)
{
    SelectRange(sheet, quint8(cell.col), quint8(cell.row), quint8(cell.col), quint8(cell.row));
}

void selectRange(Sheet &sheet, const CellRange &range)
{
    SelectRange(sheet, quint8(range.col1), quint8(range.row1), quint8(range.col2), quint8(range.row2));
}

QString spineText(const QString &header1, const QString &header2)
{
    // With one heading missing the sum is the other alone, without a dash.
    if (header1.isEmpty() || header2.isEmpty())
        return header1 + header2;
    return header1 + QStringLiteral(" — ") + header2;
}

PicturePlace picturePlace(const Layout &layout, const Sheet &sheet)
{
    const QPointF origin = SheetGeometry(sheet).rangeRect(sheet.PrintArea()).topLeft();
    return {layout.pictureName, layout.picturePlace.translated(-origin)};
}
