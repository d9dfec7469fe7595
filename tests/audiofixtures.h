#pragma once

#include <QByteArray>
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

// ID3v2 by hand, for tags no tool writes: sizes as 32-bit big-endian and
// as ID3v2's synchsafe integers (7 bits a byte).
QByteArray bigEndian32(quint32 n);
QByteArray syncsafe(quint32 n);
// An ID3v2.3 frame; a compressed one holds its inflated size and zlib's
// stream (qCompress writes the same, the size first).
QByteArray id3v23Frame(const QByteArray &id, const QByteArray &content, bool compressed = false);
// A text frame in UTF-8.
QByteArray id3v23Text(const QByteArray &id, const QByteArray &text, bool compressed = false);
QByteArray id3v23Tag(const QByteArray &frames);
// One silent MPEG audio frame, for an MP3 file TagLib takes as one.
QByteArray mpegFrame();
