#pragma once

#include "sheet/celltypes.h"

#include <QPointF>
#include <QRectF>

class QPainter;
class QPagedPaintDevice;
class Sheet;
class SheetGeometry;

// The one painter of the sheet: the widget, the printer, the PDF and the PNG all
// draw through it, so the sleeve has the same true size everywhere. A cell's
// text stays inside its cell; with the sheet's fitText on, text too large for
// its cell is drawn at the largest size that fits, and the names of the list
// are drawn as one list, at one size where that can be had.
struct SheetPaintOptions {
    CellRange range;          // the cells to draw
    double scale = 1.0;       // device pixels per twip
    QPointF origin;           // device position of the range's top-left corner
    bool showSelection = false;
    // The screen's thin lines are one device pixel at every zoom; on paper
    // they keep their width of 1/96 inch.
    bool onePixelLines = false;
    QRectF exposed;           // device area to draw; empty for the whole range
    // The screen hatches the names the shown cut-out will cut away; paper never.
    bool markCutoutNames = false;
};

void paintSheet(QPainter &painter, const Sheet &sheet, const SheetGeometry &geometry,
                const SheetPaintOptions &options);

// Places the print area on a page: at true size for a device of the given
// resolution, shrunk only when it does not fit, at the left of the printable
// rectangle and centred vertically. Returns the options to paint with.
SheetPaintOptions printPlacement(const Sheet &sheet, const SheetGeometry &geometry,
                                 const QRectF &printable, double dpi);

// Sets a printer or PDF writer to the sheet's print settings: Letter, portrait,
// margins 0.1 inch.
void applyPrintSettings(QPagedPaintDevice &device);

// Draws the print area on the page a painter of `device` stands on, the device
// set up with applyPrintSettings: one page of a document of many.
void paintSheetPage(QPainter &painter, const QPagedPaintDevice &device, const Sheet &sheet);

// Draws the print area on a device already set up with applyPrintSettings,
// on one page. Returns false when the painter could not start.
bool printSheetTo(QPagedPaintDevice &device, const Sheet &sheet);
