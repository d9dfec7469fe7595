/*
 * Builds the slot text in layers: the artist overload joins artist and title, hands that on as a
 * title, and the two-argument overload appends the time unless seconds is negative.
 */
#include "documents/tracktext.h"

namespace TrackText {

QString length(int seconds)
{
    if (seconds < 0)
        return QString();
    return QString::number(seconds / 60) + QLatin1Char(':')
        + QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString slot(const QString &title, int seconds)
{
    if (seconds < 0)
        return title;
    return title + QStringLiteral(" - ") + length(seconds);
}

QString slot(const QString &artist, const QString &title, int seconds)
{
    return slot(artist.isEmpty() ? title : artist + QStringLiteral(" - ") + title, seconds);
}

} // namespace TrackText
