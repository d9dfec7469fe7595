#pragma once


class Sheet;
struct Layout;

// The list slots as one list, in the layout's list order (on the envelope
// column 3 from row 4 to row 2N+5, then column 5 over the same rows).
// Playlists fill them from the first on, drops after the last filled one.
namespace SlotOrder {

struct Slot {
    int row;
    int col;
};

// Every slot of every list column; a row count below 1 leaves no slots at all.
int count(int n, const Layout &layout);
// The slot at `index`, counted from 0 in slot order.
Slot at(int n, int index, const Layout &layout);
// Throws SleeveError when the sheet is not laid out far enough for N rows (the
// text of `rows` was changed but not applied). Call it before count() and at().
void checkOnSheet(const Sheet &sheet, int n, const Layout &layout);

} // namespace SlotOrder
