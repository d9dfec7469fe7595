// Steps of the main window's commands: new, layout, clear, rows, rows-fit, up,
// down, setca, wyr2, spine, hole, align, font, fit, undo, redo, print.
#include "batch/batchsteps.h"
#include "documents/slotnames.h"
#include "sheet/conversion.h"
#include "settings/registrystore.h"
#include "commands/listgrowth.h"
#include "printing/printjob.h"
#include "settings/registrystore.h"
#include "commands/sleevecommands.h"
#include "sheet/layout.h"
#include "sheet/layouts.h"
#include "files/sleeveerror.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// Supplies tr() to the free functions here, with the translation context "Batch".
struct Text {
    Q_DECLARE_TR_FUNCTIONS(Batch)
};

// Any word but "on" means off; the steps that use this admit only the two words through their
// readers.
bool onOff(const QString &word)
{
    return word == QLatin1String("on");
}

void runNew(BatchContext &c, const QStringList &)
{
    const QString templatePath = RegistryStore().templatePath();
    const bool opened = SleeveCommands::newSleeve(c.sleeve, templatePath);
    // newSleeve works on the sleeve outside record(), so earlier history no longer fits it. The
    // restart comes before the check and thus happens even when the template could not be opened.
    c.history.startFresh();
    if (!opened)
        throw SleeveError(Text::tr("Не удалось открыть шаблон «%1».").arg(QDir::toNativeSeparators(templatePath)));
}

void runLayout(BatchContext &c, const QStringList &args)
{
    // Dereferenced below without a check: the reader admits only names taken from Layouts::all(),
    // so the lookup is expected to succeed. Unlike new, this step is recorded and can be undone.
    const Layout *layout = Layouts::byName(args[0]);
    c.history.record(SleeveStep::NewLayout, [&] { SleeveCommands::newLayoutSleeve(c.sleeve, *layout); });
}

void runSpine(BatchContext &c, const QStringList &args)
{
    c.history.record(SleeveStep::SpineDirection, [&] { c.sleeve.setSpineReadsUp(args[0] == QLatin1String("up")); });
}

void runHole(BatchContext &c, const QStringList &args)
{
    // The reader lets through only 41 and 18, so the conversion always gets a plain number.
    c.history.record(SleeveStep::Hole, [&] { c.sleeve.setHoleMillimetres(StrToInt(args[0])); });
}

// Called while this file's static objects are being built, to give the layout step its word list.
// Layouts::all() must therefore work before main starts.
QStringList layoutNames()
{
    QStringList names;
    for (const Layout *layout : Layouts::all())
        names.append(layout->name);
    return names;
}

// A row count change as one step; names a smaller count removed are a warning.
void recordRowCount(BatchContext &c, const std::function<void()> &change)
{
    // Filled slots are counted before and after the change, and the difference is what was lost:
    // 20 names before and 16 after give a warning about 4. A larger count removes nothing and
    // stays silent.
    const int before = SlotNames::filledCount(c.sleeve);
    c.history.record(SleeveStep::RowCount, change);
    const int removed = before - SlotNames::filledCount(c.sleeve);
    if (removed > 0)
        c.warn(SleeveCommands::rowCountShrinkMessage(removed));
}

void runRows(BatchContext &c, const QStringList &args)
{
    // Typing the text and confirming it happen inside one recorded change, so a single undo takes
    // both back.
    recordRowCount(c, [&] {
        c.sleeve.setRowsText(args[0]);
        SleeveCommands::rowCountInput(c.sleeve);
    });
}

// An arrow at its end does nothing, which is no failure.
void runRowsFit(BatchContext &c, const QStringList &)
{
    // Recorded directly, without counting lost names, because this step looks for a count that
    // keeps them all.
    c.history.record(SleeveStep::RowCount, [&] { fitRowCountToList(c.sleeve); });
}

void runUp(BatchContext &c, const QStringList &)
{
    recordRowCount(c, [&] { SleeveCommands::stepUpDown(c.sleeve, 1); });
}

void runDown(BatchContext &c, const QStringList &)
{
    // Goes through recordRowCount because one row fewer can push names out of the list.
    recordRowCount(c, [&] { SleeveCommands::stepUpDown(c.sleeve, -1); });
}

void runClear(BatchContext &c, const QStringList &)
{
    c.history.record(SleeveStep::ClearTexts, [&] { SleeveCommands::clearTexts(c.sleeve); });
}

void runSetca(BatchContext &c, const QStringList &args)
{
    c.history.record(SleeveStep::ListGrid, [&] { c.sleeve.setListGridShown(onOff(args[0])); });
}

void runWyr2(BatchContext &c, const QStringList &args)
{
    // The sense is the reverse of setca: "on" hides the cut-out, while there "on" shows the grid.
    c.history.record(SleeveStep::Cutout, [&] { c.sleeve.setCutoutHidden(onOff(args[0])); });
}

void runAlign(BatchContext &c, const QStringList &args)
{
    // The codes are 2 for left, 3 for center and 4 for right. Right needs no test of its own, as
    // the reader allows no fourth word.
    const qint16 code = args[0] == QLatin1String("left") ? 2 : args[0] == QLatin1String("center") ? 3 : 4;
    c.history.record(SleeveStep::Alignment, [&] { SleeveCommands::alignSelection(c.sleeve, code); });
}

