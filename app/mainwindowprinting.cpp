// The main window's printing and export: "Печать", "Печать...", the preview
// and "Экспорт в PDF", with what they say in the status bar.
#include "app/mainwindow.h"

#include "app/commandrunner.h"
#include "documents/documentfile.h"
#include "files/sleeveerror.h"
#include "printing/paper.h"
#include "printing/printjob.h"
#include "printing/printsystem.h"
#include "printing/sheetprinter.h"
#include "settings/registrystore.h"
#include "sheet/layout.h"
#include "sheet/listnames.h"
#include "sheet/sheetexport.h"
#include "sheet/sheetpage.h"
#include "sheet/sleeve.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStatusBar>

void MainWindow::printWithoutDialog()
{
    PrintSheet(false);
}

void MainWindow::printWithDialog()
{
    PrintSheet(true);
}

void MainWindow::PrintSheet(bool withDialog)
{
    // A print that fails says why, naming the printer; cancelling the dialog is no failure.
    runCommand(this, [&] {
        const RegistryStore store;
        const PaperChoice choice = storedPaperChoice(store);
        QString printer;
        int job = 0;
        QString paperNote;
        if (!withDialog) {
            printer = PrintJob::resolvePrinter(QString());
            job = PrintJob::printSleeve(m_sleeve, printer, choice, store);
            paperNote = stockPaperNote(m_sleeve, choosePaper(choice, printer));
        } else {
            if (PrintSystem::printers().isEmpty())
                throw SleeveError(PrintSystem::noPrinterAtAll());
            const QString offered = PrintSystem::defaultPrinter();
            QPrinter qprinter(QPrinter::HighResolution);
            SheetPrinter::prepare(qprinter, offered, choosePaper(choice, offered));
            QPrintDialog dialog(&qprinter, this);
            if (dialog.exec() != QDialog::Accepted)
                return;
            // The dialog's paper wins for this print.
            printer = qprinter.printerName();
            job = PrintJob::printSleeve(m_sleeve, printer, SheetPrinter::chosenPaper(qprinter), store,
                                        qprinter.copyCount());
            paperNote = stockPaperNote(m_sleeve, SheetPrinter::chosenPaper(qprinter));
        }
        QString done = Layout::said(m_sleeve.layout().words.printed).arg(printer).arg(job);
        if (!paperNote.isEmpty())
            done += QLatin1Char(' ') + paperNote;
        showPrinted(done);
    });
}

void MainWindow::printPreview()
{
    // The preview needs no printer: it shows the page of a PDF export, on the chosen paper.
    SheetPage page;
    QPageSize chosen;
    if (!runCommand(this, [&] {
            chosen = exportPaper(storedPaperChoice(RegistryStore()));
            page = sleevePage(m_sleeve, chosen);
        }))
        return;
    QPrinter printer(QPrinter::HighResolution);
    if (!SheetPrinter::anyPrinter())
        printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setFullPage(true);
    printer.setPageLayout(page.layout);
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(tr("Предварительный просмотр"));
    // A page that cannot be drawn is said once, over the preview, not on every repaint.
    bool told = false;
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this, &page, &preview, &told](QPrinter *target) {
        if (SheetPrinter::paintPreview(*target, m_sleeve.sheet(), page) || told)
            return;
        told = true;
        QMetaObject::invokeMethod(&preview, [&preview] {
            QMessageBox::warning(&preview, QStringLiteral("Tarnisol"), tr("Не удалось нарисовать страницу предварительного просмотра."));
        }, Qt::QueuedConnection);
    });
    // The preview's own print button would print through Qt's engine: no
    // correction, scaled as the queue likes, failures unheard. It prints as
    // "Печать..." does instead.
    bool print = false;
    if (QAction *own = SheetPrinter::previewPrintAction(preview)) {
        disconnect(own, &QAction::triggered, nullptr, nullptr);
        connect(own, &QAction::triggered, &preview, [&] {
            print = true;
            preview.accept();
        });
    }
    showPrinted(stockPaperNote(m_sleeve, chosen));
    preview.exec();
    if (print)
        PrintSheet(true);
}

void MainWindow::showPrinted(const QString &done)
{
    const QString cut = cutoutWarning(namesUnderCutout(m_sleeve.sheet()));
    const QString text = done.isEmpty() ? cut : cut.isEmpty() ? done : done + QLatin1Char(' ') + cut;
    if (text.isEmpty())
        statusBar()->clearMessage();
    else
        statusBar()->showMessage(text, cut.isEmpty() ? 10000 : 0);
}

QString MainWindow::proposedFileName() const
{
    QString name = proposedDocumentName(m_sleeve.sheet(), m_sleeve.layout());
    // Characters no file name may hold on any desktop.
    for (QChar &c : name)
        if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.unicode() < 32)
            c = QLatin1Char('_');
    return name.trimmed();
}

void MainWindow::exportPdf()
{
    QString name = proposedFileName();
    if (name.isEmpty())
        name = m_sleeve.layout().caption();
    QString path = QFileDialog::getSaveFileName(this, tr("Экспорт в PDF"), name + QStringLiteral(".pdf"),
                                                tr("Документ PDF (*.pdf)"));
    if (path.isEmpty())
        return;
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    // A printer's correction never reaches a file.
    if (runCommand(this, [&] {
            exportSheetPdf(m_sleeve.sheet(), path, sleevePage(m_sleeve, exportPaper(storedPaperChoice(RegistryStore()))));
        }))
        showPrinted(Layout::said(m_sleeve.layout().words.exported).arg(QDir::toNativeSeparators(path)));
}
