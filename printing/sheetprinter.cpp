#include "printing/sheetprinter.h"

#include "sheet/sheet.h"
#include "sheet/sheetpainter.h"
#include "files/sleeveerror.h"

#include <QCoreApplication>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(SheetPrinter)
};

} // namespace

namespace SheetPrinter {

bool anyPrinter()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

void applySettings(QPrinter &printer)
{
    applyPrintSettings(printer);
    printer.setFullPage(false);
    printer.setDocName(QStringLiteral("Tarnisol"));
}

void printOn(const Sheet &sheet, QPrinter &printer)
{
    if (!printSheetTo(printer, sheet))
        throw SleeveError(Text::tr("Не удалось начать печать на принтере «%1».").arg(printer.printerName()));
}

void printOn(const Sheet &sheet, const QString &printerName)
{
    // An unknown name would be ignored quietly and the job would go elsewhere.
    const QPrinterInfo info = printerName.isEmpty() ? QPrinterInfo::defaultPrinter()
                                                    : QPrinterInfo::printerInfo(printerName);
    if (info.isNull()) {
        if (printerName.isEmpty())
            throw SleeveError(Text::tr("Принтер не найден: в системе нет принтера по умолчанию."));
        throw SleeveError(Text::tr("Принтер «%1» не найден.").arg(printerName));
    }
    QPrinter printer(info, QPrinter::HighResolution);
    applySettings(printer);
    printOn(sheet, printer);
}

} // namespace SheetPrinter
