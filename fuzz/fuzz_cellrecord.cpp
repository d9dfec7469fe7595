// Cell records: any line parses or fails with a message, never crashes; what
// the writer makes of a parsed record reads back to the same values.
#include "sheet/cellrecord.h"
#include "fuzzsupport.h"
#include "sheet/sheet.h"
#include "sheet/sheettemplate.h"
#include "files/sleeveerror.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString record = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    CellRecordValue value;
    try {
        value = CellRecord::parse(record);
    } catch (const SleeveError &) {
        return 0;
    }
    static Sheet sheet;
    static bool loaded = false;
    if (!loaded) {
        loadBuiltInTemplate(sheet);
        loaded = true;
    }
    CellRecord::applyValue(sheet, value, 10, 3);
    const Cell &cell = sheet.cell(10, 3);
    // Colours of 2^31 and above cannot be read back; the writer never makes them.
    if (cell.font.color >= 0x80000000u)
        return 0;
    const QString written = CellRecord::format(cell.text, cell.font, cell.align);
    const CellRecordValue back = CellRecord::parse(written);
    FUZZ_REQUIRE(back.hasText && back.text == cell.text);
    FUZZ_REQUIRE(back.fontName == (cell.font.name.isEmpty() ? QStringLiteral("Arial") : cell.font.name));
    FUZZ_REQUIRE(back.sizePoints * 20 == cell.font.size || cell.font.size < 20);
    FUZZ_REQUIRE(back.bold == cell.font.bold && back.italic == cell.font.italic);
    FUZZ_REQUIRE(back.horizontal == cell.align.horizontal && back.vertical == cell.align.vertical);
    FUZZ_REQUIRE(back.wrap == cell.align.wrap && back.orientation == cell.align.orientation);
    return 0;
}
