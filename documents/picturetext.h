#pragma once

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

// Reads the block that starts at lines[pos]; pos then stands after it. The
// picture comes back checked and decoded, without its place's outline, which
// the sleeve's layout gives. Throws SleeveError naming `path` and the line,
// lines[0] being line firstLineNumber of the file.
SheetPicture parse(const QStringList &lines, int &pos, const QString &path, int firstLineNumber = 1);

} // namespace PictureText
