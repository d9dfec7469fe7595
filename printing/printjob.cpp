#include "printing/printjob.h"

#include "printing/calibrationpage.h"
#include "printing/pagecorrection.h"
#include "printing/printsystem.h"
#include "settings/registrystore.h"
#include "sheet/layout.h"
#include "sheet/sheetexport.h"
#include "sheet/sleeve.h"
#include "files/sleeveerror.h"

#include <QCoreApplication>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(PrintJob)
};

// The stored correction of `printer` as a page transform; none when there is none.
QTransform storedCorrection(const RegistryStore &store, const QString &printer, const QPageLayout &page)
{
    const std::optional<PrinterCorrection> correction = store.printerCorrection(printer);
    if (!correction)
        return {};
    return correctionTransform(*correction, CalibrationPage::crossMm(page));
}

// The painter's own sentence says what went wrong; this one, for which printer.
template <typename Draw> QByteArray drawFor(const QString &printer, Draw draw)
{
    try {
        return draw();
    } catch (const SleeveError &e) {
        throw SleeveError(Text::tr("Не удалось нарисовать страницу для принтера «%1».").arg(printer)
                          + QLatin1Char(' ') + e.message());
    }
}

// What the queue shows of a sleeve's job: its headings, when it has them,
// then the case, so that the user tells one job from the next. Print systems
// keep a job's name to 255 bytes; a PDF printer names its file after the
// first few dozen, the headings.
QString jobTitle(const Sleeve &sleeve)
{
    const Layout &layout = sleeve.layout();
    const Sheet &sheet = sleeve.sheet();
    const QString headings = spineText(sheet.CellText(layout.header1.row, layout.header1.col).simplified(),
                                       sheet.CellText(layout.header2.row, layout.header2.col).simplified());
    constexpr int MostBytes = 255;
    QString title = headings.isEmpty() ? layout.caption() : QStringLiteral("%1 (%2)").arg(headings, layout.caption());
    // No character takes less than a byte: the rest is cut before counting.
    title.truncate(MostBytes);
    while (title.toUtf8().size() > MostBytes || (!title.isEmpty() && title.back().isHighSurrogate()))
        title.chop(1);
    return title;
}

} // namespace

namespace PrintJob {

QString resolvePrinter(const QString &printer)
{
    if (!printer.isEmpty())
        return printer;
    const QString found = PrintSystem::defaultPrinter();
    if (found.isEmpty())
        throw SleeveError(PrintSystem::noDefaultPrinter());
    return found;
}

int printSleeve(const Sleeve &sleeve, const QString &printer, const QPageSize &paper, const RegistryStore &store,
                int copies)
{
    const QString queue = resolvePrinter(printer);
    SheetPage page = sleevePage(sleeve, paper);
    // A landscape page goes out turned a quarter onto the paper as it feeds,
    // drawn so here rather than left to the print system: the correction was
    // measured on the paper that way round.
    QTransform toPaper;
    if (page.layout.orientation() == QPageLayout::Landscape) {
        const double paperWidth = page.layout.fullRect(QPageLayout::Millimeter).height();
        toPaper = QTransform(0, 1, -1, 0, paperWidth, 0);
        page.layout.setOrientation(QPageLayout::Portrait);
    }
    const QTransform pageMm = toPaper * storedCorrection(store, queue, page.layout);
    PrintSystem::Job job;
    job.printer = queue;
    job.pdf = drawFor(queue, [&] { return sheetPdf(sleeve.sheet(), page, pageMm); });
    // A sheet of labels goes out on its own paper, whatever was chosen.
    job.paper = sleeve.stock() ? page.layout.pageSize() : paper;
    job.title = jobTitle(sleeve);
    job.copies = copies;
    return PrintSystem::submit(job);
}

int printSleeve(const Sleeve &sleeve, const QString &printer, PaperChoice choice, const RegistryStore &store)
{
    const QString queue = resolvePrinter(printer);
    return printSleeve(sleeve, queue, choosePaper(choice, queue), store);
}

int printCalibration(const QString &printer, PaperChoice choice, bool withCorrection, const RegistryStore &store)
{
    const QString queue = resolvePrinter(printer);
    const QPageSize paper = choosePaper(choice, queue);
    const QPageLayout page(paper, QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
    const QTransform correction = withCorrection ? storedCorrection(store, queue, page) : QTransform();
    PrintSystem::Job job;
    job.printer = queue;
    job.pdf = drawFor(queue, [&] { return CalibrationPage::pdf(page, queue, withCorrection, correction); });
    job.paper = paper;
    job.title = Text::tr("Калибровка принтера");
    return PrintSystem::submit(job);
}

} // namespace PrintJob
