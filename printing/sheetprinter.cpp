#include "printing/sheetprinter.h"

#include <QAction>
#include <QCoreApplication>
#include <QPainter>
#include <QPen>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace SheetPrinter {

bool anyPrinter()
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

void prepare(QPrinter &printer, const QString &printerName, const QPageSize &paper)
{
    // An unknown name would be ignored quietly: only a known one is set.
    if (!printerName.isEmpty() && !QPrinterInfo::printerInfo(printerName).isNull())
        printer.setPrinterName(printerName);
    printer.setFullPage(true);
    printer.setDocName(QStringLiteral("Tarnisol"));
    printer.setPageLayout(QPageLayout(paper, QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter));
}

QPageSize chosenPaper(const QPrinter &printer)
{
    return printer.pageLayout().pageSize();
}

bool paintPreview(QPrinter &printer, const Sheet &sheet, const SheetPage &page)
{
    printer.setFullPage(true);
    printer.setPageLayout(page.layout);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The sheet's labels, faint, so that the user sees which are printed.
    if (page.onLabelSheet()) {
        const double perMm = printer.logicalDpiX() / 25.4;
        painter.save();
        painter.setTransform(QTransform::fromScale(perMm, perMm));
        QPen faint(QColor(0xC8, 0xC8, 0xC8));
        faint.setWidthF(0.25);
        painter.setPen(faint);
        painter.setBrush(Qt::NoBrush);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.drawPath(page.sheetOutlinesMm);
        painter.restore();
    }
    paintSheetPage(painter, printer, sheet, page);
    return painter.end();
}

QAction *previewPrintAction(const QPrintPreviewDialog &preview)
{
    // Qt's own text and context, in Qt's translation; not one of the program's texts.
    static const char *const context = "QPrintPreviewDialog";
    static const char *const text = "Print";
    const QString print = QCoreApplication::translate(context, text);
    for (QAction *action : preview.findChildren<QAction *>())
        if (action->text() == print)
            return action;
    return nullptr;
}

} // namespace SheetPrinter
