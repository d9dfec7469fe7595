#pragma once

#include <QString>

// What the user measured on a calibration page of one printer: how far right
// (dx) and down (dy) the cross landed from its place, and how long the two
// 100 mm lines came out across (lx) and down (ly), all in millimetres.
struct PrinterCorrection {
    static constexpr double MaxShift = 20;
    static constexpr double MinLength = 90;
    static constexpr double MaxLength = 110;

    double dx = 0;
    double dy = 0;
    double lx = 100;
    double ly = 100;

    // Empty, or why these values are no measurement of a printer.
    [[nodiscard]] QString problem() const;
    bool operator==(const PrinterCorrection &other) const
    {
        return dx == other.dx && dy == other.dy && lx == other.lx && ly == other.ly;
    }
};
