#pragma once

#include <QtGlobal>

class Sheet;
class Sleeve;

// Lays the sleeve out for the row count now in `rows`: two list rows per unit,
// one in each panel, every entry kept in its slot with its text, font and
// alignment, the fold and cut-out drawings following the panels. Refuses a
// count that is no integer or lies outside 2..104 before touching anything.
void ChangeRowCount(Sleeve &sleeve);

// The row count in `rows`; throws SleeveError when it is no integer or lies
// outside 2..104, the counts a sleeve and its document can hold.
int checkedRowCount(const Sleeve &sleeve);

// After a row has entered at `start`: the slots from `start` to the end of a
// sleeve of `n` rows take the text and style of the cell below them, and the
// cell just below the last slot is emptied in "Arial" 11, centred.
void ShiftSlotsUp(Sheet &sheet, int n, quint8 start);
// Before the row at `start` goes: cells from `start` to row 2n+extra pass their
// text and style one row down.
void ShiftSlotsDown(Sheet &sheet, int n, int start, int extra);
