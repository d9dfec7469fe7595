#pragma once

#include "documents/textlines.h"
#include "sheet/sheetpicture.h"

#include <QStringList>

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

QStringList lines(const SheetPicture &picture);

// Reads the block whose first line is the next of `lines`, up to its last.
// The picture comes back checked and decoded, without its place's outline,
// which the sleeve's layout gives. Throws SleeveError naming `path` and the line.
SheetPicture parse(TextLines &lines, const QString &path);

} // namespace PictureText
