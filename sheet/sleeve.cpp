#include "sheet/sleeve.h"

#include "sheet/conversion.h"
#include "sheet/protectionguard.h"
#include "sheet/sheetlayout.h"
#include "sheet/sheettemplate.h"

#include <algorithm>

Sleeve::Sleeve(QObject *parent) : QObject(parent)
{
    reset();
}

void Sleeve::reset()
{
    SheetChangeBatch batch(m_sheet);
    loadBuiltInTemplate(m_sheet);
    m_rowsText = QString::number(SleeveMap::StartRowCount);
    m_upDown = SleeveMap::StartRowCount;
    m_listGridShown = false;
    m_cutoutHidden = false;
    m_previousRowCount = SleeveMap::StartRowCount;
    m_sheet.SetEnableProtection(true);
    SelectRange(m_sheet, 3, 3, 3, 3);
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

void Sleeve::setUpDownPosition(int position)
{
    position = std::clamp(position, UpDownMin, UpDownMax);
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
    return rowsText == o.rowsText && upDown == o.upDown && listGridShown == o.listGridShown
        && cutoutHidden == o.cutoutHidden && previousRowCount == o.previousRowCount
        && sheet.holdsSameAs(o.sheet);
}

Sleeve::Snapshot Sleeve::snapshot() const
{
    return Snapshot{m_sheet.content(), m_rowsText, m_upDown, m_listGridShown, m_cutoutHidden, m_previousRowCount};
}

void Sleeve::restore(const Snapshot &s)
{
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
    if (m_listGridShown) {
        SelectRange(m_sheet, 3, 4, 5, quint8(2 * n + 5));
        m_sheet.SetCellBorder(-1, -1, -1, -1, 1, -1, 0, 0, 0, 0, 0);
    } else {
        SelectRange(m_sheet, 3, 4, 5, quint8(2 * n + 4));
        m_sheet.SetCellBorder(-1, -1, -1, -1, 0, -1, 0, 0, 0, 0, 0);
    }
    SelectRange(m_sheet, 3, quint8(n + 3), 5, quint8(n + 3));
    m_sheet.SetCellBorder(-1, -1, -1, -1, 3, -1, 0, 0, 0, 0, 0);
}

void Sleeve::applyCutout()
{
    for (int id : SleeveMap::CutoutObjects)
        m_sheet.ObjectVisible(id, !m_cutoutHidden);
}
