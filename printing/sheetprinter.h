#pragma once

#include <QString>

class QPrinter;
class Sheet;

// Printing the print area through QPrinter, the sheet's print settings applied.
namespace SheetPrinter {
// True when the system knows at least one printer.
bool anyPrinter();
// Prints on the named printer, or the default one when the name is empty.
// Throws SleeveError when there is no such printer or the job cannot start.
void printOn(const Sheet &sheet, const QString &printerName = QString());
// Prints on a printer the caller has set up (the print dialog's choice).
void printOn(const Sheet &sheet, QPrinter &printer);
// Sets portrait Letter with margins of 0.1 inch, as the sleeve prints.
void applySettings(QPrinter &printer);
}
