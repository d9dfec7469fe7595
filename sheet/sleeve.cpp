#include "sheet/sleeve.h"

#include "sheet/conversion.h"
#include "sheet/layout.h"
#include "sheet/layouts.h"
#include "sheet/protectionguard.h"

#include <algorithm>

Sleeve::Sleeve(QObject *parent) : QObject(parent), m_layout(&Layouts::envelope())
{
    reset();
}

void Sleeve::reset()
{
    SheetChangeBatch batch(m_sheet);
    m_layout->loadSheet(m_sheet);
    m_rowsText = QString::number(m_layout->rows.start);
    m_upDown = m_layout->rows.start;
    m_listGridShown = false;
    m_cutoutHidden = false;
    m_previousRowCount = m_layout->rows.start;
    m_sheet.SetEnableProtection(true);
    selectCell(m_sheet, m_layout->header1);
    setDocumentModified(0);
    emit controlsChanged();
}

void Sleeve::setRowsText(const QString &text)
{
    if (text == m_rowsText)
        return;
    m_rowsText = text;
    emit controlsChanged();
}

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

void Sleeve::setDocumentModified(quint8 modified)
{
    modified = modified ? 1 : 0;
    if (modified == m_documentModified)
        return;
    m_documentModified = modified;
    emit documentModifiedChanged(modified == 1);
}

bool Sleeve::Snapshot::holdsSameAs(const Snapshot &o) const
{
    return layout == o.layout && rowsText == o.rowsText && upDown == o.upDown && listGridShown == o.listGridShown
        && cutoutHidden == o.cutoutHidden && previousRowCount == o.previousRowCount
        && sheet.holdsSameAs(o.sheet);
}

Sleeve::Snapshot Sleeve::snapshot() const
{
    return Snapshot{m_layout, m_sheet.content(), m_rowsText, m_upDown, m_listGridShown, m_cutoutHidden, m_previousRowCount};
}

void Sleeve::restore(const Snapshot &s)
{
    m_layout = s.layout;
    m_sheet.setContent(s.sheet);
    m_rowsText = s.rowsText;
    m_upDown = s.upDown;
    m_listGridShown = s.listGridShown;
    m_cutoutHidden = s.cutoutHidden;
    m_previousRowCount = s.previousRowCount;
    emit controlsChanged();
}

void Sleeve::applyListGrid()
{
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
    if (const int fold = m_layout->listFoldRow ? m_layout->listFoldRow(n) : 0) {
        selectRange(m_sheet, CellRange{fold, list.col1, fold, list.col2});
        m_sheet.SetCellBorder(-1, -1, -1, -1, 3, -1, 0, 0, 0, 0, 0);
    }
}

void Sleeve::applyCutout()
{
    for (int id : m_layout->cutoutObjects)
        m_sheet.ObjectVisible(id, !m_cutoutHidden);
}
