#pragma once

#include <QMap>
#include <QString>

// Small audio files with known tags and lengths, made on the spot: a WAV of
// silence written here, encoded by Debian's flac, vorbis-tools (oggenc), lame
// and opus-tools (opusenc) by its extension (.flac, .ogg, .mp3, .opus; .wav
// stays an untagged WAV). An empty artist or title is left out of the tags.
// Returns false, with the tool's complaint as a warning, when a tool is missing or fails.
bool makeAudio(const QString &path, int seconds, const QString &artist = QString(),
               const QString &title = QString());

// Sets tags of an audio file as TagLib names them ("ALBUM", "ALBUMARTIST",
// "ARTIST", "TITLE"); a WAV gets them too. False when TagLib cannot save them.
bool setAudioTags(const QString &path, const QMap<QString, QString> &tags);
