#include "sheet/cellrecord.h"

#include "sheet/conversion.h"
#include "sheet/sheet.h"
#include "files/sleeveerror.h"

#include <QStringList>

#include <algorithm>

namespace {

constexpr QChar Star = u'*';
constexpr QChar Backslash = u'\\';
constexpr int FieldCount = 13;

QString flagText(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

bool isSet(const QString &field)
{
    return field == QLatin1String("1");
}

// Colours are written unsigned; the reader also takes the upper half of the
// range back, so that every colour the sheet holds survives a document.
quint32 colorValue(const QString &field)
{
    int value = 0;
    if (tryStrToInt(field, value))
        return quint32(value);
    bool allDigits = !field.isEmpty();
    for (QChar ch : field)
        allDigits = allDigits && ch.isDigit() && ch.unicode() < 128;
    bool ok = false;
    const uint unsignedValue = allDigits ? field.toUInt(&ok, 10) : 0;
    if (!ok)
        throw SleeveError(conversionErrorText(field));
    return unsignedValue;
}

void takeField(CellRecordValue &v, int number, const QString &field)
{
    switch (number) {
    case 1: v.fontName = field; break;
    case 2: {
        // Twentieths of a point to whole points; nothing below one point.
        const qint16 points = qint16(StrToInt(field) / 20);
        v.sizePoints = points <= 0 ? 12 : points;
        break;
    }
    case 3: v.bold = isSet(field); break;
    case 4: v.italic = isSet(field); break;
    case 5: v.underline = isSet(field); break;
    case 6: v.strikeOut = isSet(field); break;
    case 7: v.color = colorValue(field); break;
    case 8: v.outline = isSet(field); break;
    case 9: v.shadow = isSet(field); break;
    case 10: v.horizontal = qint16(StrToInt(field)); break;
    case 11: v.wrap = isSet(field); break;
    case 12: v.vertical = qint16(StrToInt(field)); break;
    case 13: v.orientation = qint16(StrToInt(field)); break;
    default: break; // further fields are counted and ignored
    }
    if (v.fontName.isEmpty())
        v.fontName = QStringLiteral("Arial");
}

// A record as the writer makes it: the text, "*\" and thirteen fields, each
// closed by "\". Read from the end, the text may hold any "*" and "\".
// Returns the position of the "*" that closes the text, or -1 for any other form.
qsizetype completeFormStar(const QString &record)
{
    if (!record.endsWith(Backslash))
        return -1;
    int backslashes = 0;
    for (qsizetype p = record.size() - 1; p >= 0; --p) {
        if (record[p] != Backslash)
            continue;
        if (++backslashes == FieldCount + 1)
            return p > 0 && record[p - 1] == Star ? p - 1 : -1;
    }
    return -1;
}

// Records of any other form (hand-made, cut short, with extra fields) are read
// as the sleeve's documents always were: every "*" sets the text anew, and a
// "\" after collected characters closes a field.
void scanRecord(const QString &record, CellRecordValue &v)
{
    int fieldNumber = 1;
    QString buffer;
    const qsizetype length = record.size();
    for (qsizetype p = 0; p < length; ++p) {
        buffer.append(record[p]);
        if (record[p] == Star) {
            buffer.chop(1);
            v.hasText = true;
            v.text = buffer;
            buffer.clear();
        }
        if (p + 1 < length && record[p + 1] == Backslash && !buffer.isEmpty()) {
            takeField(v, fieldNumber++, buffer.mid(1));
            buffer.clear();
        }
    }
}

} // namespace

QString CellRecord::format(const QString &text, const CellFont &font, const CellAlignment &alignment)
{
    const QString sep(Backslash);
    QString record;
    record.reserve(text.size() + font.name.size() + 40);
    record += text;
    record += Star;
    record += sep;
    for (const QString &field :
         {font.name, QString::number(font.size), flagText(font.bold), flagText(font.italic),
          flagText(font.underline), flagText(font.strikeOut), QString::number(font.color),
          flagText(font.outline), flagText(font.shadow), QString::number(alignment.horizontal),
          flagText(alignment.wrap), QString::number(alignment.vertical),
          QString::number(alignment.orientation)}) {
        record += field;
        record += sep;
    }
    return record;
}

QString BuildCellRecord(Sheet &sheet, const QString &text, int row, int col)
{
    sheet.SetActiveCell(row, col);
    return CellRecord::format(text, sheet.GetCellFont(), sheet.GetCellAlignment());
}

CellRecordValue CellRecord::parse(const QString &record)
{
    CellRecordValue v;
    if (record.size() == 3) {
        v.changesCell = false;
        return v;
    }
    const qsizetype star = completeFormStar(record);
    if (star < 0) {
        scanRecord(record, v);
        return v;
    }
    v.hasText = true;
    v.text = record.left(star);
    const QStringList fields = record.mid(star + 2, record.size() - star - 3).split(Backslash);
    for (int i = 0; i < FieldCount; ++i)
        takeField(v, i + 1, fields[i]);
    return v;
}

void CellRecord::applyValue(Sheet &sheet, const CellRecordValue &v, int row, int col)
{
    sheet.SetActiveCell(row, col);
    if (!v.changesCell)
        return;
    if (v.hasText)
        sheet.SetText(v.text);
    sheet.SetCellFont(v.fontName, v.sizePoints, v.bold, v.italic, v.underline, v.strikeOut, v.color,
                      v.outline, v.shadow);
    sheet.SetCellAlignment(v.horizontal, v.wrap, v.vertical, v.orientation);
    sheet.SetActiveCell(row, col);
}

void ApplyCellRecord(Sheet &sheet, const QString &record, int row, int col)
{
    CellRecord::applyValue(sheet, CellRecord::parse(record), row, col);
}

void CellRecord::copyThrough(Sheet &sheet, int fromRow, int toRow, int col)
{
    const Cell &from = sheet.cell(fromRow, col);
    const QString text = from.text;
    // A "\" in the font name would split the record's fields differently:
    // such a cell goes the long way, so it fares exactly as its record does.
    if (from.font.name.contains(Backslash)) {
        const QString record = BuildCellRecord(sheet, text, fromRow, col);
        sheet.SetCellText(toRow, col, text);
        ApplyCellRecord(sheet, record, toRow, col);
        return;
    }
    CellFont font = from.font;
    const CellAlignment alignment = from.align;
    if (font.name.isEmpty())
        font.name = QStringLiteral("Arial");
    const int points = qint16(font.size / 20);
    font.size = qint16(std::clamp(points <= 0 ? 12 : points, 1, 1638) * 20);
    sheet.SetCellText(toRow, col, text);
    Cell &to = sheet.cellRef(toRow, col);
    to.font = font;
    to.align = alignment;
}
