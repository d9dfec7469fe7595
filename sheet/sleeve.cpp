/*
 * Holds one sheet together with the state of the controls beside it and keeps the two in step. A
 * setter returns early when nothing changes; otherwise it stores the value, emits controlsChanged
 * and, where the sheet shows that value, redraws the part concerned. Starting a layout and
 * restoring a snapshot write the fields directly and signal once at the end, so no switch handler
 * runs halfway. Every change the sheet reports also copies the headings to the spines and other
 * places the layout names.
 */
#include "sheet/sleeve.h"

#include "sheet/conversion.h"
#include "sheet/listnames.h"
#include "sheet/layout.h"
#include "sheet/layouts.h"
#include "sheet/protectionguard.h"

#include <algorithm>

Sleeve::Sleeve(QObject *parent) : QObject(parent), m_layout(&Layouts::envelope())
{
    // Connected before reset so that the first layout is covered too. Qt calls slots in the order
    // they were connected, so views connected later find the spines already filled.
    connect(&m_sheet, &Sheet::changed, this, &Sleeve::showHeadingsOnSpines);
    reset();
}

void Sleeve::reset()
{
    startLayout(*m_layout);
    setDocumentModified(0);
}

// Keeps only the address of the layout, which must therefore outlive its use here. The hole and
// stock are reset before applyRing, which reads both.
void Sleeve::startLayout(const Layout &layout)
{
    SheetChangeBatch batch(m_sheet);
    m_layout = &layout;
    m_layout->loadSheet(m_sheet);
    markListPlaces(m_sheet, *m_layout, m_layout->rows.start);
    m_spineReadsUp = true;
    m_hole = LargeHole;
    m_stock.reset();
    m_stockStart = 1;
    m_rowsText = QString::number(m_layout->rows.start);
    m_upDown = m_layout->rows.start;
    m_listGridShown = false;
    m_cutoutHidden = false;
    m_previousRowCount = m_layout->rows.start;
    m_sheet.SetEnableProtection(true);
    applyRing();
    selectCell(m_sheet, m_layout->header1);
    emit controlsChanged();
}

void Sleeve::setRowsText(const QString &text)
{
    if (text == m_rowsText)
        return;
    m_rowsText = text;
    emit controlsChanged();
}

// Converts the text at each call, so a caller must be ready for the conversion error whenever the
// user has left something other than an integer.
int Sleeve::rowCount() const
{
    return StrToInt(m_rowsText);
}

int Sleeve::upDownMin() const
{
    return m_layout->rows.min;
}

int Sleeve::upDownMax() const
{
    return m_layout->rows.arrowsMax;
}

void Sleeve::setUpDownPosition(int position)
{
    // Clamped before the comparison: with a range of 25 to 100, asking for 120 while standing at
    // 100 changes nothing and emits nothing. The rows text is not touched.
    position = std::clamp(position, upDownMin(), upDownMax());
    if (position == m_upDown)
        return;
    m_upDown = position;
    emit controlsChanged();
}

void Sleeve::setListGridShown(bool checked)
{
    if (checked == m_listGridShown)
        return;
    m_listGridShown = checked;
    emit controlsChanged();
    applyListGrid();
}

void Sleeve::setCutoutHidden(bool checked)
{
    if (checked == m_cutoutHidden)
        return;
    m_cutoutHidden = checked;
    emit controlsChanged();
    applyCutout();
}

void Sleeve::setSpineReadsUp(bool up)
{
    if (up == m_spineReadsUp)
        return;
    m_spineReadsUp = up;
    emit controlsChanged();
    applySpineDirection();
}

void Sleeve::setHoleMillimetres(int millimetres)
{
    // Anything but 18 becomes 41, so 20 gives the large hole.
    millimetres = millimetres == SmallHole ? SmallHole : LargeHole;
    if (millimetres == m_hole)
        return;
    m_hole = millimetres;
    emit controlsChanged();
    applyRing();
}

void Sleeve::setStock(const std::optional<LabelStock> &stock)
{
    // A layout without applyDisc drops the stock, even one passed in explicitly.
    const std::optional<LabelStock> kept = m_layout->applyDisc ? stock : std::nullopt;
    if (kept == m_stock)
        return;
    m_stock = kept;
    m_stockStart = std::clamp(m_stockStart, 1, m_stock ? m_stock->labelCount() : 1);
    emit controlsChanged();
    applyRing();
}

void Sleeve::setStockStart(int start)
{
    // With 24 labels, 30 becomes 24 and 0 becomes 1. The inner max keeps the upper bound from
    // falling below the lower, which std::clamp requires.
    start = std::clamp(start, 1, m_stock ? std::max(1, m_stock->labelCount()) : 1);
    if (start == m_stockStart)
        return;
    m_stockStart = start;
    emit controlsChanged();
}

// A stock whose hole is 0 falls back to the switch, 41 or 18 mm.
double Sleeve::drawnHoleMillimetres() const
{
    return m_stock && m_stock->holeMm > 0 ? m_stock->holeMm : double(m_hole);
}

void Sleeve::applyRing()
{
    SheetChangeBatch batch(m_sheet);
    // Either function may be absent from a layout, so each is tested before the call. Without a
    // stock the disc function is given a diameter of 0.
    if (m_layout->applyHole)
        m_layout->applyHole(*m_layout, m_sheet, drawnHoleMillimetres());
    if (m_layout->applyDisc)
        m_layout->applyDisc(*m_layout, m_sheet, m_stock ? m_stock->diameterMm : 0.0);
}

