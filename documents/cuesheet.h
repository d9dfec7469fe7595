#pragma once

#include "documents/guardedtagfile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class Sleeve;

// One TRACK of a CUE sheet.
struct CueTrack {
    int number = 0;
    QString type;      // AUDIO, MODE1/2352, ...; empty when the line gives none
    QString performer; // the track's own; the disc's stands in when empty
    QString title;
    int file = -1;     // which FILE line holds its INDEX 01 (counted from 0); -1 before any
    int start = -1;    // INDEX 01 in frames of 1/75 second; -1 when the track has none

    // Data tracks of a mixed-mode disc hold no music and take no slot.
    bool isAudio() const;
};

// A CUE sheet as read and checked, before anything of the sleeve changes.
struct CueSheet {
    QString performer; // the disc's PERFORMER and TITLE
    QString title;
    QStringList files; // the names of the FILE lines, in order
    QVector<CueTrack> tracks;

    // Decodes (UTF-8 or UTF-16 as a ".m3u" playlist is, else whichever of
    // 1251, KOI8-R and CP866 reads as Russian) and checks the whole sheet.
    // Throws SleeveError naming `fileName` and the line: a TRACK without a
    // number from 1 to 99, an INDEX that is not a number and mm:ss:ff, an
    // INDEX before the first TRACK, times that go backwards within one FILE,
    // a sheet without tracks. Lines of other commands (REM, CATALOG, ISRC,
    // FLAGS, PREGAP, ...) are passed over, and so are track numbers that
    // start again with each FILE, as some programs write them.
    static CueSheet parse(const QByteArray &bytes, const QString &fileName);

    // Whole seconds of each track: from its INDEX 01 to the next track's when
    // both lie in the same FILE; for the last track of a FILE, to the end of
    // that audio file when `audioLengthMs` knows it (negative when not). -1
    // where no length can be had.
    int trackLength(int track, const std::function<qint64(int file)> &audioLengthMs) const;
};

// The slot texts of the first `maxTexts` audio tracks, each as "PERFORMER -
// TITLE - 4:05"; the last track of each FILE takes its length from that audio
// file when it lies in `folder`, the folder of the sheet.
QStringList cueSlotTexts(const CueSheet &cue, const QString &folder, int maxTexts,
                         const GuardedTagFile::Limits &limits = {});

// "CUE (*.cue)": the audio tracks fill the slots from the first on, as a
// playlist does, each as "PERFORMER - TITLE - 4:05"; the disc's PERFORMER and
// TITLE fill the two headings when these are empty. The last track of each
// FILE takes its length from that audio file when it lies beside the sheet.
// Everything is checked first: a refused sheet throws SleeveError and changes
// nothing. Returns false, changing nothing, when the file cannot be opened.
// `makeRoom`, when given, is told the number of audio tracks once the sheet
// is accepted, before any slot changes: it may lay the sleeve out for more rows.
// The audio files are read through `reading` (here and at once when not given).
[[nodiscard]] bool importCueSheet(Sleeve &sleeve, const QString &path, const std::function<void(int names)> &makeRoom = {},
                    const MusicReading &reading = {});
