#include "printing/printsystem.h"

#include "files/sleeveerror.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QSize>
#include <QSizeF>

// Only the types and constants: the library itself is loaded on first use.
#include <cups/cups.h>

#include <dlfcn.h>

#include <cmath>
#include <memory>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(PrintSystem)
};

// What the print path calls in libcups.
#define TARNISOL_CUPS_FUNCTIONS(F)                                                                                     \
    F(cupsAddOption) F(cupsCancelDestJob) F(cupsCopyDestInfo) F(cupsCreateDestJob) F(cupsDoRequest)                    \
    F(cupsFindDestDefault) F(cupsFinishDestDocument) F(cupsFreeDestInfo) F(cupsFreeDests) F(cupsFreeOptions)           \
    F(cupsGetDestMediaByName) F(cupsGetDests2) F(cupsGetNamedDest) F(cupsGetOption) F(cupsLastErrorString)             \
    F(cupsStartDestDocument) F(cupsWriteRequestData) F(ippAddString) F(ippAddStrings) F(ippDelete) F(ippFindAttribute) \
    F(ippGetCollection) F(ippGetInteger) F(ippGetString) F(ippNewRequest)

// libcups, loaded the first time a print, a printer's paper or the list of
// printers is asked for, never at start: an export, a collection or the
// window's first paint has no use for it, and it brings a score of libraries
// of its own (TLS, Kerberos, Avahi) that would cost every start.
struct Cups {
#define TARNISOL_CUPS_POINTER(name) decltype(&::name) name = nullptr;
    TARNISOL_CUPS_FUNCTIONS(TARNISOL_CUPS_POINTER)
#undef TARNISOL_CUPS_POINTER
    // Why the library could not be used; empty once every function is there.
    QString missing;
};

const Cups &cups()
{
    static const Cups loaded = [] {
        Cups c;
        // Stays loaded to the end of the process.
        void *library = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            c.missing = QString::fromLocal8Bit(dlerror());
            return c;
        }
#define TARNISOL_CUPS_RESOLVE(name)                                                                                    \
    c.name = reinterpret_cast<decltype(c.name)>(dlsym(library, #name));                                                \
    if (!c.name)                                                                                                       \
        c.missing = QStringLiteral("libcups.so.2: no %1").arg(QLatin1String(#name));
        TARNISOL_CUPS_FUNCTIONS(TARNISOL_CUPS_RESOLVE)
#undef TARNISOL_CUPS_RESOLVE
        return c;
    }();
    return loaded;
}

bool cupsLoaded()
{
    return cups().missing.isEmpty();
}

// What a print says when there is no print system to send it to.
QString noPrintSystem()
{
    return Text::tr("Печать недоступна: не удалось загрузить библиотеку печати CUPS (%1).").arg(cups().missing);
}

struct DestDeleter {
    void operator()(cups_dest_t *dest) const { cups().cupsFreeDests(1, dest); }
};
struct InfoDeleter {
    void operator()(cups_dinfo_t *info) const { cups().cupsFreeDestInfo(info); }
};
using Dest = std::unique_ptr<cups_dest_t, DestDeleter>;
using DestInfo = std::unique_ptr<cups_dinfo_t, InfoDeleter>;

// Fresh from the server each time: the queue may have stopped since.
Dest namedDest(const QString &printer)
{
    const QByteArray name = printer.toUtf8();
    return Dest(cups().cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.isEmpty() ? nullptr : name.constData(), nullptr));
}

QString option(const cups_dest_t *dest, const char *name)
{
    return QString::fromUtf8(cups().cupsGetOption(name, dest->num_options, dest->options));
}

QString lastError()
{
    return QString::fromUtf8(cups().cupsLastErrorString());
}

// The queue's name for a paper: its PPD keyword for the common sizes, else
// a custom size in millimetres.
QByteArray mediaName(const QPageSize &paper)
{
    if (paper.id() != QPageSize::Custom)
        return paper.key().toUtf8();
    const QSizeF mm = paper.size(QPageSize::Millimeter);
    return QStringLiteral("Custom.%1x%2mm").arg(mm.width()).arg(mm.height()).toUtf8();
}

// A size in hundredths of a millimetre, as the print system gives it; a
// standard paper is known by its measure in points.
std::optional<QPageSize> paperOfSize(int width, int length)
{
    if (width <= 0 || length <= 0)
        return std::nullopt;
    const auto points = [](int hundredths) { return int(std::lround(hundredths / 2540.0 * 72)); };
    return QPageSize(QSize(points(width), points(length)), QString(), QPageSize::FuzzyMatch);
}

// What the queue's administrator or driver said of its state ("out of
// paper"); the destination's options leave it out.
QString stateMessage(const cups_dest_t *dest)
{
    const char *uri = cups().cupsGetOption("printer-uri-supported", dest->num_options, dest->options);
    if (!uri)
        return {};
    ipp_t *request = cups().ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    cups().ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    static const char *const wanted[] = {"printer-state-message"};
    cups().ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 1, nullptr, wanted);
    ipp_t *response = cups().cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    const auto freeResponse = qScopeGuard([response] { cups().ippDelete(response); });
    ipp_attribute_t *text = response ? cups().ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT) : nullptr;
    return text ? QString::fromUtf8(cups().ippGetString(text, 0, nullptr)).trimmed() : QString();
}

