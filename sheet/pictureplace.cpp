/*
 * Shifts the layout's picture rectangle by the print area's top-left corner, turning sheet
 * coordinates into print-area ones.
 */
#include "sheet/pictureplace.h"

#include "sheet/layout.h"
#include "sheet/sheetgeometry.h"
#include "sheet/sleeve.h"

PicturePlace picturePlace(const Sleeve &sleeve)
{
    const Layout &layout = sleeve.layout();
    const SheetGeometry g(sleeve.sheet());
    return {layout.name, layout.picturePlace.translated(-g.rangeRect(sleeve.sheet().PrintArea()).topLeft())};
}
