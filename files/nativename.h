#pragma once

#include <QByteArray>
#include <QString>

// File names as the file system has them, held in a QString without loss.
// A name is bytes; most are UTF-8, but a folder copied from an old disc or
// archive may hold names in another code page (0xE9 for "é" in Latin-1).
// Qt turns each such byte into U+FFFD, and the file can no longer be found
// by that name. Here a byte that is no part of valid UTF-8 becomes the lone
// low surrogate U+DC80 + (byte - 0x80), which no valid UTF-8 decodes to, and
// becomes that byte again on the way back; names in UTF-8 are the plain text
// they always were.
namespace NativeName {

QString decode(const QByteArray &bytes);
QByteArray encode(const QString &name);

// The name for the user's eyes: each byte kept as a surrogate shown as U+FFFD.
QString shown(const QString &name);

} // namespace NativeName
