#pragma once

#include "files/sleeveerror.h"

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QString>

#include <atomic>
#include <optional>

// How a picture takes its rectangle: whole and in proportion ("Вписать"), or
// covering it in proportion with the rest cut off ("Заполнить").
enum class PictureMode { Fit, Fill };

// A picture on the sheet: a drawing object beside the lines and arcs, drawn
// behind the text. The document keeps its bytes exactly as the user gave them;
// the image is those bytes decoded and turned as their EXIF says.
struct SheetPicture {
    QByteArray bytes;
    QImage image;
    PictureMode mode = PictureMode::Fit;
    // The picture's rectangle and the outline of its place, in twips from
    // the top-left corner of the print area, so they stay where they are on
    // paper whatever the paper.
    QRectF rect;
    QString place;
    QRectF placeRect;

    // The same picture in the same rectangle; the image follows from the bytes.
    bool operator==(const SheetPicture &o) const
    {
        return bytes == o.bytes && mode == o.mode && rect == o.rect && place == o.place
            && placeRect == o.placeRect;
    }
    bool operator!=(const SheetPicture &o) const { return !(*this == o); }

    // Where the image lands inside `rect` and which of its pixels show there:
    // the whole image in proportion (fit), or the middle part that covers the
    // rectangle (fill).
    QRectF drawnRect() const;
    QRectF sourceRect() const;
    // Its printed resolution: image pixels per inch on paper, the lower of
    // the two directions; 0 when it is not drawn.
    double printedDpi() const;
};

namespace PictureLimits {
constexpr qint64 MaxBytes = 16 * 1024 * 1024;
constexpr qint64 MaxPixels = 50'000'000;
// An SVG is drawn this many pixels along its longer side: 300 dpi over 254 mm,
// more than any picture place of the sleeve.
constexpr int SvgSide = 3000;
// A picture printed more coarsely than this looks blocky on paper.
constexpr double LowDpi = 150.0;
// Finer than this no printer shows; the PDF carries no more.
constexpr double PrintDpi = 300.0;
}

// Checks and decodes the bytes of a picture that came from `name` (a file,
// a music file's cover, a document): a kind Qt's image plugins read, at most
// 16 MiB and 50 megapixels (asked before decoding), whole, and decodable; an
// SVG (or .svgz, inflated to 16 MiB at most) that keeps to SvgGuard's rules,
// drawn SvgSide pixels along its longer side (fewer when it draws so many
// elements that their filling would take long). Throws SleeveError naming
// `name` when any of it fails. JPEG pictures are turned as their EXIF
// orientation says. The decode takes what it may cost from the program's
// PictureBudget first, waiting while other decodes hold it; `cancel` set
// then gives it up (SleeveError).
QImage decodePicture(const QByteArray &bytes, const QString &name, const std::atomic_bool *cancel = nullptr);

// "The picture from `name` was not taken: `why`."
SleeveError refusedPicture(const QString &name, const QString &why);

// The SHA-256 of the stored bytes, in lower-case hex.
QString pictureDigest(const QByteArray &bytes);

// "fit" / "fill", as documents and the batch tool write the mode.
QString pictureModeName(PictureMode mode);
std::optional<PictureMode> pictureModeFromName(const QString &name);
