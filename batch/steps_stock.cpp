// Steps of the sheet of labels: stock, stock-start, stocks.
#include "batch/batchsteps.h"
#include "commands/stockcommands.h"
#include "documents/labeltemplates.h"
#include "sheet/conversion.h"

#include <QLocale>

namespace {

// BRAND PART, or the word plain.
QString readStock(const QStringList &tokens, int &pos, QStringList &args)
{
    // Tested before the pair is read, so "plain" always stands alone and leaves a single argument,
    // by which runStock tells it from BRAND PART.
    if (pos < tokens.size() && tokens[pos] == QLatin1String("plain")) {
        args.append(tokens[pos++]);
        return {};
    }
    return BatchArgs::fixed(2)(tokens, pos, args);
}

void runStock(BatchContext &c, const QStringList &args)
{
    // The change is made inside record, under the Stock step. One argument clears the stock with
    // nullopt; two are looked up among the installed templates.
    c.history.record(SleeveStep::Stock, [&] {
        if (args.size() == 1)
            StockCommands::setStock(c.sleeve, std::nullopt);
        else
            StockCommands::setStockByName(c.sleeve, args[0], args[1], LabelTemplates::installed());
    });
}

QString readStart(const QStringList &tokens, int &pos, QStringList &args)
{
    const QString problem = BatchArgs::fixed(1)(tokens, pos, args);
    // The range is checked only when fixed(1) found no problem, as args[0] may not exist
    // otherwise. The reader sees no sleeve, so the upper bound is a general limit, not the label
    // count of the current stock.
    return problem.isEmpty() ? BatchArgs::integerError(args[0], 1, LabelTemplates::LabelsLimit) : problem;
}

void runStockStart(BatchContext &c, const QStringList &args)
{
    c.history.record(SleeveStep::StockStart, [&] { StockCommands::setStart(c.sleeve, StrToInt(args[0])); });
}

// A paper by the database's name; one of its own by its size.
QString paperWord(const LabelStock &stock)
{
    if (stock.paperId != QLatin1String("Other"))
        return stock.paperId;
    // Six significant digits without trailing zeros, and "." in any locale: 210 by 297.5 gives
    // "Other 210x297.5mm".
    return QStringLiteral("Other %1x%2mm")
        .arg(QLocale::c().toString(stock.paperMm.width(), 'g', 6), QLocale::c().toString(stock.paperMm.height(), 'g', 6));
}

void runStocks(BatchContext &c, const QStringList &)
{
    const LabelTemplates &database = LabelTemplates::installed();
    // A missing database is a warning, not an error: the step goes on to the notes and the list.
    if (!database.found())
        c.warn(LabelTemplates::missingText());
    for (const QString &note : database.notes())
        c.warn(note);
    // One line a stock, fields parted by tabs. Brand and part come first, the same two words the
    // stock step takes.
    for (const LabelStock &stock : database.usable())
        c.standardOutput += QStringList{stock.brand, stock.part, paperWord(stock), QString::number(stock.labelCount()),
                                        stock.description}
                                .join(QLatin1Char('\t'))
            + QLatin1Char('\n');
}

BatchStepRegistrar stockStep({QStringLiteral("stock"), readStock, runStock});
BatchStepRegistrar stockStartStep({QStringLiteral("stock-start"), readStart, runStockStart});
BatchStepRegistrar stocksStep({QStringLiteral("stocks"), BatchArgs::fixed(0), runStocks});

} // namespace
