#pragma once

class Sleeve;

// Lays the sleeve out for the row count now in `rows`, as its layout says:
// every entry kept in its slot with its text, font and alignment, the drawings
// that follow the list moved with it. Refuses a count that is no integer or
// that no document of the layout could carry before touching anything.
void ChangeRowCount(Sleeve &sleeve);

// The row count in `rows`; throws SleeveError when it is no integer or lies
// outside the counts a sleeve of its layout and its document can hold.
int checkedRowCount(const Sleeve &sleeve);
