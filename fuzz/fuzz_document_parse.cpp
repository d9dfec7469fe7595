// The document reader's first half, bytes to checked contents: any bytes give
// a whole document or a message naming the file and the line, never a crash.
#include "documents/documentfile.h"
#include "fuzzsupport.h"
#include "sheet/sheetlayout.h"
#include "sheet/sleeveerror.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString path = QStringLiteral("/fuzz/document.tnl");
    DocumentContents doc;
    try {
        doc = parseDocument(fuzzBytes(data, size), path);
    } catch (const SleeveError &e) {
        FUZZ_REQUIRE(e.message().contains(path));
        return 0;
    }
    FUZZ_REQUIRE(doc.rowCount >= SleeveMap::MinRowCount && doc.rowCount <= SleeveMap::MaxRowCount);
    for (const auto &column : doc.columns)
        FUZZ_REQUIRE(column.size() == SleeveMap::slotsPerColumn(doc.rowCount));
    FUZZ_REQUIRE(doc.flags.size() <= 3);
    return 0;
}
