// Times the scanner over 1,000 tagged audio files in 10 folders (FLAC, Ogg
// Vorbis, MP3 and Opus, a quarter each, or shared among the formats whose
// encoder is here) with "Названия из тегов" off and on, and with it on under a
// mask that takes none of them, against `find DIR` on the same tree. Prints medians and the ratios; asserts nothing.
//
//   bench_tags [RUNS]
#include "benchutil.h"
#include "lists/directoryscanner.h"
#include "../tests/audiofixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int Folders = 10;
constexpr int FilesEach = 100; // 1,000 files

// One file of each format is encoded, then copied under other names: each
// copy is read as a file of its own. A format whose encoder is missing here is
// left out and named; the tree then holds the other formats, 1,000 files still.
// Returns false when no encoder at all is there.
bool makeTree(const QString &root)
{
    const QStringList formats{QStringLiteral("flac"), QStringLiteral("ogg"), QStringLiteral("mp3"),
                              QStringLiteral("opus")};
    QStringList made, originals;
    for (const QString &format : formats) {
        const QString original = root + QStringLiteral("/original.") + format;
        if (!makeAudio(original, 3, QStringLiteral("Исполнитель"), QStringLiteral("Название песни"))) {
            std::printf("left out: %s (its encoder is missing or failed)\n", qPrintable(format));
            continue;
        }
        made.append(format);
        originals.append(original);
    }
    if (made.isEmpty())
        return false;
    for (int d = 0; d < Folders; ++d) {
        const QString folder = root + QStringLiteral("/disc %1").arg(d);
        QDir().mkpath(folder);
        for (int f = 0; f < FilesEach; ++f) {
            const int format = f % int(made.size());
            const QString copy =
                folder + QStringLiteral("/track %1.%2").arg(f, 3, 10, QLatin1Char('0')).arg(made[format]);
            if (!QFile::copy(originals[format], copy))
                qFatal("cannot copy to %s", qPrintable(copy));
        }
    }
    for (const QString &original : originals)
        QFile::remove(original);
    std::printf("formats: %s\n", qPrintable(made.join(QStringLiteral(", "))));
    return true;
}

double timeWalk(const QString &root, const QString &mask, bool tags, int &lines)
{
    lines = 0;
    DirectoryScanner scanner;
    scanner.setLineSink([&lines](const QString &) { ++lines; });
    QElapsedTimer clock;
    clock.start();
    scanner.start({mask, root, QStringLiteral("2"), tags});
    return clock.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const int runs = args.size() > 1 && args[1].toInt() > 0 ? args[1].toInt() : 9;

    QTemporaryDir dir;
    const QString root = dir.path();
    std::printf("making %d tagged audio files in %d folders under %s\n", Folders * FilesEach, Folders,
                qPrintable(root));
    if (!makeTree(root)) {
        std::fflush(stdout);
        std::fputs("no audio encoder here (flac, vorbis-tools, lame or opus-tools)\n", stderr);
        return 77;
    }
    timeFind(root); // warm the cache
    int lines = 0;
    timeWalk(root, QStringLiteral("*"), true, lines);

    QVector<double> find, off, on, masked;
    int offLines = 0, onLines = 0, maskedLines = 0;
    for (int i = 0; i < runs; ++i) {
        find.append(timeFind(root));
        off.append(timeWalk(root, QStringLiteral("*"), false, offLines));
        on.append(timeWalk(root, QStringLiteral("*"), true, onLines));
        masked.append(timeWalk(root, QStringLiteral("wav"), true, maskedLines));
    }
    report("find DIR", find);
    report("scan, tags off", off);
    report("scan, tags on", on);
    report("scan, tags on, mask that takes no file", masked);
    std::printf("lines: %d off, %d on, %d masked\n", offLines, onLines, maskedLines);
    std::printf("tags on / tags off: %.1fx   tags on / find: %.1fx   tags off / find: %.1fx   per tagged file: %.3f ms\n",
                median(on) / median(off), median(on) / median(find), median(off) / median(find),
                (median(on) - median(off)) / (Folders * FilesEach));
    return 0;
}
