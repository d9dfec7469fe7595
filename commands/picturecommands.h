#pragma once

#include "documents/guardedtagfile.h"
#include "sheet/sheetpicture.h"

#include <QRectF>
#include <QString>

class MusicSource;
class Sleeve;

// The picture commands of the sheet, for the window and the batch tool alike.
// Each either does all it says or throws SleeveError and changes nothing.
namespace PictureCommands {

// The image file at `path`, read and checked (decodePicture) before anything
// changes; SleeveError names the file.
SheetPicture readPictureFile(const QString &path);
// The cover of the music the list last came from, checked the same way;
// `limits` bound the music file's reading, and their stop the decode's wait.
SheetPicture readMusicCover(const MusicSource &music, const GuardedTagFile::Limits &limits = {});

// The picture fills the sleeve's picture place in `mode`; a picture there
// before is replaced.
void placePicture(Sleeve &sleeve, SheetPicture picture, PictureMode mode);
// Another image in the same rectangle and mode: an image dropped on the picture.
void replacePicture(Sleeve &sleeve, SheetPicture picture);
void removePicture(Sleeve &sleeve);
void setPictureMode(Sleeve &sleeve, PictureMode mode);
// Moved or resized: the rectangle in twips from the top-left of the print
// area; one of less than a millimetre a side is made that large.
void setPictureRect(Sleeve &sleeve, const QRectF &rect);

// The picture's image no finer than it prints (300 dpi where it is drawn):
// all that a sleeve made only to be printed needs to hold. A collection's
// workers each hold their album's cover while its page is made.
void keepPrintedPixels(Sleeve &sleeve);

// What the user is told when the picture prints more coarsely than 150 dpi;
// empty when it prints finely enough or there is none.
QString lowResolutionWarning(const Sleeve &sleeve);

} // namespace PictureCommands
