#pragma once

#include "documents/guardedtagfile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// An album's cover as found, with where it came from for the messages.
struct CoverArt {
    QByteArray bytes;
    QString source; // the file it came from
};

// The cover a music file carries: ID3v2 APIC, a FLAC or Ogg PICTURE, an MP4
// "covr"; of several, the one the file marks as the front cover. Nothing when
// it carries none or is no audio file TagLib reads.
std::optional<CoverArt> embeddedCover(const QString &audioPath, const GuardedTagFile::Limits &limits = {});

// cover, folder or front with .jpg, .jpeg or .png in any letter case, in that
// order of the names, in `folder`.
std::optional<CoverArt> folderCover(const QString &folder);

// The music the list last came from: the paths of the last scan (its
// folder), drop or CUE sheet. Its first audio file gives "Обложка из музыки".
class MusicSource
{
public:
    void set(const QStringList &paths) { m_paths = paths; }
    bool isEmpty() const { return m_paths.isEmpty(); }

    // The first audio file: a dropped file itself, the first FILE of a CUE
    // sheet that lies beside it, the first in name order of a folder's tree.
    // Empty when there is none.
    QString firstAudioFile() const;

    // Its embedded cover, else the cover image in its folder. Throws
    // SleeveError when there is no music yet, or no cover with it.
    CoverArt cover(const GuardedTagFile::Limits &limits = {}) const;

private:
    QStringList m_paths;
};
