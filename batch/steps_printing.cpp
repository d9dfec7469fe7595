// Steps of the paper and the printer calibration: paper, correction,
// calibration-render, calibration-print.
#include "batch/batchsteps.h"
#include "files/fileaccess.h"
#include "printing/calibrationpage.h"
#include "printing/paper.h"
#include "printing/printjob.h"
#include "printing/printsystem.h"
#include "settings/registrystore.h"
#include "files/sleeveerror.h"

#include <QCoreApplication>
#include <QLocale>

namespace {

// Free functions have no tr() of their own; this gives them one, with Batch as the translation
// context.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(Batch)
};

void runPaper(BatchContext &c, const QStringList &args)
{
    // Only the choice is kept here; a calibration step later in the run turns it into a real page.
    c.paper = paperChoiceFromName(args[0]);
}

// "." is the decimal point whatever the locale, as scripts write numbers.
bool readMillimetres(const QString &word, double &value)
{
    bool ok = false;
    value = QLocale::c().toDouble(word, &ok);
    return ok;
}

// PRINTER reset, or PRINTER DX DY [LX LY], the values within their ranges.
QString readCorrection(const QStringList &tokens, int &pos, QStringList &args)
{
    // The checks run from left to right, and pos moves past the numbers only once all of them are
    // accepted.
    if (pos >= tokens.size())
        return QStringLiteral("missing argument");
    args = QStringList{tokens[pos++]};
    if (pos < tokens.size() && tokens[pos] == QLatin1String("reset")) {
        args.append(tokens[pos++]);
        return {};
    }
    // LX and LY come together or not at all: a word after DY that is a step
    // begins the next step.
    const auto isValue = [&tokens](int at) { return at < tokens.size() && !isBatchStepName(tokens[at]); };
    // isValue is also false past the last token, so "P 1" ends here as a missing argument instead
    // of reading beyond the list.
    if (!isValue(pos) || !isValue(pos + 1))
        return QStringLiteral("missing argument");
    // With "P 1 -0.5 paper a4" the word at pos + 2 starts a step, so count is 2 and pos ends on
    // "paper". With "P 1 -0.5 100" count is 4 and the missing LY is reported.
    const int count = isValue(pos + 2) ? 4 : 2;
    if (count == 4 && !isValue(pos + 3))
        return QStringLiteral("LX and LY are given together or not at all: LY is missing after '%1'")
            .arg(tokens[pos + 2]);
    PrinterCorrection correction;
    // The order of the pointers is the order of the words. When only two are given, lx and ly keep
    // the values a new PrinterCorrection has.
    double *fields[] = {&correction.dx, &correction.dy, &correction.lx, &correction.ly};
    for (int i = 0; i < count; ++i) {
        const QString &word = tokens[pos + i];
        if (!readMillimetres(word, *fields[i]))
            return QStringLiteral("'%1' is not a number of millimetres (with \".\" as the decimal point)").arg(word);
    }
    if (!correction.problem().isEmpty())
        return QStringLiteral("dx and dy must lie within ±%1 mm, lx and ly within %2–%3 mm")
            .arg(PrinterCorrection::MaxShift)
            .arg(PrinterCorrection::MinLength)
            .arg(PrinterCorrection::MaxLength);
    // The words are passed on, not the parsed numbers; runCorrection parses them again.
    args += tokens.mid(pos, count);
    pos += count;
    return {};
}

void runCorrection(BatchContext &, const QStringList &args)
{
    RegistryStore store;
    // value(1) is tested before any parsing, because "reset" takes the place of DX.
    if (args.value(1) == QLatin1String("reset")) {
        store.removePrinterCorrection(args[0]);
        return;
    }
    PrinterCorrection correction;
    double *fields[] = {&correction.dx, &correction.dy, &correction.lx, &correction.ly};
    // args[0] is the printer, hence the shift by one. The result of readMillimetres is not looked
    // at, since readCorrection has already accepted these same words.
    for (int i = 1; i < args.size(); ++i)
        readMillimetres(args[i], *fields[i - 1]);
    store.setPrinterCorrection(args[0], correction);
}

void runCalibrationRender(BatchContext &c, const QStringList &args)
{
    // The default printer serves twice: for choosing the paper and for drawing the page.
    const QString printer = PrintSystem::defaultPrinter();
    const QPageLayout page(choosePaper(c.paperChoice(), printer), QPageLayout::Portrait, QMarginsF(),
                           QPageLayout::Millimeter);
    // An empty cause means the file was written; otherwise the text goes into the error thrown
    // below.
    const QString cause
        = FileAccess::writeFile(args[0], CalibrationPage::pdf(page, printer, false), FileAccess::Target::Stream);
    if (!cause.isEmpty())
        throw SleeveError(Text::tr("Не удалось записать файл «%1»: %2.").arg(args[0], cause));
}

void runCalibrationPrint(BatchContext &c, const QStringList &args)
{
    // The printer may be left out, and value(0) then gives an empty string where args[0] would be
    // out of range.
    PrintJob::printCalibration(args.value(0), c.paperChoice(), false, RegistryStore());
}

BatchStepRegistrar paperStep({QStringLiteral("paper"),
                              BatchArgs::words({QStringLiteral("printer"), QStringLiteral("a4"), QStringLiteral("letter")}),
                              runPaper});
// The reader turns tokens into args and the runner gets those args, so the two must agree on their
// layout: printer first, then "reset" or two or four numbers.
BatchStepRegistrar correctionStep({QStringLiteral("correction"), readCorrection, runCorrection});
BatchStepRegistrar calibrationRenderStep({QStringLiteral("calibration-render"), BatchArgs::fixed(1),
                                          runCalibrationRender});
BatchStepRegistrar calibrationPrintStep({QStringLiteral("calibration-print"), BatchArgs::optional(),
                                         runCalibrationPrint});

} // namespace
