// Steps on the sheet itself: select, render, dump.
#include "batch/batchsteps.h"
#include "documents/tagtext.h"
#include "files/fileaccess.h"
#include "printing/paper.h"
#include "settings/registrystore.h"
#include "sheet/conversion.h"
#include "sheet/sheetexport.h"
#include "sheet/sheetlayout.h"
#include "files/sleeveerror.h"
#include "sheet/sleevejson.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <cmath>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Batch)
};

QString readSelect(const QStringList &tokens, int &pos, QStringList &args)
{
    QString problem = BatchArgs::fixed(4)(tokens, pos, args);
    for (int i = 0; problem.isEmpty() && i < args.size(); ++i)
        problem = BatchArgs::integerError(args[i], -2147483647 - 1, 2147483647);
    return problem;
}

void runSelect(BatchContext &c, const QStringList &args)
{
    // Each number reaches the sheet as a byte, as the window's commands hand them.
    SelectRange(c.sleeve.sheet(), quint8(StrToInt(args[0])), quint8(StrToInt(args[1])),
                quint8(StrToInt(args[2])), quint8(StrToInt(args[3])));
}

QString readRender(const QStringList &tokens, int &pos, QStringList &args)
{
    QString problem = BatchArgs::fixed(1)(tokens, pos, args);
    if (!problem.isEmpty())
        return problem;
    // An optional resolution follows unless the next word starts a step.
    if (pos < tokens.size() && !isBatchStepName(tokens[pos])) {
        problem = BatchArgs::integerError(tokens[pos], 10, 2400);
        if (!problem.isEmpty())
            return problem;
        args.append(tokens[pos++]);
    }
    return {};
}

void runRender(BatchContext &c, const QStringList &args)
{
    c.warnOfCutout();
    // Into a FIFO or standard output as a stream, as a shell redirection writes.
    const Sheet &sheet = c.sleeve.sheet();
    // A picture is of the print area alone; only a PDF has a paper, and a
    // sheet of labels, whose picture is the whole sheet.
    const bool png = QFileInfo(args[0]).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) == 0;
    const SheetPage page = png && !c.sleeve.stock() ? SheetPage() : sleevePage(c.sleeve, exportPaper(c.paperChoice()));
    exportSheet(sheet, args[0], page, args.size() > 1 ? StrToInt(args[1]) : 150, FileAccess::Target::Stream);
}

double hundredths(double mm)
{
    return std::round(mm * 100) / 100;
}

// The paper the next export uses (a print on a printer's own paper may differ);
// null when the sleeve fits no page of it.
QJsonValue pageToJson(const Sleeve &sleeve, PaperChoice choice)
{
    try {
        const SheetPage page = sleevePage(sleeve, exportPaper(choice));
        const QSizeF size = page.layout.fullRect(QPageLayout::Millimeter).size();
        return QJsonObject{{"width", hundredths(size.width())},
                           {"height", hundredths(size.height())},
                           {"landscape", page.layout.orientation() == QPageLayout::Landscape}};
    } catch (const SleeveError &) {
        return QJsonValue::Null;
    }
}

// A damaged entry is left out with a warning: it fails its own printer only.
QJsonObject correctionsToJson(BatchContext &c, const RegistryStore &store)
{
    QJsonObject all;
    QStringList damaged;
    const auto corrections = store.printerCorrections(&damaged);
    for (const QString &problem : std::as_const(damaged))
        c.warn(problem);
    for (auto it = corrections.begin(); it != corrections.end(); ++it)
        all[it.key()] = QJsonObject{{"dx", it->dx}, {"dy", it->dy}, {"lx", it->lx}, {"ly", it->ly}};
    return all;
}

void runDump(BatchContext &c, const QStringList &args)
{
    QJsonObject state = sleeveToJson(c.sleeve);
    state[QStringLiteral("tags")] = c.tagTitles;
    state[QStringLiteral("tagEncoding")] = TagText::name(TagText::encoding());
    state["canUndo"] = c.history.canUndo();
    state["canRedo"] = c.history.canRedo();
    state["paper"] = paperChoiceName(c.paperChoice());
    state["page"] = pageToJson(c.sleeve, c.paperChoice());
    state["corrections"] = correctionsToJson(c, RegistryStore());
    const QByteArray json = QJsonDocument(state).toJson(QJsonDocument::Indented);
    if (args.isEmpty()) {
        c.standardOutput += QString::fromUtf8(json);
        return;
    }
    const QString cause = FileAccess::writeFile(args[0], json, FileAccess::Target::Stream);
    if (!cause.isEmpty())
        throw SleeveError(Text::tr("Не удалось записать файл «%1»: %2.").arg(args[0], cause));
}

BatchStepRegistrar selectStep({QStringLiteral("select"), readSelect, runSelect});
BatchStepRegistrar renderStep({QStringLiteral("render"), readRender, runRender});
BatchStepRegistrar dumpStep({QStringLiteral("dump"), BatchArgs::optional(), runDump});

} // namespace
