// The reader of the label database: any bytes, read as a file of templates
// and as paper sizes, give sheets that hold up (a label of positive size, at
// most the limit of labels, every length finite) and notes naming the file,
// never a crash, a hang or unbounded memory.
#include "documents/labeltemplates.h"
#include "fuzzsupport.h"

#include <cmath>

namespace {

bool finite(const QPointF &p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    QStringList notes;
    QHash<QString, QSizeF> papers = LabelTemplates::parsePaperSizes(bytes, QStringLiteral("fuzz.xml"), notes);
    for (const QString &note : notes)
        FUZZ_REQUIRE(note.contains(QLatin1String("fuzz.xml")));
    for (const QSizeF &paper : papers)
        FUZZ_REQUIRE(paper.width() > 0 && paper.height() > 0 && std::isfinite(paper.width()));
    papers.insert(QStringLiteral("A4"), QSizeF(210, 297));
    papers.insert(QStringLiteral("US-Letter"), QSizeF(215.9, 279.4));
    const LabelTemplates::FileReading reading = LabelTemplates::parseTemplates(bytes, QStringLiteral("fuzz.xml"), papers);
    for (const QString &note : reading.notes)
        FUZZ_REQUIRE(note.contains(QLatin1String("fuzz.xml")));
    for (const LabelStock &sheet : reading.sheets) {
        FUZZ_REQUIRE(!sheet.brand.isEmpty() && !sheet.part.isEmpty());
        FUZZ_REQUIRE(sheet.diameterMm > 0 && std::isfinite(sheet.diameterMm) && sheet.holeMm >= 0);
        FUZZ_REQUIRE(sheet.labelCount() >= 1 && sheet.labelCount() <= LabelTemplates::LabelsLimit);
        FUZZ_REQUIRE(sheet.paperMm.width() > 0 && sheet.paperMm.height() > 0);
        for (const QPointF &c : sheet.centresMm)
            FUZZ_REQUIRE(finite(c));
        sheet.suitsDiscLabel();
    }
    return 0;
}
