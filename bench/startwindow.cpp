// The program as it ships, app/main.cpp itself, with one addition that changes
// nothing it does: as the application is made, a watch for the sheet's first
// paint (firstpaint.h), so that its start-up is measured up to the moment the
// user sees the sheet.
//   startwindow [DOCUMENT]   (FIRST_PAINT_MODE as in firstpaint.h)
#include "firstpaint.h"
#include "app/sheetview.h"

namespace {

void watchTheSheet()
{
    FirstPaint::watch([](const QWidget *w) {
        const auto *view = qobject_cast<const SheetView *>(w->parentWidget());
        return view && view->viewport() == w;
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(watchTheSheet)
