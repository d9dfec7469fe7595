// Two headings and 100 names to a PDF as one whole tarnisol-batch process, and
// where its time goes: the same with the shrinking of text to fit its cell
// switched off, a process that only starts and makes the sleeve, one that also
// fills it, and the drawing alone (PDF and PNG) inside this process.
// The reference, run alternately with it when it is installed (Debian's
// cdlabelgen), is the same envelope as bare PostScript:
//   cdlabelgen -M -D -c HEADING1 -s HEADING2 -f NAMES -o sleeve.ps
//   bench_batch [RUNS]
#include "benchutil.h"
#include "printing/paper.h"
#include "sheet/sheetexport.h"
#include "sheet/sleeve.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

double runBatch(const QStringList &args, const QProcessEnvironment &env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral(TARNISOL_BATCH), args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        qFatal("tarnisol-batch %s failed: %s", qPrintable(args.join(u' ')), p.readAllStandardError().constData());
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = runCount(argc, argv, 15);
    QTemporaryDir dir;
    const QProcessEnvironment env = benchEnvironment(dir.path());

    // The list editor's text: header 1, header 2, then one name a line.
    const QString names = dir.filePath(QStringLiteral("names.txt"));
    {
        QFile f(names);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(names));
        QByteArray text = "Сборник\nДиск 1\n";
        for (int i = 1; i <= 100; ++i)
            text += QStringLiteral("%1 - Композиция номер %1.mp3\n").arg(i, 2, 10, QLatin1Char('0')).toUtf8();
        f.write(text);
    }
    const QString pdf = dir.filePath(QStringLiteral("sleeve.pdf"));
    const QStringList startOnly{QStringLiteral("select"), QStringLiteral("3"), QStringLiteral("3"),
                                QStringLiteral("3"), QStringLiteral("3")};
    const QStringList fill{QStringLiteral("edit"), names};
    const QStringList toPdf = fill + QStringList{QStringLiteral("render"), pdf};
    const QStringList toPdfUnfitted = QStringList{QStringLiteral("fit"), QStringLiteral("off")} + toPdf;
    runBatch(toPdf, env); // fills the file cache

    // The reference's items, one a line, as cdlabelgen -f reads them.
    const QString items = dir.filePath(QStringLiteral("items.txt"));
    {
        QFile f(items);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(items));
        for (int i = 1; i <= 100; ++i)
            f.write(QStringLiteral("%1 - Композиция номер %1.mp3\n").arg(i, 2, 10, QLatin1Char('0')).toUtf8());
    }
    const QString cdlabelgen = QStandardPaths::findExecutable(QStringLiteral("cdlabelgen"));
    const QStringList reference{QStringLiteral("-M"), QStringLiteral("-D"), QStringLiteral("-c"),
                                QStringLiteral("Сборник"), QStringLiteral("-s"), QStringLiteral("Диск 1"),
                                QStringLiteral("-f"), items, QStringLiteral("-o"), dir.filePath(QStringLiteral("sleeve.ps"))};
    auto runReference = [&] {
        QProcess p;
        p.setProcessEnvironment(env);
        QElapsedTimer t;
        t.start();
        p.start(cdlabelgen, reference);
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            qFatal("cdlabelgen failed: %s", p.readAllStandardError().constData());
        return t.nsecsElapsed() / 1e6;
    };
    if (!cdlabelgen.isEmpty())
        runReference();

    QVector<double> whole, unfitted, started, filled, postscript;
    for (int i = 0; i < runs; ++i) {
        whole.append(runBatch(toPdf, env));
        if (!cdlabelgen.isEmpty())
            postscript.append(runReference());
        unfitted.append(runBatch(toPdfUnfitted, env));
        started.append(runBatch(startOnly, env));
        filled.append(runBatch(fill, env));
    }
    report("tarnisol-batch: 2 headings + 100 names to PDF", whole);
    if (cdlabelgen.isEmpty()) {
        std::printf("reference left out: cdlabelgen is not installed (apt-get install cdlabelgen)\n");
    } else {
        report("cdlabelgen -M: the same envelope as PostScript", postscript);
        reportRatio("tarnisol-batch PDF / cdlabelgen PS (goal 1.0)", whole, postscript);
    }
    report("  the same with fit off", unfitted);
    if (!cdlabelgen.isEmpty())
        reportRatio("  fit off / cdlabelgen PostScript", unfitted, postscript);
    report("  of which: start, sleeve made, nothing drawn", started);
    report("  of which: start and the names filled in", filled);

    Sleeve sleeve;
    const SheetPage a4 = sleevePage(sleeve, QPageSize(QPageSize::A4));
    QVector<double> inProcessPdf, inProcessPng;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        exportSheetPdf(sleeve.sheet(), dir.filePath(QStringLiteral("s.pdf")), a4);
        inProcessPdf.append(t.nsecsElapsed() / 1e6);
        t.restart();
        exportSheetPng(sleeve.sheet(), dir.filePath(QStringLiteral("s.png")), 150);
        inProcessPng.append(t.nsecsElapsed() / 1e6);
    }
    report("draw the empty sleeve to PDF, in process", inProcessPdf);
    report("draw the empty sleeve to PNG at 150 dpi, in process", inProcessPng);
    return 0;
}
