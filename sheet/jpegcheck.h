#pragma once

#include <QByteArray>
#include <QtGlobal>

// A JPEG cut short still decodes, its missing rows grey, and an end marker
// put after the cut hides it from a look at the markers. Whether its scans
// carry every block is known only by reading them: libjpeg does, at an eighth
// of the size (the blocks are all read, few are drawn), within `memoryLimit`.
enum class JpegScans { Whole, CutShort, Broken };
JpegScans checkJpegScans(const QByteArray &bytes, qint64 memoryLimit);
