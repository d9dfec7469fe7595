#include "sheet/sheetpage.h"

#include "files/sleeveerror.h"
#include "sheet/sheet.h"
#include "sheet/sheetgeometry.h"
#include "sheet/layout.h"
#include "sheet/sleeve.h"

#include <QLocale>

namespace {

QString millimetres(double mm)
{
    return QLocale().toString(mm, 'f', 1);
}

} // namespace

SheetPage sleevePage(const Sleeve &s, const QPageSize &paper)
{
    const Sheet &sheet = s.sheet();
    const QSizeF sleeve = SheetGeometry(sheet).rangeRect(sheet.PrintArea()).size() / Twips::PerMillimetre;
    const QPageLayout layout(paper, s.layout().orientation, QMarginsF(), QPageLayout::Millimeter);
    const QSizeF page = layout.fullRect(QPageLayout::Millimeter).size();
    const QSizeF room = page - QSizeF(2 * PageMarginMm, 2 * PageMarginMm);
    // Shrunk, the sleeve would no longer hold the disc: it prints at its
    // size or not at all. It stands at the left margin and is centred
    // between the top and bottom ones; on the right the print area may reach
    // past the margin, since its last column there is blank (the DVD box's
    // print area is 274.4 mm wide, its outline 273 mm, on Letter's 279.4).
    if (sleeve.width() > page.width() - PageMarginMm + 1e-6 || sleeve.height() > room.height() + 1e-6)
        throw SleeveError(Layout::said(s.layout().words.doesNotFit)
                              .arg(millimetres(sleeve.width()), millimetres(sleeve.height()), paper.name(),
                                   millimetres(page.width()), millimetres(page.height()), millimetres(PageMarginMm)));
    return SheetPage{layout, QPointF(PageMarginMm, PageMarginMm + (room.height() - sleeve.height()) / 2)};
}
