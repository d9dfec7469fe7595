// The picture of the sleeve's picture place: from a file, from the music, or none.
#include "batch/batchsteps.h"
#include "commands/picturecommands.h"

namespace {

// `none`, `cover`, or a file and then fit or fill. "fit" is also a step's
// name: after a file it is the picture's mode, unless "on" or "off" follows,
// which only the step `fit on|off` can take.
QString readPicture(const QStringList &tokens, int &pos, QStringList &args)
{
    if (pos >= tokens.size())
        return QStringLiteral("missing argument");
    args = QStringList{tokens[pos++]};
    if (args[0] == QLatin1String("none") || args[0] == QLatin1String("cover") || pos >= tokens.size())
        return {};
    const QString &next = tokens[pos];
    const QString after = tokens.value(pos + 1);
    if (pictureModeFromName(next)) {
        if (next == QLatin1String("fit") && (after == QLatin1String("on") || after == QLatin1String("off")))
            return {};
        args.append(tokens[pos++]);
    } else if (!isBatchStepName(next)) {
        return QStringLiteral("'%1' is not one of fit|fill").arg(next);
    }
    return {};
}

void runPicture(BatchContext &c, const QStringList &args)
{
    using namespace PictureCommands;
    if (args[0] == QLatin1String("none")) {
        c.history.record(SleeveStep::PictureRemove, [&] { removePicture(c.sleeve); });
        return;
    }
    // Read and checked before the step begins: a refused picture changes nothing.
    SheetPicture picture = args[0] == QLatin1String("cover") ? readMusicCover(c.music) : readPictureFile(args[0]);
    const PictureMode mode = pictureModeFromName(args.value(1)).value_or(PictureMode::Fit);
    c.history.record(SleeveStep::Picture, [&] { placePicture(c.sleeve, std::move(picture), mode); });
    const QString warning = lowResolutionWarning(c.sleeve);
    if (!warning.isEmpty())
        c.warn(warning);
}

BatchStepRegistrar pictureStep({QStringLiteral("picture"), readPicture, runPicture});

} // namespace
