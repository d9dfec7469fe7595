#pragma once

#include "documents/textlines.h"
#include "sheet/sheetpicture.h"

#include <QStringList>

#include <functional>

// A picture as lines of a document: what it is, where it lies and its bytes in
// base64, with their length and SHA-256 so that a block cut short or changed
// is known before anything of the sleeve changes. Plain ASCII, so any code
// page keeps it.
//
//     [picture]
//     place=back
//     mode=fit
//     rect=X;Y;WIDTH;HEIGHT        twips from the top-left of the print area
//     size=BYTES
//     sha256=HEX
//     data
//     BASE64 lines of 76 characters
//     [/picture]
namespace PictureText {

inline QString startLine() { return QStringLiteral("[picture]"); }

// What a document says of a picture, as text: the form with its own lines
// below, and a form of key=value lines alike.
struct Fields {
    QString place;
    QString mode;   // fit or fill
    QString rect;   // X;Y;WIDTH;HEIGHT
    QString size;   // of the bytes
    QString sha256; // of the bytes, lower-case hex
    QByteArray base64;
};
Fields fields(const SheetPicture &picture);
// The picture the fields give, checked whole and decoded; `error` words a
// fault for the place it was read from.
SheetPicture fromFields(const Fields &fields, const QString &path,
                        const std::function<SleeveError(const QString &)> &error);

QStringList lines(const SheetPicture &picture);

// Reads the block whose first line is the next of `lines`, up to its last.
// The picture comes back checked and decoded, without its place's outline,
// which the sleeve's layout gives. Throws SleeveError naming `path` and the line.
SheetPicture parse(TextLines &lines, const QString &path);

} // namespace PictureText
