#pragma once

#include "printing/paper.h"

#include <QString>

class RegistryStore;
class Sleeve;

// A print to a printer of the system, the window's and the batch tool's
// alike: the one painter draws the page into a PDF, the printer's stored
// correction applied, and the print system gets it with its paper, to be
// printed at 100 %. Every function throws SleeveError naming the printer
// and the cause, and returns the job's number.
namespace PrintJob {
// The queue a print goes to: `printer`, or the default printer when empty.
// Throws SleeveError when there is no default printer.
QString resolvePrinter(const QString &printer);

// The sleeve on `printer` (the default when empty), on `paper`.
int printSleeve(const Sleeve &sleeve, const QString &printer, const QPageSize &paper, const RegistryStore &store,
                int copies = 1);
// The same on the paper `choice` means for that printer.
int printSleeve(const Sleeve &sleeve, const QString &printer, PaperChoice choice, const RegistryStore &store);
// The calibration page, without the correction or, to check it, with it.
int printCalibration(const QString &printer, PaperChoice choice, bool withCorrection, const RegistryStore &store);
}
