#pragma once

#include <QRectF>
#include <QString>
#include <QtGlobal>

class Sheet;

// The sleeve's picture place: its name and outline, in twips from the top-left
// corner of the print area. The envelope's is its back face: the list columns
// over the back panel, which keeps its printed height whatever the row count.
struct PicturePlace {
    QString name;
    QRectF rect;
};

// Selects a rectangle by four 8-bit numbers: start column, start row, end column, end row.
void SelectRange(Sheet &sheet, quint8 startCol, quint8 startRow, quint8 endCol, quint8 endRow);

// The selected cells get the style of a list slot: "Arial" 11, centred.
void applySlotStyle(Sheet &sheet);

// What a command says when `rows` holds a count the sheet is not laid out for:
// typed, but not applied.
QString notLaidOutMessage(qint64 n);
