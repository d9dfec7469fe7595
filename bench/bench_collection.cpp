// A collection of 1000 albums (made here: ten tagged WAV tracks each, in
// folders of 100 by the first letter) to sleeves: `tarnisol-batch collection`
// as one process, into a folder (a PDF each) and into one PDF, against one
// process a sleeve (`tarnisol-batch collection ALBUM OUT`, as many at once as
// there are cores, as `xargs -P` would run them). Prints sleeves a second,
// CPU milliseconds a sleeve, the ratios, and the peak memory for 250, 1000 and
// 5000 albums (the larger and smaller made of links to the same tracks: it
// should not grow with the count). Where glabels-3-batch is installed, it
// merges 1000 CD labels (a disc label of glabels-data, with the headings and
// ten names of a CSV written here) into one PDF as a reference. The runs
// alternate; the load average is printed before and after, for the machine
// may be shared. Asserts nothing.
//   bench_collection [RUNS]
#include "benchutil.h"
#include "processrun.h"
#include "../tests/audiofixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <unistd.h>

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

// A collection of `count` albums whose tracks are links to those of `albums`,
// taken round and round: the same music, named again.
void linkCollection(const QVector<QString> &albums, const QString &root, int count)
{
    for (int a = 0; a < count; ++a) {
        const QString &from = albums[a % albums.size()];
        const QString folder = root + QStringLiteral("/copy %1/%2").arg(a / albums.size()).arg(from.section(u'/', -2));
        QDir().mkpath(folder);
        for (const QString &track : QDir(from).entryList(QDir::Files))
            if (::link(QFile::encodeName(from + u'/' + track).constData(),
                       QFile::encodeName(folder + u'/' + track).constData())
                != 0)
                qFatal("cannot link %s", qPrintable(folder + u'/' + track));
    }
}

double perSecond(int sleeves, double ms)
{
    return sleeves / (ms / 1000.0);
}

QVector<double> msPerSleeve(const QVector<double> &seconds, int sleeves)
{
    QVector<double> ms;
    for (const double s : seconds)
        ms.append(s * 1000.0 / sleeves);
    return ms;
}

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(u' ', 0, 2) : QStringLiteral("?");
}

