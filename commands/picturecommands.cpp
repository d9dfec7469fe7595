/*
 * Works on whole SheetPicture values: one is decoded from a file or a cover, or copied from the
 * sheet, changed outside it and handed over with setPicture as the last step, so an exception on
 * the way leaves the sheet as it was. The readers take no sleeve; their result goes to
 * placePicture or replacePicture, which give it place, rectangle and mode.
 */
#include "commands/picturecommands.h"

#include "documents/coverart.h"
#include "files/fileaccess.h"
#include "sheet/layout.h"
#include "sheet/sheetgeometry.h"
#include "sheet/sleeve.h"
#include "files/sleeveerror.h"

#include <QCoreApplication>
#include <QDir>

#include <cmath>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(PictureCommands)
};

// Keeps the file's bytes beside the image decoded from them. Place, rectangle and mode stay at
// their defaults until the picture is placed.
SheetPicture decoded(const QByteArray &bytes, const QString &source, const std::atomic_bool *cancel = nullptr)
{
    SheetPicture picture;
    picture.bytes = bytes;
    picture.image = decodePicture(bytes, QDir::toNativeSeparators(source), cancel);
    return picture;
}

// The reference points into the sheet, so callers finish reading it, or copy it, before they call
// setPicture.
const SheetPicture &currentPicture(const Sleeve &sleeve)
{
    if (!sleeve.sheet().picture())
        throw SleeveError(Text::tr("На конверте нет картинки."));
    return *sleeve.sheet().picture();
}

} // namespace

namespace PictureCommands {

SheetPicture readPictureFile(const QString &path)
{
    const FileAccess::ReadResult file = FileAccess::readRegularFile(path, PictureLimits::MaxBytes);
    if (!file.ok()) {
        // Only a file that cannot be opened gets its reason worded here; the other failures bring
        // their own text in `problem`.
        const QString why = file.status == FileAccess::ReadResult::CannotOpen
            ? Text::tr("нет такого файла или нет прав на чтение")
            : file.problem;
        throw refusedPicture(QDir::toNativeSeparators(path), why);
    }
    return decoded(file.data, path);
}

SheetPicture readMusicCover(const MusicSource &music, const GuardedTagFile::Limits &limits)
{
    const CoverArt cover = music.cover(limits);
    return decoded(cover.bytes, cover.source, limits.cancel);
}

void placePicture(Sleeve &sleeve, SheetPicture picture, PictureMode mode)
{
    const PicturePlace place = picturePlace(sleeve.layout(), sleeve.sheet());
    picture.place = place.name;
    // Both rectangles start equal; setPictureRect later changes `rect` alone, so `placeRect` still
    // tells where the place was.
    picture.placeRect = place.rect;
    picture.rect = place.rect;
    picture.mode = mode;
    sleeve.sheet().setPicture(std::move(picture));
}

void replacePicture(Sleeve &sleeve, SheetPicture picture)
{
    const SheetPicture &old = currentPicture(sleeve);
    picture.place = old.place;
    picture.placeRect = old.placeRect;
    picture.rect = old.rect;
    picture.mode = old.mode;
    sleeve.sheet().setPicture(std::move(picture));
}

void removePicture(Sleeve &sleeve)
{
    sleeve.sheet().setPicture(std::nullopt);
}

void setPictureMode(Sleeve &sleeve, PictureMode mode)
{
    SheetPicture picture = currentPicture(sleeve);
    picture.mode = mode;
    sleeve.sheet().setPicture(std::move(picture));
}

void setPictureRect(Sleeve &sleeve, const QRectF &rect)
{
    SheetPicture picture = currentPicture(sleeve);
    // A negative width or height is turned round first: x 100 with width -40 becomes x 60 with
    // width 40. Otherwise the minimum below would replace it. Widening keeps the left and top
    // edges.
    QRectF r = rect.normalized();
    r.setWidth(std::max(r.width(), Twips::PerMillimetre));
    r.setHeight(std::max(r.height(), Twips::PerMillimetre));
    picture.rect = r;
    sleeve.sheet().setPicture(std::move(picture));
}

void keepPrintedPixels(Sleeve &sleeve)
{
    const std::optional<SheetPicture> &current = sleeve.sheet().picture();
    if (!current || current->image.isNull() || current->mode != PictureMode::Fit)
        return;
    // As the painter sizes the image for a 300 dpi device: it then draws this one as it is.
    const QSizeF inches = current->drawnRect().size() / Twips::PerInch;
    // Rounded up, so 2.001 inches at 300 dpi give 601 pixels, not 600. At least one pixel a side,
    // because scaling to an empty size would give a null image.
    const QSize printed(std::max(1, int(std::ceil(inches.width() * PictureLimits::PrintDpi))),
                        std::max(1, int(std::ceil(inches.height() * PictureLimits::PrintDpi))));
    if (current->image.width() <= printed.width() && current->image.height() <= printed.height())
        return;
    SheetPicture picture = *current;
    // The two sides were rounded separately, so the image takes exactly that size rather than
    // keeping its ratio. `bytes` still holds the full data.
    picture.image = picture.image.scaled(printed, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    sleeve.sheet().setPicture(std::move(picture));
}

QString lowResolutionWarning(const Sleeve &sleeve)
{
    const std::optional<SheetPicture> &picture = sleeve.sheet().picture();
    if (!picture)
        return {};
    const double dpi = picture->printedDpi();
    if (dpi <= 0 || dpi >= PictureLimits::LowDpi)
        return {};
    // Rounded down, so 149.7 is told as 149 and never as the 150 it is said to be below.
    return Text::tr("Картинка печатается с разрешением %1 dpi, меньше 150: на бумаге она будет нечёткой.")
        .arg(int(std::floor(dpi)));
}

} // namespace PictureCommands
