#include "sleeve.h"

#include "conversion.h"
#include "protectionguard.h"
#include "sheetlayout.h"
#include "sheettemplate.h"

#include <algorithm>

Sleeve::Sleeve(QObject *parent) : QObject(parent)
{
    reset();
}

void Sleeve::reset()
{
    loadBuiltInTemplate(m_sheet);
    m_rowsText = QString::number(SleeveMap::StartRowCount);
    m_upDown = SleeveMap::StartRowCount;
    m_setca = false;
    m_wyr2 = false;
    m_documentModified = 0;
    m_previousRowCount = SleeveMap::StartRowCount;
    m_sheet.SetEnableProtection(true);
    SelectRange(m_sheet, 3, 3, 3, 3);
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

void Sleeve::setSetca(bool checked)
{
    if (checked == m_setca)
        return;
    m_setca = checked;
    emit controlsChanged();
    setcaClick();
}

void Sleeve::setWyr2(bool checked)
{
    if (checked == m_wyr2)
        return;
    m_wyr2 = checked;
    emit controlsChanged();
    wyr2Click();
}

void Sleeve::setDocumentModified(quint8 modified)
{
    m_documentModified = modified ? 1 : 0;
}

void Sleeve::setcaClick()
{
    const int n = rowCount();
    ProtectionGuard guard(m_sheet);
    if (m_setca) {
        SelectRange(m_sheet, 3, 4, 5, quint8(2 * n + 5));
        m_sheet.SetCellBorder(-1, -1, -1, -1, 1, -1, 0, 0, 0, 0, 0);
    } else {
        SelectRange(m_sheet, 3, 4, 5, quint8(2 * n + 4));
        m_sheet.SetCellBorder(-1, -1, -1, -1, 0, -1, 0, 0, 0, 0, 0);
    }
    SelectRange(m_sheet, 3, quint8(n + 3), 5, quint8(n + 3));
    m_sheet.SetCellBorder(-1, -1, -1, -1, 3, -1, 0, 0, 0, 0, 0);
}

void Sleeve::wyr2Click()
{
    for (int id : SleeveMap::CutoutObjects)
        m_sheet.ObjectVisible(id, !m_wyr2);
}