// Why a queue takes no job now, in the program's words; empty when it does.
QString refusal(const cups_dest_t *dest, const QString &printer)
{
    QString reasons = option(dest, "printer-state-reasons");
    if (reasons == QLatin1String("none"))
        reasons.clear();
    const QString message = stateMessage(dest);
    const QString why = !message.isEmpty() ? message : reasons;
    if (option(dest, "printer-is-accepting-jobs") == QLatin1String("false"))
        return why.isEmpty() ? Text::tr("Принтер «%1» не принимает задания.").arg(printer)
                             : Text::tr("Принтер «%1» не принимает задания: %2.").arg(printer, why);
    if (option(dest, "printer-state") == QString::number(IPP_PSTATE_STOPPED))
        return why.isEmpty() ? Text::tr("Принтер «%1» остановлен: задание не отправлено.").arg(printer)
                             : Text::tr("Принтер «%1» остановлен (%2): задание не отправлено.").arg(printer, why);
    return {};
}

} // namespace

namespace PrintSystem {

QStringList printers()
{
    if (!cupsLoaded())
        return {};
    cups_dest_t *dests = nullptr;
    const int count = cups().cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    QStringList names;
    for (int i = 0; i < count; ++i)
        if (!dests[i].instance)
            names << QString::fromUtf8(dests[i].name);
    cups().cupsFreeDests(count, dests);
    names.sort();
    return names;
}

QString noDefaultPrinter()
{
    if (!cupsLoaded())
        return noPrintSystem();
    return Text::tr("Принтер не найден: в системе нет принтера по умолчанию.");
}

QString noPrinterAtAll()
{
    if (!cupsLoaded())
        return noPrintSystem();
    return Text::tr("Принтер не найден: в системе нет ни одного принтера.");
}

QString defaultPrinter()
{
    if (!cupsLoaded())
        return {};
    const Dest dest = namedDest(QString());
    return dest ? QString::fromUtf8(dest->name) : QString();
}

std::optional<QPageSize> defaultPaper(const QString &printer)
{
    if (!cupsLoaded())
        return std::nullopt;
    const Dest dest = namedDest(printer);
    if (!dest)
        return std::nullopt;
    const DestInfo info(cups().cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get()));
    if (!info)
        return std::nullopt;
    // The user's own default for the queue (lpoptions) first, then the queue's.
    cups_size_t size;
    const char *chosen = cups().cupsGetOption("media", dest->num_options, dest->options);
    if (chosen && cups().cupsGetDestMediaByName(CUPS_HTTP_DEFAULT, dest.get(), info.get(), chosen, 0, &size))
        return paperOfSize(size.width, size.length);
    // A queue with a PPD may leave media-default empty; its media-col-default has the size.
    if (ipp_attribute_t *col = cups().cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest.get(), info.get(), "media-col")) {
        ipp_t *media = cups().ippGetCollection(col, 0);
        ipp_attribute_t *sizeAttr = media ? cups().ippFindAttribute(media, "media-size", IPP_TAG_BEGIN_COLLECTION) : nullptr;
        ipp_t *dimensions = sizeAttr ? cups().ippGetCollection(sizeAttr, 0) : nullptr;
        ipp_attribute_t *x = dimensions ? cups().ippFindAttribute(dimensions, "x-dimension", IPP_TAG_INTEGER) : nullptr;
        ipp_attribute_t *y = dimensions ? cups().ippFindAttribute(dimensions, "y-dimension", IPP_TAG_INTEGER) : nullptr;
        if (x && y)
            return paperOfSize(cups().ippGetInteger(x, 0), cups().ippGetInteger(y, 0));
    }
    if (ipp_attribute_t *name = cups().cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest.get(), info.get(), "media")) {
        const char *keyword = cups().ippGetString(name, 0, nullptr);
        if (keyword && *keyword && cups().cupsGetDestMediaByName(CUPS_HTTP_DEFAULT, dest.get(), info.get(), keyword, 0, &size))
            return paperOfSize(size.width, size.length);
    }
    return std::nullopt;
}

