#pragma once

// The paper envelope's cell map: where its headings, list, fold and cut-out
// lie for a row count N. Only the envelope's own layout, its built-in sheet
// and its tests read it; everything else asks the sleeve's layout.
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
