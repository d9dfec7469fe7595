#pragma once

#include "sheet/labelstock.h"

#include <QPageSize>
#include <QString>

#include <atomic>
#include <functional>
#include <optional>

// "Конверты для коллекции": a sleeve for every album under a folder, made on
// every core at once, into a folder (ALBUM.pdf each) or into one PDF with a
// page per album when the target ends in ".pdf". The window and the batch
// tool run the same code; it knows no widget.
class CollectionRun
{
public:
    struct Options {
        QString root;
        QString target;
        QString layout = QStringLiteral("envelope"); // a name of Layouts
        int threads = 0; // 0: one a core
        // The paper of every page; each sleeve keeps its true size on it.
        QPageSize paper = QPageSize(QPageSize::A4);
        // Disc labels on a sheet of labels: the albums fill its labels in
        // order, a sheet a page (on its own paper), a sheet a file in a folder.
        std::optional<LabelStock> stock;
    };

    // What became of one album; the albums are numbered from 1 in name order.
    struct AlbumResult {
        int number = 0;
        int total = 0;
        QString folder;
        QString album;  // ALBUM: "Artist - Title", as the file is named
        int names = 0;  // names placed on the sleeve
        int leftOut = 0; // names that did not fit the longest sleeve
        QString file;   // the file written (or the one PDF, or the sheet's)
        QString error;  // why the album failed; empty when it was made
        QString cover;  // why its cover was left out; empty when placed or there is none
    };

    struct Summary {
        int total = 0;
        int made = 0;
        int failed = 0;
        int warnings = 0;
        bool stopped = false;
        // The target could not be made or written: the run ended there (a full
        // disk, for one). Of the one PDF nothing was written then.
        QString error;
        bool ok() const { return failed == 0 && error.isEmpty() && !stopped; }
    };

    // Called as the run goes, from whichever thread got there, one at a time:
    // the albums found (before the first is made), each album as it is done
    // (in no fixed order), and warnings (a folder that cannot be read).
    std::function<void(int total)> onFound;
    std::function<void(const AlbumResult &)> onAlbum;
    std::function<void(const QString &)> onWarning;
    // Each album as its reading is done, before its name is settled; from its
    // worker, several at once.
    std::function<void(int number)> onAlbumRead;

    // Runs to the end, or until stop(); returns what was done.
    Summary run(const Options &options);
    // From any thread: the albums not yet begun are not made. For the one PDF
    // nothing is written at all.
    void stop() { m_stop = true; }
    bool stopping() const { return m_stop; }

    // "Artist - Title" (just the title without an artist) as a file name:
    // "/" and control characters become "_", a name cut to what a file name
    // holds; never empty, never "." or "..".
    static QString albumName(const QString &artist, const QString &title);
    // Whether the target is the one PDF rather than a folder.
    static bool isSinglePdf(const QString &target);

private:
    std::atomic<bool> m_stop{false};
};
