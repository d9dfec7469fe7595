// The document reader's first half, bytes to checked contents, in both forms:
// any bytes give a whole document of a known layout or a message naming the
// file and the line, never a crash.
#include "documents/documentfile.h"
#include "fuzzsupport.h"
#include "sheet/layout.h"
#include "files/sleeveerror.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString path = QStringLiteral("/fuzz/document.tnl");
    DocumentContents doc;
    try {
        doc = parseDocument(fuzzBytes(data, size), path);
    } catch (const SleeveError &e) {
        FUZZ_REQUIRE(e.message().contains(path) && e.message().size() < LongestMessage);
        return 0;
    }
    FUZZ_REQUIRE(fitsACell(doc.header1.text) && fitsACell(doc.header2.text));
    const Layout &layout = *doc.layout;
    FUZZ_REQUIRE(doc.rowCount >= layout.rows.documentMin && doc.rowCount <= layout.rows.max);
    for (int i = 0; i < 2; ++i) {
        FUZZ_REQUIRE(doc.columns[i].size() == (i < layout.listColumns.size() ? layout.slotsPerColumn(doc.rowCount) : 0));
        for (const CellRecordValue &record : doc.columns[i])
            FUZZ_REQUIRE(fitsACell(record.text));
    }
    FUZZ_REQUIRE(doc.hole == Sleeve::LargeHole || doc.hole == Sleeve::SmallHole);
    FUZZ_REQUIRE(doc.flags.size() <= 3);
    return 0;
}
