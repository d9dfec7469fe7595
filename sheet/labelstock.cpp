/*
 * Compares label sheets and decides whether one can carry a disc label. isNamed ignores case,
 * while equality compares the names exactly, along with the measures and centres.
 */
#include "sheet/labelstock.h"

#include <QRectF>

bool LabelStock::isNamed(const QString &otherBrand, const QString &otherPart) const
{
    return brand.compare(otherBrand, Qt::CaseInsensitive) == 0 && part.compare(otherPart, Qt::CaseInsensitive) == 0;
}

bool LabelStock::suitsDiscLabel() const
{
    if (diameterMm < SmallestDiameterMm || diameterMm > LargestDiameterMm || holeMm < 0 || holeMm >= diameterMm
        || centresMm.isEmpty())
        return false;
    // A tenth of a millimetre of the database's rounding is no miss.
    const QRectF paper = QRectF(QPointF(), paperMm).adjusted(-0.1, -0.1, 0.1, 0.1);
    // The box is laid around each centre: one 120 mm wide, centred 59.95 mm from the left edge,
    // starts at -0.05 mm and still passes.
    for (const QPointF &c : centresMm)
        if (!paper.contains(QRectF(c - QPointF(boxMm.width() / 2, boxMm.height() / 2), boxMm)))
            return false;
    return true;
}

bool LabelStock::operator==(const LabelStock &o) const
{
    return brand == o.brand && part == o.part && description == o.description && paperId == o.paperId
        && paperMm == o.paperMm && diameterMm == o.diameterMm && holeMm == o.holeMm && boxMm == o.boxMm
        && centresMm == o.centresMm && equivalentOf == o.equivalentOf && categories == o.categories;
}