void Sleeve::setDocumentModified(quint8 modified)
{
    // Folded to 0 or 1 first, so that going from 1 to 2 does not signal a change.
    modified = modified ? 1 : 0;
    if (modified == m_documentModified)
        return;
    m_documentModified = modified;
    emit documentModifiedChanged(modified == 1);
}

bool Sleeve::Snapshot::holdsSameAs(const Snapshot &o) const
{
    // Layouts are compared by address, so two equal copies of a layout would count as different. A
    // field added to Snapshot must be added here, in snapshot() and in restore().
    return layout == o.layout && rowsText == o.rowsText && upDown == o.upDown && listGridShown == o.listGridShown
        && cutoutHidden == o.cutoutHidden && previousRowCount == o.previousRowCount
        && spineReadsUp == o.spineReadsUp && hole == o.hole && stock == o.stock && stockStart == o.stockStart
        && sheet.holdsSameAs(o.sheet);
}

Sleeve::Snapshot Sleeve::snapshot() const
{
    // Filled by position: the order must match the declaration in Snapshot, since swapping two of
    // the ints would still compile.
    return Snapshot{m_layout, m_sheet.content(), m_rowsText, m_upDown, m_listGridShown, m_cutoutHidden, m_previousRowCount,
                    m_spineReadsUp, m_hole, m_stock, m_stockStart};
}

void Sleeve::restore(const Snapshot &s)
{
    // Set before the content, because a change reported by the sheet runs showHeadingsOnSpines,
    // which looks up its cells through this pointer.
    m_layout = s.layout;
    m_sheet.setContent(s.sheet);
    m_rowsText = s.rowsText;
    m_upDown = s.upDown;
    m_listGridShown = s.listGridShown;
    m_cutoutHidden = s.cutoutHidden;
    m_previousRowCount = s.previousRowCount;
    m_spineReadsUp = s.spineReadsUp;
    m_hole = s.hole;
    m_stock = s.stock;
    m_stockStart = s.stockStart;
    emit controlsChanged();
}

void Sleeve::applyListGrid()
{
    // Read before anything is touched: if the rows text is no integer, this throws and leaves the
    // sheet and its selection alone.
    const int n = rowCount();
    SheetChangeBatch batch(m_sheet);
    ProtectionGuard guard(m_sheet);
    CellRange list = m_layout->listArea(n);
    if (m_listGridShown) {
        selectRange(m_sheet, list);
        m_sheet.SetCellBorder(-1, -1, -1, -1, 1, -1, 0, 0, 0, 0, 0);
    } else {
        // The foot of the last row is the sleeve's outline: it stays.
        --list.row2;
        selectRange(m_sheet, list);
        m_sheet.SetCellBorder(-1, -1, -1, -1, 0, -1, 0, 0, 0, 0, 0);
    }
    // Drawn last, since either branch above may have overwritten the fold line. A layout with no
    // fold has no function here or returns 0.
    if (const int fold = m_layout->listFoldRow ? m_layout->listFoldRow(n) : 0) {
        selectRange(m_sheet, CellRange{fold, list.col1, fold, list.col2});
        m_sheet.SetCellBorder(-1, -1, -1, -1, 3, -1, 0, 0, 0, 0, 0);
    }
}

void Sleeve::applyCutout()
{
    // The objects are only hidden, never removed, so the cut-out can come back unchanged.
    for (int id : m_layout->cutoutObjects)
        m_sheet.ObjectVisible(id, !m_cutoutHidden);
}

void Sleeve::applySpineDirection()
{
    SheetChangeBatch batch(m_sheet);
    const qint16 orientation = m_spineReadsUp ? TextOrientation::Up : TextOrientation::Down;
    for (const CellPlace &spine : m_layout->spineCells) {
        // SetCellAlignment takes all four settings at once, so the present three are read and
        // handed back and only the orientation changes. It works on the selection, which is why
        // each spine is selected first and the first heading at the end.
        const CellAlignment a = m_sheet.cell(spine.row, spine.col).align;
        selectCell(m_sheet, spine);
        m_sheet.SetCellAlignment(a.horizontal, a.wrap, a.vertical, orientation);
    }
    selectCell(m_sheet, m_layout->header1);
}

void Sleeve::showHeadingsOnSpines()
{
    if (m_layout->spineCells.isEmpty() && m_layout->headingCopies.isEmpty())
        return;
    const CellPlace h1 = m_layout->header1;
    const CellPlace h2 = m_layout->header2;
    // While a layout is being loaded, the sheet may still be smaller than the layout's places, so
    // a missing heading cell ends the work quietly.
    if (!m_sheet.isValidCell(h1.row, h1.col) || !m_sheet.isValidCell(h2.row, h2.col))
        return;
    const QString header1 = m_sheet.CellText(h1.row, h1.col);
    const QString header2 = m_sheet.CellText(h2.row, h2.col);
    // Written into the cells directly: this runs while the change is being
    // told, before the views repaint, and must not tell it again.
    auto show = [this](const CellPlace &cell, const QString &text) {
        if (m_sheet.isValidCell(cell.row, cell.col))
            m_sheet.cellRef(cell.row, cell.col).text = text;
    };
    for (const CellPlace &spine : m_layout->spineCells)
        show(spine, spineText(header1, header2));
    // Heading 1 copies the first heading; any other number copies the second.
    for (const Layout::HeadingCopy &copy : m_layout->headingCopies)
        show(copy.cell, copy.heading == 1 ? header1 : header2);
}
