#pragma once

#include "documents/tagtext.h"
#include "lists/scanmask.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <functional>

// What a scan was started with, as the scanner's fields hold it: the mask,
// the path, the level caption, "Названия из тегов" and "Кодировка 8-битных
// тегов" (a scan with titles from the tags lists other lines than one
// without, and one tag encoding other lines than another).
struct ScanParameters {
    QString mask;
    QString path;
    QString level;
    bool tagTitles = false;
    TagText::Encoding tagEncoding = TagText::Encoding::Auto;
    bool operator==(const ScanParameters &other) const
    {
        return mask == other.mask && path == other.path && level == other.level && tagTitles == other.tagTitles
            && (!tagTitles || tagEncoding == other.tagEncoding);
    }
};

// The scanner's walk through a folder tree, apart from its window. Each line
// found goes to the line sink; the progress callback is called where the
// window may show what it has so far (at the start of each folder and after
// each file line). The window, the batch tool and the benchmark share it.
class DirectoryScanner
{
public:
    using LineSink = std::function<void(const QString &line)>;
    using Progress = std::function<void()>;

    void setLineSink(LineSink sink) { m_sink = std::move(sink); }
    void setProgress(Progress progress) { m_progress = std::move(progress); }

    // "Начать ...": nothing happens, and false comes back, when the parameters
    // are those of the last scan started in this run; else they are
    // remembered and the folder is walked from level 1. The level caption is
    // a whole number (the arrows keep it between 0 and 99).
    bool start(const ScanParameters &parameters);
    // start() in two halves, for a walk in a thread of its own: prepare()
    // settles whether there is a scan (and throws for a level caption that is
    // no number) where the parameters are read, run() walks, and stop() may
    // come in between.
    bool prepare(const ScanParameters &parameters);
    void run();
    const ScanParameters &lastScan() const { return m_last; }

    // The walk of one folder (its path ending with "/") at `level`: a line
    // for every entry, "--" repeated level-1 times before the name. Folders
    // are listed unless the level limit is 0 and entered while the limit is
    // above `level`; a link to a folder is listed as a folder but never
    // entered, so a link loop cannot run away. Files are listed once when the
    // mask (lists/scanmask.h) takes them. "." and ".." are skipped, every other entry
    // is listed whatever its attributes, by name: case-insensitive, numbers
    // by their value, letters in Unicode's root order, in every language.
    // With titles from the tags a file the mask takes is listed by its tags
    // (documents/audiotags.h, taggedName); the tags of other files are never read.
    void FindFile(const QString &folder, quint8 level);
    void setMask(const QString &mask) { m_mask = ScanMask(mask); }
    void setLevelLimit(int limit) { m_levelLimit = limit; }

    // The user stopped the scan (Esc or "Закрыть"): the walk ends at the next
    // entry, and a file whose tags are being read is given up at TagLib's
    // next read. Safe to call from another thread than the walk's.
    void stop() { m_stopped = true; }
    bool isStopped() const { return m_stopped; }

    // The folder a path names, with its closing "/"; an empty path is the root.
    static QString folderPath(const QString &path);

private:
    // The walk by the bytes of the folder's name: a name that is not UTF-8 is
    // shown with the replacement character, yet entered as it is.
    void walk(const QByteArray &folder, quint8 level);
    void emitLine(const QString &line)
    {
        if (m_sink)
            m_sink(line);
    }
    void progress()
    {
        if (m_progress)
            m_progress();
    }

    LineSink m_sink;
    Progress m_progress;
    ScanParameters m_last;
    ScanMask m_mask;
    int m_levelLimit = 1;
    bool m_tagTitles = false;
    std::atomic_bool m_stopped{false};
};
