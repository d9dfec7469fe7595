/*
 * Moves a sleeve from its previous row count to the one it holds now. The count is checked before
 * anything changes, object positions are read before the rows are laid out and written back
 * afterwards from the saved values, all within one change batch.
 */
#include "sheet/rowcountchange.h"

#include "sheet/layout.h"
#include "sheet/listnames.h"
#include "sheet/protectionguard.h"
#include "sheet/sheet.h"
#include "sheet/sleeve.h"
#include "files/sleeveerror.h"

#include <QCoreApplication>
#include <QVector>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(SheetLayout)
};

struct ObjectBox {
    Layout::ObjectMotion motion;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

} // namespace

int checkedRowCount(const Sleeve &sleeve)
{
    const Layout::RowRange &range = sleeve.layout().rows;
    const int n = sleeve.rowCount();
    if (n < range.documentMin || n > range.max)
        throw SleeveError(Text::tr("Число строк %1 вне допустимых пределов от %2 до %3.")
                              .arg(n)
                              .arg(range.documentMin)
                              .arg(range.max));
    return n;
}

void ChangeRowCount(Sleeve &sleeve)
{
    const Layout &layout = sleeve.layout();
    const int n = checkedRowCount(sleeve);
    Sheet &sheet = sleeve.sheet();
    SheetChangeBatch batch(sheet);

    // Where the drawings that follow the list are now; they are set from these at the end.
    QVector<ObjectBox> boxes;
    for (const Layout::ObjectMotion &motion : layout.movingObjects) {
        ObjectBox b{motion};
        sheet.GetObjectPosition(motion.id, b.x1, b.y1, b.x2, b.y2);
        boxes.append(b);
    }
    const int previous = sleeve.previousRowCount();
    const int delta = n - previous;

    {
        ProtectionGuard guard(sheet);
        layout.layOutRows(sheet, previous, n);
        markListPlaces(sheet, layout, n);
        for (const ObjectBox &b : boxes) {
            // Sheet's InsertCells and DeleteCells shift objects by themselves, so the new place is
            // worked out from the saved box, not the current one. With 2 rows per unit and a count
            // going from 10 to 12, the object ends 4 rows lower.
            const float rows = float(b.motion.rowsPerUnit * delta);
            sheet.SetObjectPosition(b.motion.id, b.x1, b.y1 + rows, b.x2, b.y2 + rows);
        }
        sleeve.setPreviousRowCount(n);
    }
    selectCell(sheet, layout.header1);
}
