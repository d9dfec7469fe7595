#pragma once

#include "documents/guardedtagfile.h"

#include <QByteArray>
#include <QString>

// What an audio file says about itself, read by TagLib through the guarded
// reader (documents/guardedtagfile.h): MP3, Ogg Vorbis, Opus, FLAC, M4A, WAV
// and every other format TagLib knows.
struct AudioTags {
    QString artist;
    QString title;
    QString album;
    QString albumArtist;
    int length = -1; // whole seconds; negative when unknown

    // Reads the file at `path`, the bytes of its name as the file system has
    // them; nothing is filled unless the outcome is Read (a folder, a
    // picture, a broken file, one that costs too much or a stopped read).
    GuardedTagFile::Outcome read(const QByteArray &path, const GuardedTagFile::Limits &limits = {});
    [[nodiscard]] bool read(const QString &path);

    // "Artist - Title - 4:05", "Title - 4:05" without an artist, or an empty
    // text when the tags hold neither artist nor title. With an artist and no
    // title the file's name (without its extension) stands for the title.
    QString slotText(const QString &path) const;
};

// Whether a file's name ends in an extension TagLib reads as audio (letter
// case aside): what a folder of music holds beside its pictures and logs.
bool isAudioFileName(const QString &name);

// The length of an audio file in milliseconds; negative when it is no audio
// file or its length is unknown.
qint64 audioLengthMs(const QString &path, const GuardedTagFile::Limits &limits = {});

// The name a file takes in the list when the titles come from the tags: the
// tags' text for an audio file with an artist or title, else `name`.
QString taggedName(const QByteArray &path, const QString &name, const GuardedTagFile::Limits &limits = {});
