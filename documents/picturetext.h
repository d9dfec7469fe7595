#pragma once

#include "sheet/sheetpicture.h"

#include <QHash>
#include <QPair>
#include <QStringList>
#include <QVector>

#include <functional>

// A picture as keys of a document's second form: what it is, where it lies
// and its bytes in base64, with their length and SHA-256 so that a picture cut
// short or changed is known before anything of the sleeve changes. Plain
// ASCII, so any code page keeps it.
//
//     picture-place=back               the layout's one picture place (back, booklet, front, disc)
//     picture-mode=fit
//     picture-rect=X;Y;WIDTH;HEIGHT    twips from the top-left of the print area
//     picture-size=BYTES
//     picture-sha256=HEX
//     picture=BASE64                   folded onto continuation lines
namespace PictureText {

// The keys in the order they are written.
QVector<QPair<QString, QString>> keys(const SheetPicture &picture);
// Every key a picture may have; the picture is there when "picture" is.
const QStringList &keyNames();

// Reads the picture back from the document's keys; lineOf gives the line a key
// stood on. The picture comes back checked and decoded, without its place's
// outline, which the sleeve's layout gives. Throws SleeveError naming `path`
// and the line.
SheetPicture parse(const QHash<QString, QString> &values, const std::function<int(const QString &)> &lineOf,
                   const QString &path);

} // namespace PictureText
