// The document reader's second half on reused sleeves, as documents are opened
// one after another in the window: whatever was open before, checked contents
// lay the sheet out for their row count and fill every header and slot. One
// sleeve is kept for each row count, so that the inputs go to applying the
// records and not to growing and shrinking the sheet row by row, which is a
// matter of two numbers and tested on its own.
#include "documents/documentfile.h"
#include "fuzzsupport.h"
#include "sheet/sheet.h"
#include "sheet/layout.h"
#include "sheet/sleeve.h"
#include "files/sleeveerror.h"

#include <map>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    DocumentContents doc;
    try {
        doc = parseDocument(fuzzBytes(data, size), QStringLiteral("document.tnl"));
    } catch (const SleeveError &) {
        return 0;
    }
    static std::map<std::pair<QString, int>, std::unique_ptr<Sleeve>> sleeves;
    std::unique_ptr<Sleeve> &reused = sleeves[{doc.layout->name, doc.rowCount}];
    if (!reused) {
        reused = std::make_unique<Sleeve>();
        applyDocument(*reused, doc);
    }
    Sleeve &sleeve = *reused;
    applyDocument(sleeve, doc);
    const Sheet &sheet = sleeve.sheet();
    const int n = doc.rowCount;
    const Layout &layout = sleeve.layout();
    FUZZ_REQUIRE(&layout == doc.layout);
    FUZZ_REQUIRE(sleeve.rowCount() == n && sleeve.previousRowCount() == n);
    FUZZ_REQUIRE(sheet.MaxRow() >= layout.lastSlotRow(n));
    FUZZ_REQUIRE(sheet.EnableProtection());
    FUZZ_REQUIRE(sleeve.spineReadsUp() == doc.spineReadsUp && sleeve.holeMillimetres() == doc.hole);
    if (doc.header1.hasText)
        FUZZ_REQUIRE(sheet.CellText(layout.header1.row, layout.header1.col) == doc.header1.text);
    for (int i = 0; i < layout.listColumns.size(); ++i) {
        const int k = int(size % size_t(layout.slotsPerColumn(n)));
        const CellRecordValue &slot = doc.columns[i][k];
        const CellPlace place = layout.slot(i, k);
        if (slot.hasText && slot.changesCell)
            FUZZ_REQUIRE(sheet.CellText(place.row, place.col) == slot.text);
    }
    return 0;
}
