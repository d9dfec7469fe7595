#pragma once

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>

// A sheet of disc labels as its maker cuts it, from the label database the
// user's system carries: its paper and the places of its labels on it, every
// length in millimetres from the paper's top-left corner. A value: the sleeve
// keeps the one it prints on, and nothing in it knows a particular sheet.
struct LabelStock {
    QString brand;       // "Avery"
    QString part;        // "L6043"
    QString description; // the maker's words, "CD/DVD labels"
    QString paperId;     // the database's name of the paper: "A4", "US-Letter", "Other"
    QSizeF paperMm;
    double diameterMm = 0; // the label's outer edge
    double holeMm = 0;     // its centre hole; 0 when it has none of its own
    // The label's box: the disc, or less where the disc is cut straight (a
    // disc the size of a business card).
    QSizeF boxMm;
    QVector<QPointF> centresMm; // the labels' centres, in the database's order
    QString equivalentOf;       // the part this number names, when it is another number of that sheet
    QStringList categories;

    int labelCount() const { return int(centresMm.size()); }
    // "Avery L6043": how messages and the chooser name it.
    QString name() const { return brand + QLatin1Char(' ') + part; }
    bool isNamed(const QString &otherBrand, const QString &otherPart) const;
    // A sheet the disc label can be printed on: a label between the mini
    // disc's and the label's own room, a hole smaller than the label, every
    // label on the paper.
    bool suitsDiscLabel() const;

    bool operator==(const LabelStock &o) const;
    bool operator!=(const LabelStock &o) const { return !(*this == o); }

    // The disc sizes a sheet of labels may have for the disc label: from the
    // 76 mm labels of mini discs to the room of the label's page.
    static constexpr double SmallestDiameterMm = 60.0;
    static constexpr double LargestDiameterMm = 127.0;
};
