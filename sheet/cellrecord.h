#pragma once

#include "sheet/celltypes.h"

#include <QString>

class Sheet;

// A cell as one line of text: the cell text, "*\", then thirteen font and
// alignment fields each closed by "\", as in "Track01.mp3*\Arial\220\0\0\0\0\0\0\0\3\0\2\0\".
// Records stay QString in memory; only the document file reduces them to
// code page 1251.

// What a record tells the cell it is applied to.
struct CellRecordValue {
    // A record of exactly three characters (a document's flags line) changes nothing.
    bool changesCell = true;
    bool hasText = false; // the text is only set when the record holds a "*"
    QString text;
    QString fontName;     // empty when the record closes no field at all
    int sizePoints = 12;  // whole points, as SetCellFont takes them
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    quint32 color = 0;
    bool outline = false;
    bool shadow = false;
    qint16 horizontal = 2;
    bool wrap = false;
    qint16 vertical = 3;
    qint16 orientation = 0;
};

// The sheet's two record operations.

// The record of cell (row, col) carrying `text` instead of the cell's own text.
// Leaves (row, col) the active cell.
QString BuildCellRecord(Sheet &sheet, const QString &text, int row, int col);
// Parses and writes; on a conversion error the cell stays as it was.
void ApplyCellRecord(Sheet &sheet, const QString &record, int row, int col);

// The steps they are made of, for readers that check a whole file before
// they change anything.
namespace CellRecord {

// A record from a cell's values, without a sheet.
QString format(const QString &text, const CellFont &font, const CellAlignment &alignment);

// Reads a record without touching any sheet. Throws SleeveError with the
// conversion error when a number field does not convert.
CellRecordValue parse(const QString &record);

// Writes a parsed record into cell (row, col), which is left the active cell.
void applyValue(Sheet &sheet, const CellRecordValue &value, int row, int col);

// Cell (fromRow, col) passed to (toRow, col) through its record, as the row
// count change moves slots: the text, the font in whole points (a font without
// a name becomes "Arial") and the alignment; borders stay where they are.
// The same as building the record and applying it, without forming the text;
// which cell is active afterwards is left open.
void copyThrough(Sheet &sheet, int fromRow, int toRow, int col);

} // namespace CellRecord