void runUndo(BatchContext &c, const QStringList &)
{
    // Not wrapped in record(), since undoing moves through the history and is not a new change to
    // it.
    c.history.undo();
}

void runRedo(BatchContext &c, const QStringList &)
{
    c.history.redo();
}

const QStringList FontFlags{QStringLiteral("bold"), QStringLiteral("italic"), QStringLiteral("underline"),
                            QStringLiteral("strike")};

QString readFont(const QStringList &tokens, int &pos, QStringList &args)
{
    QString problem = BatchArgs::fixed(2)(tokens, pos, args);
    if (!problem.isEmpty())
        return problem;
    if (args[0].trimmed().isEmpty())
        return QStringLiteral("the font name is empty");
    // Checked here so that the runner can convert and multiply without a test: the largest size
    // gives 409 * 20 = 8180, which fits a qint16.
    problem = BatchArgs::integerError(args[1], 1, 409);
    if (!problem.isEmpty())
        return problem;
    // Flags may come in any order, and a repeated one changes nothing. The first word that is not
    // a flag is left for the next step.
    while (pos < tokens.size() && FontFlags.contains(tokens[pos]))
        args.append(tokens[pos++]);
    return {};
}

void runFont(BatchContext &c, const QStringList &args)
{
    // Only the font changes: colour, alignment and wrap stay as each cell has them.
    CellFormatChange change;
    change.fontName = args[0];
    // Sizes are stored in twentieths, so 12 becomes 240.
    change.fontSize = qint16(StrToInt(args[1]) * 20);
    const QStringList flags = args.mid(2);
    // All four styles are assigned, so a missing word means off, not unchanged: "font Arial 10"
    // also asks for text that is not bold.
    change.bold = flags.contains(QLatin1String("bold"));
    change.italic = flags.contains(QLatin1String("italic"));
    change.underline = flags.contains(QLatin1String("underline"));
    change.strikeOut = flags.contains(QLatin1String("strike"));
    c.history.record(SleeveStep::Format, [&] { SleeveCommands::changeFormat(c.sleeve, change); });
}

void runFit(BatchContext &c, const QStringList &args)
{
    // Set straight on the sheet without record(), so this step makes no history entry of its own.
    c.sleeve.sheet().setFitText(onOff(args[0]));
}

void runPrint(BatchContext &c, const QStringList &args)
{
    c.warnOfCutout();
    // value(0) gives an empty string when no printer was named, where args[0] would be out of
    // range.
    const QString queue = PrintJob::resolvePrinter(args.value(0));
    PrintJob::printSleeve(c.sleeve, queue, c.paperChoice(), RegistryStore());
    // Worked out from the same queue and paper choice as the print itself. If printing throws,
    // this note is not reached.
    const QString paper = stockPaperNote(c.sleeve, choosePaper(c.paperChoice(), queue));
    if (!paper.isEmpty())
        c.warn(paper);
}

// Must stand above the registrars that use it: static objects of one file are built in the order
// they are written, and the readers need the finished list.
const QStringList OnOff{QStringLiteral("on"), QStringLiteral("off")};

BatchStepRegistrar newStep({QStringLiteral("new"), BatchArgs::fixed(0), runNew});
BatchStepRegistrar layoutStep({QStringLiteral("layout"), BatchArgs::words(layoutNames()), runLayout});
BatchStepRegistrar spineStep({QStringLiteral("spine"), BatchArgs::words({QStringLiteral("up"), QStringLiteral("down")}),
                              runSpine});
BatchStepRegistrar holeStep({QStringLiteral("hole"), BatchArgs::words({QStringLiteral("41"), QStringLiteral("18")}),
                             runHole});
BatchStepRegistrar rowsStep({QStringLiteral("rows"), BatchArgs::fixed(1), runRows});
BatchStepRegistrar rowsFitStep({QStringLiteral("rows-fit"), BatchArgs::fixed(0), runRowsFit});
BatchStepRegistrar upStep({QStringLiteral("up"), BatchArgs::fixed(0), runUp});
BatchStepRegistrar downStep({QStringLiteral("down"), BatchArgs::fixed(0), runDown});
BatchStepRegistrar clearStep({QStringLiteral("clear"), BatchArgs::fixed(0), runClear});
BatchStepRegistrar setcaStep({QStringLiteral("setca"), BatchArgs::words(OnOff), runSetca});
BatchStepRegistrar wyr2Step({QStringLiteral("wyr2"), BatchArgs::words(OnOff), runWyr2});
BatchStepRegistrar alignStep({QStringLiteral("align"),
                              BatchArgs::words({QStringLiteral("left"), QStringLiteral("center"), QStringLiteral("right")}),
                              runAlign});
BatchStepRegistrar fontStep({QStringLiteral("font"), readFont, runFont});
BatchStepRegistrar fitStep({QStringLiteral("fit"), BatchArgs::words(OnOff), runFit});
BatchStepRegistrar undoStep({QStringLiteral("undo"), BatchArgs::fixed(0), runUndo});
BatchStepRegistrar redoStep({QStringLiteral("redo"), BatchArgs::fixed(0), runRedo});
// A printer that shares its name with a step cannot be named here: "print up" prints on the
// default printer and then runs up.
BatchStepRegistrar printStep({QStringLiteral("print"), BatchArgs::optional(), runPrint});

} // namespace
