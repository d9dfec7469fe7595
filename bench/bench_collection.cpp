// A collection of 1000 albums (made here: ten tagged WAV tracks each, in
// folders of 100 by the first letter) to sleeves: `tarnisol-batch collection`
// as one process, into a folder (a PDF each) and into one PDF, against one
// process a sleeve (`tarnisol-batch collection ALBUM OUT`, as many at once as
// there are cores, as `xargs -P` would run them). Prints sleeves a second, the
// ratio, and the peak memory for 250 and 1000 albums (it should not grow with
// the count). Asserts nothing.
//   bench_collection [RUNS]
#include "benchutil.h"
#include "processrun.h"
#include "../tests/audiofixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

namespace {

constexpr int Albums = 1000;
constexpr int Tracks = 10;

// The tracks are copies of one WAV, each tagged as its own.
void makeCollection(const QString &root, int albums)
{
    const QString original = root + QStringLiteral("/original.wav");
    if (!makeAudio(original, 0))
        qFatal("cannot write %s", qPrintable(original));
    for (int a = 0; a < albums; ++a) {
        const QString folder = root + QStringLiteral("/shelf %1/album %2").arg(a / 100).arg(a, 4, 10, QLatin1Char('0'));
        QDir().mkpath(folder);
        for (int t = 1; t <= Tracks; ++t) {
            const QString track = folder + QStringLiteral("/%1.wav").arg(t, 2, 10, QLatin1Char('0'));
            if (!QFile::copy(original, track)
                || !setAudioTags(track, {{QStringLiteral("ALBUMARTIST"), QStringLiteral("Исполнитель %1").arg(a % 37)},
                                         {QStringLiteral("ARTIST"), QStringLiteral("Исполнитель %1").arg(a % 37)},
                                         {QStringLiteral("ALBUM"), QStringLiteral("Альбом номер %1").arg(a)},
                                         {QStringLiteral("TITLE"), QStringLiteral("Песня %1 с альбома %2").arg(t).arg(a)}}))
                qFatal("cannot make %s", qPrintable(track));
        }
    }
    QFile::remove(original);
}

QVector<QString> albumFolders(const QString &root)
{
    QVector<QString> folders;
    for (const QString &shelf : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        for (const QString &album : QDir(root + u'/' + shelf).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            folders.append(root + u'/' + shelf + u'/' + album);
    return folders;
}

double perSecond(int sleeves, double ms)
{
    return sleeves / (ms / 1000.0);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = runCount(argc, argv, 5);
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", (dir.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (dir.path() + QStringLiteral("/data")).toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // TARNISOL_BENCH_KEEP=DIR makes the collection there and keeps it, for a profiler.
    const QString kept = qEnvironmentVariable("TARNISOL_BENCH_KEEP");
    const QString root = kept.isEmpty() ? dir.filePath(QStringLiteral("music")) : kept;
    const QString quarter = dir.filePath(QStringLiteral("quarter"));
    std::printf("making %d albums of %d tagged tracks under %s\n", Albums, Tracks, qPrintable(root));
    std::fflush(stdout);
    if (!QFileInfo::exists(root))
        makeCollection(root, Albums);
    makeCollection(quarter, Albums / 4);
    const QVector<QString> folders = albumFolders(root);
    const int cores = std::max(1, QThread::idealThreadCount());
    const QString batch = QStringLiteral(TARNISOL_BATCH);
    const QString out = dir.filePath(QStringLiteral("out"));
    const QString pdf = dir.filePath(QStringLiteral("all.pdf"));
    ProcessRun::run(batch, {QStringLiteral("collection"), root, out}); // fills the file cache

    QVector<double> folderMs, pdfMs, eachMs, folderCpu, eachCpu, peak1000, peak250;
    for (int i = 0; i < runs; ++i) {
        const ProcessFigures one = ProcessRun::run(batch, {QStringLiteral("collection"), root, out});
        folderMs.append(one.ms);
        folderCpu.append(one.cpuSeconds);
        peak1000.append(one.peakMiB);
        pdfMs.append(ProcessRun::run(batch, {QStringLiteral("collection"), root, pdf}).ms);
        peak250.append(ProcessRun::run(batch, {QStringLiteral("collection"), quarter, out}).peakMiB);
        QVector<QStringList> commands;
        for (int a = 0; a < folders.size(); ++a)
            commands.append({QStringLiteral("collection"), folders[a], out + QStringLiteral("/each")});
        const ProcessFigures each = ProcessRun::runAll(batch, commands, cores);
        eachMs.append(each.ms);
        eachCpu.append(each.cpuSeconds);
    }
    std::printf("%d cores\n", cores);
    report("collection, 1000 albums into a folder, one process", folderMs);
    report("collection, 1000 albums into one PDF, one process", pdfMs);
    report("one process a sleeve, 1000 albums, as xargs -P", eachMs);
    std::printf("%-52s %9.0f sleeves/s\n", "collection into a folder", perSecond(Albums, median(folderMs)));
    std::printf("%-52s %9.0f sleeves/s\n", "collection into one PDF", perSecond(Albums, median(pdfMs)));
    std::printf("%-52s %9.0f sleeves/s\n", "one process a sleeve", perSecond(Albums, median(eachMs)));
    reportRatio("one process a sleeve / collection (folder)", eachMs, folderMs);
    report("CPU time, collection into a folder", folderCpu, "s");
    report("CPU time, one process a sleeve", eachCpu, "s");
    report("peak memory, collection of 250 albums", peak250, "MiB");
    report("peak memory, collection of 1000 albums", peak1000, "MiB");
    return 0;
}
