// The document reader's second half on reused sleeves, as documents are opened
// one after another in the window: whatever was open before, checked contents
// lay the sheet out for their row count and fill every header and slot. One
// sleeve is kept for each row count, so that the inputs go to applying the
// records and not to growing and shrinking the sheet row by row, which is a
// matter of two numbers and tested on its own.
#include "documents/documentfile.h"
#include "fuzzsupport.h"
#include "sheet/sheet.h"
#include "sheet/sheetlayout.h"
#include "sheet/sleeve.h"
#include "sheet/sleeveerror.h"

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
    static std::map<int, std::unique_ptr<Sleeve>> sleeves;
    std::unique_ptr<Sleeve> &reused = sleeves[doc.rowCount];
    if (!reused) {
        reused = std::make_unique<Sleeve>();
        applyDocument(*reused, doc);
    }
    Sleeve &sleeve = *reused;
    applyDocument(sleeve, doc);
    const Sheet &sheet = sleeve.sheet();
    const int n = doc.rowCount;
    FUZZ_REQUIRE(sleeve.rowCount() == n && sleeve.previousRowCount() == n);
    FUZZ_REQUIRE(sheet.MaxRow() == 2 * n + 9);
    FUZZ_REQUIRE(sheet.EnableProtection());
    using namespace SleeveMap;
    if (doc.header1.hasText)
        FUZZ_REQUIRE(sheet.CellText(HeaderRow, Header1Col) == doc.header1.text);
    for (int i = 0; i < 2; ++i) {
        const int k = 1 + int(size % size_t(slotsPerColumn(n)));
        const CellRecordValue &slot = doc.columns[i][k - 1];
        if (slot.hasText && slot.changesCell)
            FUZZ_REQUIRE(sheet.CellText(slotRow(k), slotColumn(i + 1)) == slot.text);
    }
    return 0;
}
