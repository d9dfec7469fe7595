#pragma once

#include <QByteArray>
#include <QString>

// An SVG picture is a document that can point outside itself, and Qt's SVG
// reader follows such pointers on its own: it opens the file of an
// <image xlink:href="/any/path"> (a FIFO holds it for good, any local image
// ends up on the sleeve) and the style sheet of an <?xml-stylesheet?>. So the
// program reads the SVG first, by its own rules, and Qt only ever gets one
// that keeps to them:
// - every reference stays inside the document ("#id"); an <image> may carry
//   its picture as a data: URI of a raster kind, all of them together within
//   the pixel limit;
// - no style sheet from outside (processing instructions, @import, a url()
//   that is not "#id"), no external or nested entities in a DOCTYPE;
// - a bounded number of elements, of nesting levels and of elements drawn
//   with every <use> repeated, and no reference that comes back to itself.
namespace SvgGuard {

constexpr int MaxElements = 100'000;
constexpr int MaxDepth = 256;
constexpr qint64 MaxDrawn = 100'000;

// A .svgz: the gzip magic.
bool isCompressed(const QByteArray &bytes);

struct Inflated {
    QByteArray svg;
    QString problem; // why there is none; empty when inflated
};
// The SVG in a .svgz, inflated no further than `limit` bytes: a larger one is
// refused there, whatever its header says.
Inflated inflate(const QByteArray &compressed, qint64 limit);

struct Checked {
    QString problem;            // why the SVG is refused; empty when it keeps to the rules
    qint64 embeddedPixels = 0;  // of the pictures inside it, together
    qint64 drawn = 0;           // elements drawn, each <use> repeating its target
};
// Reads the SVG as Qt's reader will (names as written, no namespaces) and
// tells whether it keeps to the rules above; `maxPixels` bounds its pictures.
Checked check(const QByteArray &svg, qint64 maxPixels);

} // namespace SvgGuard
