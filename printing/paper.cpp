#include "printing/paper.h"

#include "printing/printsystem.h"
#include "settings/registrystore.h"
#include "sheet/sheet.h"
#include "sheet/sheetgeometry.h"
#include "sheet/sleeveerror.h"

#include <QCoreApplication>
#include <QLocale>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Paper)
};

const std::pair<PaperChoice, const char *> ChoiceNames[] = {
    {PaperChoice::Printer, "printer"}, {PaperChoice::A4, "a4"}, {PaperChoice::Letter, "letter"}};

QString millimetres(double mm)
{
    return QLocale().toString(mm, 'f', 1);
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
    for (const auto &[choice, known] : ChoiceNames)
        if (name == QLatin1String(known))
            return choice;
    return std::nullopt;
}

PaperChoice storedPaperChoice(const RegistryStore &store)
{
    return paperChoiceFromName(store.paper()).value_or(PaperChoice::Printer);
}

QPageSize localePaper()
{
    // The C locale counts as metric: most of the world, and the Russian users
    // first of all, print on A4.
    return QPageSize(QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                                         : QPageSize::A4);
}

QPageSize choosePaper(PaperChoice choice, const QString &printer)
{
    switch (choice) {
    case PaperChoice::A4:
        return QPageSize(QPageSize::A4);
    case PaperChoice::Letter:
        return QPageSize(QPageSize::Letter);
    case PaperChoice::Printer:
        break;
    }
    return PrintSystem::defaultPaper(printer).value_or(localePaper());
}

SheetPage sleevePage(const Sheet &sheet, const QPageSize &paper)
{
    const QSizeF sleeve = SheetGeometry(sheet).rangeRect(sheet.PrintArea()).size() / Twips::PerMillimetre;
    const auto orientation = sleeve.width() > sleeve.height() ? QPageLayout::Landscape : QPageLayout::Portrait;
    const QPageLayout layout(paper, orientation, QMarginsF(), QPageLayout::Millimeter);
    const QSizeF page = layout.fullRect(QPageLayout::Millimeter).size();
    const QSizeF room = page - QSizeF(2 * PageMarginMm, 2 * PageMarginMm);
    // Shrunk, the sleeve would no longer hold the disc: it prints at its
    // size or not at all.
    if (sleeve.width() > room.width() + 1e-6 || sleeve.height() > room.height() + 1e-6)
        throw SleeveError(Text::tr("Конверт (%1 × %2 мм) не помещается на бумаге %3 (%4 × %5 мм) с полями %6 мм.")
                              .arg(millimetres(sleeve.width()), millimetres(sleeve.height()), paper.name(),
                                   millimetres(page.width()), millimetres(page.height()), millimetres(PageMarginMm)));
    return SheetPage{layout, QPointF(PageMarginMm, PageMarginMm + (room.height() - sleeve.height()) / 2)};
}
