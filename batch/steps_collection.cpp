// The step that makes a sleeve for every album of a collection: collection.
#include "batch/batchsteps.h"
#include "collection/collectionrun.h"
#include "commands/stockcommands.h"
#include "documents/labeltemplates.h"
#include "sheet/layout.h"
#include "sheet/layouts.h"
#include "files/sleeveerror.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

// Gives the free functions below a tr() whose translations are looked up in the context "Batch".
struct Text {
    Q_DECLARE_TR_FUNCTIONS(Batch)
};

// DIR OUT, then "--layout NAME" and "--stock BRAND PART" when given, in any
// order; args holds DIR OUT LAYOUT, then BRAND PART on a sheet of labels.
QString readCollection(const QStringList &tokens, int &pos, QStringList &args)
{
    QString problem = BatchArgs::fixed(2)(tokens, pos, args);
    if (!problem.isEmpty())
        return problem;
    // The layout starts with its default, so it needs a separate flag to tell whether one was
    // given; an empty stock list serves as its own flag.
    QStringList layout{QStringLiteral("envelope")}, stock;
    bool layoutGiven = false;
    // Takes each option once and stops at the first other word, which main then reads as the next
    // step's name. A repeated --layout therefore ends the loop and is reported as an unknown step.
    while (pos < tokens.size() && problem.isEmpty()) {
        if (tokens[pos] == QLatin1String("--layout") && !layoutGiven) {
            ++pos;
            QStringList names;
            for (const Layout *l : Layouts::all())
                names.append(l->name);
            // The default must go before the reader adds the chosen name, since the runner takes
            // the layout from one fixed place.
            layout.clear();
            problem = BatchArgs::words(names)(tokens, pos, layout);
            layoutGiven = true;
        } else if (tokens[pos] == QLatin1String("--stock") && stock.isEmpty()) {
            ++pos;
            problem = BatchArgs::fixed(2)(tokens, pos, stock);
        } else {
            break;
        }
    }
    // The order is fixed here whatever the order typed: "collection In Out --stock A B --layout
    // jewel" gives In, Out, jewel, A, B.
    args += layout + stock;
    return problem;
}

// One line of the step's progress on standard error.
void progressLine(const BatchContext &c, const QString &text)
{
    // The last two values go in with one arg() call, so a percent sign followed by a digit in the
    // text is not taken for a placeholder.
    const QString line = QStringLiteral("tarnisol-batch: step %1 (%2): %3\n").arg(c.stepNumber).arg(c.stepName, text);
    std::fputs(line.toLocal8Bit().constData(), stderr);
}

QString albumLine(const CollectionRun::AlbumResult &r)
{
    const QString number = QStringLiteral("%1/%2").arg(r.number).arg(r.total);
    // A failed album is named by its folder and reason alone; the counts and the output file are
    // for finished ones.
    if (!r.error.isEmpty())
        return Text::tr("%1 «%2»: не сделан: %3").arg(number, QDir::toNativeSeparators(r.folder), r.error);
    QString line = Text::tr("%1 «%2»: названий %3, %4")
                       .arg(number, r.album)
                       .arg(r.names)
                       .arg(QDir::toNativeSeparators(r.file));
    if (r.leftOut > 0)
        line += Text::tr(" (не поместились: %1)").arg(r.leftOut);
    // This field holds the reason why the cover was not placed, and is empty when there is nothing
    // to report.
    if (!r.cover.isEmpty())
        line += Text::tr(" (обложка не поставлена: %1)").arg(r.cover);
    return line;
}

void runCollection(BatchContext &c, const QStringList &args)
{
    CollectionRun run;
    run.onAlbum = [&c](const CollectionRun::AlbumResult &r) { progressLine(c, albumLine(r)); };
    run.onWarning = [&c](const QString &text) { c.warn(text); };
    CollectionRun::Options options{args[0], args[1]};
    options.paper = exportPaper(c.paperChoice());
    options.layout = args[2];
    // The reader yields either three or five arguments, so more than three means that both stock
    // words are there.
    if (args.size() > 3)
        options.stock = StockCommands::lookUp(args[3], args[4], LabelTemplates::installed());
    const CollectionRun::Summary summary = run.run(options);
    // An error of the run as a whole ends the step without a totals line; failures of single
    // albums are counted instead and handled below.
    if (!summary.error.isEmpty())
        throw SleeveError(Text::tr("Конверты для коллекции не сделаны: %1.").arg(summary.error));
    progressLine(c, Text::tr("альбомов: %1, конвертов сделано: %2, не сделано: %3")
                        .arg(summary.total)
                        .arg(summary.made)
                        .arg(summary.failed));
    // Thrown only after the totals are out: with 2 of 12 albums failed, the user sees 10 made, and
    // the step still counts as failed.
    if (summary.failed > 0)
        throw SleeveError(Text::tr("Не сделаны конверты альбомов: %1 из %2.").arg(summary.failed).arg(summary.total));
}

// The constructor runs before main and adds the step to the registry. Nothing else refers to this
// object, so the file has to be linked in as a whole for the step to exist.
BatchStepRegistrar collectionStep({QStringLiteral("collection"), readCollection, runCollection});

} // namespace
