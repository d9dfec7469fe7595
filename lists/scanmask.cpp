/*
 * Splits the mask text once into a take-all flag, plain endings and excluded endings, and then
 * answers for each file name by comparing endings.
 */
#include "lists/scanmask.h"

#include <QRegularExpression>

#include <algorithm>

ScanMask::ScanMask(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[;,\\s]+"));
    for (const QString &part : text.split(separators, Qt::SkipEmptyParts)) {
        if (part == QLatin1String("*"))
            m_all = true;
        else if (part.startsWith(QLatin1Char('-')))
            m_excluded.append(part.mid(1));
        else
            m_plain.append(part);
    }
    // "-" alone names no ending to keep out.
    m_excluded.removeAll(QString());
}

bool ScanMask::takes(const QString &name) const
{
    auto endsIn = [&name](const QString &ending) { return name.endsWith(ending, Qt::CaseInsensitive); };
    // Exclusions are tested first, so they win even over "*": with "* -mp3" the name "a.MP3" is
    // refused and "a.flac" is taken.
    if (std::any_of(m_excluded.begin(), m_excluded.end(), endsIn))
        return false;
    if (m_all || std::any_of(m_plain.begin(), m_plain.end(), endsIn))
        return true;
    // Only "-" masks: every file they do not keep out.
    return m_plain.isEmpty() && !m_excluded.isEmpty();
}
