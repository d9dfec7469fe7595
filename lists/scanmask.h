#pragma once

#include <QString>
#include <QStringList>

// The scanner's mask: which files a scan lists. A mask takes a file whose
// name ends in it, at any length and whatever the case ("flac" takes
// "01.FLAC" and "x.flac"; the dot plays no part). Several masks, separated by
// ";", "," or spaces, take a file that any of them takes ("mp3;flac"). A mask
// that starts with "-" keeps out the names ending in the rest of it; beside
// plain masks a file must end in one plain mask and in no "-" mask, alone the
// "-" masks take every other file. "*" takes everything, an empty mask
// nothing. A file is listed once, whichever masks take it.
class ScanMask
{
public:
    explicit ScanMask(const QString &text = QString());

    bool takes(const QString &name) const;

private:
    bool m_all = false;
    QStringList m_plain;
    QStringList m_excluded;
};
