#pragma once

#include <QRectF>
#include <QString>
#include <QtGlobal>

class Sheet;

// Where the sleeve lies on the sheet for a row count N.
namespace SleeveMap {
constexpr int HeaderRow = 3;
constexpr int Header1Col = 3;
constexpr int Header2Col = 5;
constexpr int FirstSlotRow = 4;
constexpr int MinRowCount = 2;
constexpr int MaxRowCount = 104;       // the most a document carries
constexpr int StartRowCount = 25;
constexpr int FrontPanelTwips = 6375;
constexpr int BackPanelTwips = 6885;

// Fold objects stay on the fold row, cut-out objects on the last three back rows.
constexpr int FoldObjects[] = {7, 8};
constexpr int CutoutObjects[] = {9, 3, 11};

inline int slotsPerColumn(int n) { return 2 * n + 2; }
inline int lastSlotRow(int n) { return 2 * n + 5; }
inline int foldRow(int n) { return n + 3; }
inline int maxRowFor(int n) { return 2 * n + 9; }
// What the row count change prints: the sleeve and its flaps, down to the row below it.
constexpr int PrintAreaLastCol = 6;
inline int printAreaLastRow(int n) { return 2 * n + 6; }
// List column i = 1 or 2 lies in sheet column 2i+1.
inline int slotColumn(int i) { return 2 * i + 1; }
inline int slotRow(int k) { return k + 3; }
// The cut-out lies on the last three back rows: the last three slots of each column.
constexpr int CutoutSlots = 3;

}

// The sleeve's picture place: its name and outline, in twips from the top-left
// corner of the print area. The envelope's is its back face: the list columns
// over the back panel, which keeps its printed height whatever the row count.
struct PicturePlace {
    QString name;
    QRectF rect;
};
PicturePlace picturePlace(const Sheet &sheet);

// Selects a rectangle by four 8-bit numbers: start column, start row, end column, end row.
void SelectRange(Sheet &sheet, quint8 startCol, quint8 startRow, quint8 endCol, quint8 endRow);

// Shares the fixed panel heights among the N front and N+2 back rows.
void LayoutRowHeights(Sheet &sheet, int n);

// The selected cells get the style of a list slot: "Arial" 11, centred.
void applySlotStyle(Sheet &sheet);

// What a command says when `rows` holds a count the sheet is not laid out for:
// typed, but not applied.
QString notLaidOutMessage(qint64 n);
