/*
 * Settles which paper a page gets and how papers are named in settings and messages. choosePaper()
 * takes an explicit size first, then the printer's default, then the locale's paper, while
 * exportPaper() leaves the printer out.
 */
#include "printing/paper.h"

#include "printing/printsystem.h"
#include "settings/registrystore.h"

#include "sheet/sleeve.h"

#include <QCoreApplication>
#include <QLocale>

namespace {

// Both directions of the name conversion read this table; a choice without a row would get an
// empty name and could not be read back.
const std::pair<PaperChoice, const char *> ChoiceNames[] = {
    {PaperChoice::Printer, "printer"}, {PaperChoice::A4, "a4"}, {PaperChoice::Letter, "letter"}};

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Paper)
};

QString paperText(const QPageSize &paper)
{
    // Shown in whole millimetres, so Letter's 215.9 × 279.4 reads 216 × 279.
    const QSizeF mm = paper.size(QPageSize::Millimeter);
    return Text::tr("%1 (%2 × %3 мм)")
        .arg(paper.name(), QLocale().toString(mm.width(), 'f', 0), QLocale().toString(mm.height(), 'f', 0));
}

} // namespace

QString paperChoiceName(PaperChoice choice)
{
    for (const auto &[known, name] : ChoiceNames)
        if (known == choice)
            return QString::fromLatin1(name);
    return {};
}

std::optional<PaperChoice> paperChoiceFromName(const QString &name)
{
    // The comparison minds the case: "a4" is found, "A4" gives nullopt.
    for (const auto &[choice, known] : ChoiceNames)
        if (name == QLatin1String(known))
            return choice;
    return std::nullopt;
}

PaperChoice storedPaperChoice(const RegistryStore &store)
{
    // An unknown name in the store counts as no choice, just like an empty one.
    return paperChoiceFromName(store.paper()).value_or(PaperChoice::Printer);
}

QPageSize localePaper()
{
    // The C locale counts as metric: most of the world, and the Russian users
    // first of all, print on A4.
    return QPageSize(QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                                         : QPageSize::A4);
}

QPageSize exportPaper(PaperChoice choice)
{
    switch (choice) {
    case PaperChoice::A4:
        return QPageSize(QPageSize::A4);
    case PaperChoice::Letter:
        return QPageSize(QPageSize::Letter);
    // Leaves the switch for the locale's paper, since no printer is asked here.
    case PaperChoice::Printer:
        break;
    }
    return localePaper();
}

QPageSize choosePaper(PaperChoice choice, const QString &printer)
{
    if (choice != PaperChoice::Printer)
        return exportPaper(choice);
    return PrintSystem::defaultPaper(printer).value_or(localePaper());
}


QString stockPaperNote(const Sleeve &sleeve, const QPageSize &chosen)
{
    // Returning here also guards the uses of stock() below, which need a sheet of labels.
    if (!sleeve.stock())
        return QString();
    const QPageSize own = stockPaper(*sleeve.stock());
    if (samePaper(own, chosen))
        return QString();
    return Text::tr("Лист наклеек «%1» печатается на своей бумаге %2, а выбрана бумага %3: вложите в принтер лист.")
        .arg(sleeve.stock()->name(), paperText(own), paperText(chosen));
}
