#include "settings/printercorrection.h"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(PrinterCorrection)
};

} // namespace

QString PrinterCorrection::problem() const
{
    // A paper feed is off by a few millimetres and a driver scales by a per
    // cent or two; more than that is a misreading of the ruler, not the printer.
    const QLocale c = QLocale::c();
    for (double shift : {dx, dy})
        if (!std::isfinite(shift) || std::abs(shift) > MaxShift)
            return Text::tr("Сдвиг должен быть от -%1 до %1 мм.").arg(c.toString(MaxShift));
    for (double length : {lx, ly})
        if (!std::isfinite(length) || length < MinLength || length > MaxLength)
            return Text::tr("Длина линии должна быть от %1 до %2 мм.").arg(c.toString(MinLength), c.toString(MaxLength));
    return {};
}