// glabels-3-batch's merge of one label a CSV row: the disc label of
// glabels-data's Avery 5931 (two a US Letter sheet) with two headings and ten
// names, as many rows as albums. Empty when glabels is not installed here.
QString glabelsDocument(const QString &folder, int labels)
{
    const QString batch = QStandardPaths::findExecutable(QStringLiteral("glabels-3-batch"));
    QFile templates(QStringLiteral("/usr/share/libglabels-3.0/templates/avery-us-templates.xml"));
    if (batch.isEmpty() || !templates.open(QIODevice::ReadOnly))
        return {};
    const QRegularExpressionMatch disc =
        QRegularExpression(QStringLiteral("<Template brand=\"Avery\" part=\"5931-Disc\".*?</Template>"),
                           QRegularExpression::DotMatchesEverythingOption)
            .match(QString::fromUtf8(templates.readAll()));
    if (!disc.hasMatch())
        return {};
    const QString csv = folder + QStringLiteral("/labels.csv");
    QFile data(csv);
    if (!data.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(csv));
    QString rows = QStringLiteral("artist,album");
    for (int t = 1; t <= Tracks; ++t)
        rows += QStringLiteral(",t%1").arg(t);
    rows += u'\n';
    for (int a = 0; a < labels; ++a) {
        rows += QStringLiteral("Исполнитель %1,Альбом номер %2").arg(a % 37).arg(a);
        for (int t = 1; t <= Tracks; ++t)
            rows += QStringLiteral(",Песня %1 с альбома %2").arg(t).arg(a);
        rows += u'\n';
    }
    data.write(rows.toUtf8());
    QString objects;
    const auto text = [&](const QString &field, double x, double y, int size) {
        objects += QStringLiteral("    <Object-text x=\"%1in\" y=\"%2in\" w=\"3in\" h=\"0.3in\" justify=\"Left\" "
                                  "valign=\"Top\" auto_shrink=\"False\" a0=\"1\" a1=\"0\" a2=\"0\" a3=\"1\" a4=\"0\" "
                                  "a5=\"0\">\n      <Span color=\"0x000000ff\" font_family=\"Liberation Sans\" "
                                  "font_size=\"%3\" font_weight=\"Regular\" font_italic=\"False\" "
                                  "line_spacing=\"1\"><Field name=\"%4\"/></Span>\n    </Object-text>\n")
                       .arg(x)
                       .arg(y)
                       .arg(size)
                       .arg(field);
    };
    text(QStringLiteral("artist"), 1.0, 0.6, 14);
    text(QStringLiteral("album"), 1.0, 0.9, 12);
    for (int t = 1; t <= Tracks; ++t)
        text(QStringLiteral("t%1").arg(t), 0.6, 1.2 + 0.25 * t, 9);
    const QString document = folder + QStringLiteral("/labels.glabels");
    QFile file(document);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(document));
    file.write((QStringLiteral("<?xml version=\"1.0\"?>\n<Glabels-document xmlns=\"http://glabels.org/xmlns/3.0/\">\n")
                + disc.captured(0).replace(QStringLiteral("_description"), QStringLiteral("description"))
                + QStringLiteral("\n  <Objects id=\"0\" rotate=\"False\">\n") + objects
                + QStringLiteral("  </Objects>\n  <Merge type=\"Text/Comma/Line1Keys\" src=\"%1\"/>\n  <Data/>\n"
                                 "</Glabels-document>\n")
                      .arg(csv))
                   .toUtf8());
    return document;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = runCount(argc, argv, 3);
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", (dir.path() + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (dir.path() + QStringLiteral("/data")).toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // TARNISOL_BENCH_KEEP=DIR makes the collection there and keeps it, for a profiler.
    const QString kept = qEnvironmentVariable("TARNISOL_BENCH_KEEP");
    const QString root = kept.isEmpty() ? dir.filePath(QStringLiteral("music")) : kept;
    std::printf("making %d albums of %d tagged tracks under %s\n", Albums, Tracks, qPrintable(root));
    std::fflush(stdout);
    if (!QFileInfo::exists(root))
        makeCollection(root, Albums);
    const QVector<QString> folders = albumFolders(root);
    const QString quarter = dir.filePath(QStringLiteral("quarter"));
    const QString fivefold = dir.filePath(QStringLiteral("fivefold"));
    linkCollection(folders, quarter, Albums / 4);
    linkCollection(folders, fivefold, Albums * 5);
    const QString labels = glabelsDocument(dir.path(), Albums);
    const int cores = std::max(1, QThread::idealThreadCount());
    const QString batch = QStringLiteral(TARNISOL_BATCH);
    const QString out = dir.filePath(QStringLiteral("out"));
    const QString pdf = dir.filePath(QStringLiteral("all.pdf"));
    const QString loadBefore = loadAverage();
    ProcessRun::run(batch, {QStringLiteral("collection"), root, out}); // fills the file cache

    QVector<double> folderMs, pdfMs, eachMs, folderCpu, pdfCpu, eachCpu, glabelsMs, glabelsPeak;
    QVector<double> peak250, peak1000, peak5000, pdfPeak250, pdfPeak1000, pdfPeak5000;
    QVector<QStringList> each;
    for (const QString &album : folders)
        each.append({QStringLiteral("collection"), album, out + QStringLiteral("/each")});
    for (int i = 0; i < runs; ++i) {
        const ProcessFigures one = ProcessRun::run(batch, {QStringLiteral("collection"), root, out});
        folderMs.append(one.ms);
        folderCpu.append(one.cpuSeconds);
        peak1000.append(one.peakMiB);
        const ProcessFigures joined = ProcessRun::run(batch, {QStringLiteral("collection"), root, pdf});
        pdfMs.append(joined.ms);
        pdfCpu.append(joined.cpuSeconds);
        pdfPeak1000.append(joined.peakMiB);
        const ProcessFigures apart = ProcessRun::runAll(batch, each, cores);
        eachMs.append(apart.ms);
        eachCpu.append(apart.cpuSeconds);
        if (!labels.isEmpty()) {
            const ProcessFigures merged = ProcessRun::run(
                QStringLiteral("glabels-3-batch"), {QStringLiteral("-o"), dir.filePath(QStringLiteral("labels.pdf")), labels});
            glabelsMs.append(merged.ms);
            glabelsPeak.append(merged.peakMiB);
        }
        peak250.append(ProcessRun::run(batch, {QStringLiteral("collection"), quarter, out}).peakMiB);
        peak5000.append(ProcessRun::run(batch, {QStringLiteral("collection"), fivefold, out}).peakMiB);
        pdfPeak250.append(ProcessRun::run(batch, {QStringLiteral("collection"), quarter, pdf}).peakMiB);
        pdfPeak5000.append(ProcessRun::run(batch, {QStringLiteral("collection"), fivefold, pdf}).peakMiB);
    }
    std::printf("%d cores; load average before %s, after %s (the machine may be shared)\n", cores,
                qPrintable(loadBefore), qPrintable(loadAverage()));
    report("collection, 1000 albums into a folder, one process", folderMs);
    report("collection, 1000 albums into one PDF, one process", pdfMs);
    report("one process a sleeve, 1000 albums, as xargs -P", eachMs);
    std::printf("%-52s %9.0f sleeves/s   (goal: at least 2000)\n", "collection into a folder",
                perSecond(Albums, median(folderMs)));
    std::printf("%-52s %9.0f sleeves/s   (goal: at least 1500)\n", "collection into one PDF",
                perSecond(Albums, median(pdfMs)));
    std::printf("%-52s %9.0f sleeves/s\n", "one process a sleeve", perSecond(Albums, median(eachMs)));
    reportRatio("one process a sleeve / collection (folder), goal 4", eachMs, folderMs);
    reportRatio("one process a sleeve / collection (one PDF), goal 4", eachMs, pdfMs);
    report("CPU a sleeve, collection into a folder", msPerSleeve(folderCpu, Albums));
    report("CPU a sleeve, collection into one PDF", msPerSleeve(pdfCpu, Albums));
    report("CPU a sleeve, one process a sleeve", msPerSleeve(eachCpu, Albums));
    report("peak memory, collection of 250 albums", peak250, "MiB");
    report("peak memory, collection of 1000 albums", peak1000, "MiB");
    report("peak memory, collection of 5000 albums", peak5000, "MiB");
    reportRatio("peak memory 5000 / 250 albums (folder), goal 1.10", peak5000, peak250);
    report("peak memory, one PDF of 250 albums", pdfPeak250, "MiB");
    report("peak memory, one PDF of 1000 albums", pdfPeak1000, "MiB");
    report("peak memory, one PDF of 5000 albums", pdfPeak5000, "MiB");
    reportRatio("peak memory 5000 / 250 albums (one PDF), goal 1.10", pdfPeak5000, pdfPeak250);
    if (glabelsMs.isEmpty()) {
        std::printf("glabels-3-batch (glabels, glabels-data) is not installed: no reference merge\n");
    } else {
        report("glabels-3-batch, 1000 CD labels merged into one PDF", glabelsMs);
        report("peak memory, glabels-3-batch merge", glabelsPeak, "MiB");
        reportRatio("collection one PDF / glabels merge, time, goal < 1", pdfMs, glabelsMs);
        reportRatio("collection one PDF / glabels merge, memory, goal 0.1", pdfPeak1000, glabelsPeak);
    }
    return 0;
}
