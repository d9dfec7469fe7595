#include "lists/scanmask.h"

#include <algorithm>

namespace {

const QString Star = QStringLiteral("*");

// The name without its last three characters; nothing when it has three or fewer.
QStringView head(const QString &name)
{
    return QStringView(name).left(std::max<qsizetype>(name.size() - 3, 0));
}

// Whether `name` equals its head followed by `tail`, without building the string.
bool endsAsHeadPlus(const QString &name, QStringView tail)
{
    const QStringView h = head(name);
    return name.size() == h.size() + tail.size() && QStringView(name).mid(h.size()) == tail;
}

} // namespace

namespace ScanMask {

bool all(const QString &mask)
{
    return mask == Star;
}

bool match(const QString &mask, const QString &name)
{
    return mask != Star && endsAsHeadPlus(name, mask);
}

bool exclude(const QString &mask, const QString &name)
{
    return mask != Star && mask.startsWith(QLatin1Char('-')) && !endsAsHeadPlus(name, QStringView(mask).mid(1));
}

int acceptances(const QString &mask, const QString &name)
{
    return int(all(mask)) + int(match(mask, name)) + int(exclude(mask, name));
}

}
