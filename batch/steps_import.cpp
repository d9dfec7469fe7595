// Steps that bring names into the list from outside: a playlist, a CUE sheet,
// a drop, and the switches that give dropped and scanned files their tags'
// titles and decide how 8-bit tags are read.
#include "batch/batchsteps.h"
#include "commands/listgrowth.h"
#include "sheet/conversion.h"
#include "documents/cuesheet.h"
#include "documents/filedrop.h"
#include "documents/playerplaylist.h"
#include "documents/playlistimport.h"
#include "documents/tagtext.h"
#include "files/sleeveerror.h"

#include <QCoreApplication>
#include <limits>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Batch)
};

// `grow` answers the question; names left out are a warning, not a failure.
NamesBrought bringNames(BatchContext &c, SleeveStep step,
                        const std::function<NamesBrought(const GrowQuestion &)> &command)
{
    NamesBrought brought;
    c.history.record(step, [&] { brought = command([&](const ListGrowth &) { return c.grow; }); });
    if (brought.leftOut > 0)
        c.warn(leftOutMessage(brought.leftOut, brought.names));
    if (brought.removed > 0)
        c.warn(removedNamesMessage(brought.removed));
    return brought;
}

void runM3u(BatchContext &c, const QStringList &args)
{
    // The window passes over a file it cannot open; here the step fails.
    const NamesBrought brought = bringNames(c, SleeveStep::PlaylistImport, [&](const GrowQuestion &grow) {
        return importPlaylistGrowing(c.sleeve, args[0], grow);
    });
    if (!brought.opened)
        throw SleeveError(Text::tr("Не удалось открыть плейлист «%1».").arg(args[0]));
}

void runCue(BatchContext &c, const QStringList &args)
{
    const NamesBrought brought = bringNames(c, SleeveStep::CueImport, [&](const GrowQuestion &grow) {
        return importCueGrowing(c.sleeve, args[0], grow);
    });
    if (!brought.opened)
        throw SleeveError(Text::tr("Не удалось открыть CUE-файл «%1».").arg(args[0]));
    c.music.set(args);
}

void runPlayerPlaylist(BatchContext &c, const QStringList &args)
{
    const NamesBrought brought = bringNames(c, SleeveStep::PlaylistImport, [&](const GrowQuestion &grow) {
        return importPlayerPlaylistGrowing(c.sleeve, args[0], c.tagTitles, grow);
    });
    if (!brought.opened)
        throw SleeveError(Text::tr("Не удалось открыть плейлист «%1».").arg(args[0]));
}

// For this run only: the stored choice stays as the window left it.
void runTagEncoding(BatchContext &, const QStringList &args)
{
    TagText::Encoding encoding = TagText::Encoding::Auto;
    // The step's words are checked before any step runs: the name is known.
    (void)TagText::fromName(args[0], encoding);
    TagText::setEncoding(encoding);
}

void runGrow(BatchContext &c, const QStringList &args)
{
    c.grow = args[0] == QLatin1String("on");
}

void runTags(BatchContext &c, const QStringList &args)
{
    c.tagTitles = args[0] == QLatin1String("on");
}

// COUNT, then exactly COUNT paths, whatever words they are.
QString readDrop(const QStringList &tokens, int &pos, QStringList &args)
{
    if (pos >= tokens.size())
        return QStringLiteral("missing argument");
    const QString problem = BatchArgs::integerError(tokens[pos], 0, std::numeric_limits<int>::max());
    if (!problem.isEmpty())
        return problem;
    const int count = StrToInt(tokens[pos]);
    if (count > tokens.size() - pos - 1)
        return QStringLiteral("%1 paths announced, %2 given").arg(count).arg(tokens.size() - pos - 1);
    args = tokens.mid(pos + 1, count);
    pos += count + 1;
    return {};
}

void runDrop(BatchContext &c, const QStringList &args)
{
    // A full list simply takes nothing, and says so.
    bringNames(c, SleeveStep::Drop,
               [&](const GrowQuestion &grow) { return dropFilesGrowing(c.sleeve, args, c.tagTitles, grow); });
    c.music.set(args);
}

BatchStepRegistrar m3uStep({QStringLiteral("m3u"), BatchArgs::fixed(1), runM3u});
BatchStepRegistrar cueStep({QStringLiteral("cue"), BatchArgs::fixed(1), runCue});
BatchStepRegistrar playlistStep({QStringLiteral("playlist"), BatchArgs::fixed(1), runPlayerPlaylist});
BatchStepRegistrar tagEncodingStep({QStringLiteral("tag-encoding"),
                                    BatchArgs::words({TagText::name(TagText::Encoding::Auto),
                                                      TagText::name(TagText::Encoding::Cp1251),
                                                      TagText::name(TagText::Encoding::Latin1)}),
                                    runTagEncoding});
BatchStepRegistrar tagsStep({QStringLiteral("tags"), BatchArgs::words({QStringLiteral("on"), QStringLiteral("off")}),
                             runTags});
BatchStepRegistrar dropStep({QStringLiteral("drop"), readDrop, runDrop});
BatchStepRegistrar growStep({QStringLiteral("grow"), BatchArgs::words({QStringLiteral("on"), QStringLiteral("off")}),
                             runGrow});

} // namespace
