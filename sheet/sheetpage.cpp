#include "sheet/sheetpage.h"

#include "files/sleeveerror.h"
#include "sheet/sheet.h"
#include "sheet/sheetgeometry.h"
#include "sheet/layout.h"
#include "sheet/sleeve.h"

#include <QLocale>

#include <cmath>

namespace {

QString millimetres(double mm)
{
    return QLocale().toString(mm, 'f', 1);
}

} // namespace

QPageSize stockPaper(const LabelStock &stock)
{
    return QPageSize(stock.paperMm, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
}

bool samePaper(const QPageSize &a, const QPageSize &b)
{
    const QSizeF d = a.size(QPageSize::Millimeter) - b.size(QPageSize::Millimeter);
    return std::abs(d.width()) < 1 && std::abs(d.height()) < 1;
}

SheetPage stockPage(const Sleeve &s, int first)
{
    const LabelStock &stock = *s.stock();
    const Sheet &sheet = s.sheet();
    const SheetGeometry g(sheet);
    // The disc's centre in the print area: every label's centre goes there.
    const DrawingObject *disc = sheet.object(sheet.textRing().outer);
    const QPointF areaTopLeft = g.rangeRect(sheet.PrintArea()).topLeft();
    const QPointF centreMm = disc ? (g.objectBox(*disc).center() - areaTopLeft) / Twips::PerMillimetre
                                  : QPointF(stock.diameterMm / 2, stock.diameterMm / 2);
    SheetPage page;
    page.layout = QPageLayout(stockPaper(stock), QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
    // The label's cut, and half the ring's line outside it.
    constexpr double LineReachMm = 0.5;
    const double r = stock.diameterMm / 2 + LineReachMm;
    const QSizeF box = stock.boxMm + QSizeF(2 * LineReachMm, 2 * LineReachMm);
    QPainterPath circle, cut;
    circle.addEllipse(centreMm, r, r);
    cut.addRect(QRectF(centreMm - QPointF(box.width() / 2, box.height() / 2), box));
    page.labelMm = circle.intersected(cut);
    for (int i = 0; i < stock.labelCount(); ++i) {
        const QPointF at = stock.centresMm[i];
        QPainterPath outline, label;
        outline.addEllipse(at, stock.diameterMm / 2, stock.diameterMm / 2);
        label.addRect(QRectF(at - QPointF(stock.boxMm.width() / 2, stock.boxMm.height() / 2), stock.boxMm));
        page.sheetOutlinesMm.addPath(outline.intersected(label));
        if (stock.holeMm > 0)
            page.sheetOutlinesMm.addEllipse(at, stock.holeMm / 2, stock.holeMm / 2);
        if (i >= first)
            page.labelOriginsMm.append(at - centreMm);
    }
    page.originMm = page.labelOriginsMm.value(0);
    return page;
}

SheetPage sleevePage(const Sleeve &s, const QPageSize &paper)
{
    if (s.stock())
        return stockPage(s, s.stockStart() - 1);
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
