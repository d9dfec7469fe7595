// Large inputs: a playlist of 100,000 entries, a document of 10,000 lines, and
// (with the scanner) a deep folder tree. Each must finish promptly.
//   bench_large [RUNS]
#include "benchutil.h"
#include "lists/directoryscanner.h"
#include "documents/documentfile.h"
#include "documents/playlistimport.h"
#include "sheet/sleeve.h"
#include "files/sleeveerror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        qFatal("cannot write %s", qPrintable(path));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTemporaryDir dir;

    QByteArray playlist = "#EXTM3U\r\n";
    for (int i = 0; i < 100000; ++i)
        playlist += "#EXTINF:" + QByteArray::number(100 + i % 500) + ",Artist - Track " + QByteArray::number(i)
            + "\r\nmusic/track" + QByteArray::number(i) + ".mp3\r\n";
    const QString m3u = dir.filePath("big.m3u");
    writeFile(m3u, playlist);
    report("import a playlist of 100,000 entries", timeRuns(runs, [&] {
               Sleeve sleeve;
               if (!importPlaylist(sleeve, m3u))
                   qFatal("the playlist did not open");
           }));

    // 10,000 lines: a 104-row document (425 lines) followed by lines it never reads.
    const QByteArray record = "*\\Arial\\220\\0\\0\\0\\0\\0\\0\\0\\3\\0\\2\\0\\\r\n";
    QByteArray doc = "#104\r\nHeader 1" + record + "Header 2" + record;
    for (int i = 0; i < 2 * 210; ++i)
        doc += "Entry " + QByteArray::number(i) + record;
    doc += "1_1\r\n\r\n";
    while (doc.count('\n') < 10000)
        doc += "Extra line" + record;
    const QString tnl = dir.filePath("big.tnl");
    writeFile(tnl, doc);
    report("open a document of 10,000 lines (104 rows)", timeRuns(runs, [&] {
               Sleeve sleeve;
               if (!OpenDocument(sleeve, tnl))
                   qFatal("the document did not open");
           }));
    // A chain of 120 nested folders, each with ten files: the scan at level 99
    // walks 99 of them and stops there.
    QString deep = dir.filePath("deep");
    for (int level = 0; level < 120; ++level) {
        QDir().mkpath(deep);
        for (int i = 0; i < 10; ++i)
            writeFile(deep + QStringLiteral("/file%1.mp3").arg(i), "x");
        deep += QStringLiteral("/level%1").arg(level);
    }
    int lines = 0;
    report("scan a tree 120 folders deep at level 99", timeRuns(runs, [&] {
               DirectoryScanner scanner;
               lines = 0;
               scanner.setLineSink([&](const QString &) { ++lines; });
               scanner.start(ScanParameters{QStringLiteral("mp3"), dir.filePath("deep"), QStringLiteral("99")});
           }));
    std::printf("  (%d lines)\n", lines);
    return 0;
}
