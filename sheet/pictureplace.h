#pragma once

#include <QRectF>
#include <QString>

class Sleeve;

// The sleeve's picture place: the layout's, named by the layout and given in
// twips from the top-left corner of the print area, so a picture stays where
// it is on the sleeve whatever the paper it is printed on.
struct PicturePlace {
    QString name;
    QRectF rect;
};
PicturePlace picturePlace(const Sleeve &sleeve);