int submit(const Job &job)
{
    if (!cupsLoaded())
        throw SleeveError(noPrintSystem());
    const Dest dest = namedDest(job.printer);
    if (!dest) {
        if (job.printer.isEmpty())
            throw SleeveError(noDefaultPrinter());
        throw SleeveError(Text::tr("Принтер «%1» не найден.").arg(job.printer));
    }
    const QString printer = QString::fromUtf8(dest->name);
    const QString refused = refusal(dest.get(), printer);
    if (!refused.isEmpty())
        throw SleeveError(refused);

    const DestInfo info(cups().cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get()));
    cups_option_t *options = nullptr;
    int count = 0;
    count = cups().cupsAddOption("media", mediaName(job.paper).constData(), count, &options);
    // The sleeve must come out at its true size, whatever the queue is set to.
    count = cups().cupsAddOption("print-scaling", "none", count, &options);
    count = cups().cupsAddOption("fit-to-page", "false", count, &options);
    if (job.copies > 1)
        count = cups().cupsAddOption("copies", QByteArray::number(job.copies).constData(), count, &options);
    const auto freeOptions = qScopeGuard([&] { cups().cupsFreeOptions(count, options); });

    int id = 0;
    const QByteArray title = job.title.toUtf8();
    const ipp_status_t created
        = cups().cupsCreateDestJob(CUPS_HTTP_DEFAULT, dest.get(), info.get(), &id, title.constData(), count, options);
    if (created > IPP_STATUS_OK_EVENTS_COMPLETE || id <= 0)
        throw SleeveError(Text::tr("Принтер «%1» отказался от задания: %2.").arg(printer, lastError()));

    const auto cancel = [&] { cups().cupsCancelDestJob(CUPS_HTTP_DEFAULT, dest.get(), id); };
    if (cups().cupsStartDestDocument(CUPS_HTTP_DEFAULT, dest.get(), info.get(), id, title.constData(), CUPS_FORMAT_PDF, 0,
                              nullptr, 1)
            != HTTP_STATUS_CONTINUE
        || cups().cupsWriteRequestData(CUPS_HTTP_DEFAULT, job.pdf.constData(), size_t(job.pdf.size())) != HTTP_STATUS_CONTINUE) {
        const QString why = lastError();
        cancel();
        throw SleeveError(Text::tr("Не удалось отправить задание на принтер «%1»: %2.").arg(printer, why));
    }
    if (cups().cupsFinishDestDocument(CUPS_HTTP_DEFAULT, dest.get(), info.get()) > IPP_STATUS_OK_EVENTS_COMPLETE) {
        const QString why = lastError();
        cancel();
        throw SleeveError(Text::tr("Принтер «%1» отказался от задания: %2.").arg(printer, why));
    }
    return id;
}

} // namespace PrintSystem
