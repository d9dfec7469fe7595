// The main window against an empty Qt main window built with the same flags
// and against that window showing one line of text, started alternately in one
// run: start to the first painted frame, start to exit (the window closed as
// the user closes it) and the peak memory of the window holding a full 104-row
// sleeve. Prints medians and ratios.
//   bench_startup [RUNS]
#include "benchsleeve.h"
#include "benchutil.h"
#include "firstframe.h"
#include "app/formstyle.h"
#include "app/mainwindow.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstring>

namespace {

// The child starts as the program's main() does.
int child(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarnisol"));
    QApplication::setOrganizationName(QStringLiteral("Tarnisol"));
    QApplication::setApplicationVersion(QStringLiteral(TARNISOL_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(TARNISOL_APP_ID));
    FormStyle::setUpApplicationStyle();
    const QStringList args = QApplication::arguments();
    Sleeve sleeve;
    FirstFrame<MainWindow> window(argv[2], sleeve, args.size() > 3 ? args.at(3) : QString());
    window.show();
    window.createSecondaryWindows();
    return app.exec();
}

struct Child {
    QString program;
    QStringList args;
};

QProcess *start(const Child &c, const QString &mode, const QStringList &extra, const QProcessEnvironment &env)
{
    auto *p = new QProcess;
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p->start(c.program, c.args + QStringList{mode} + extra);
    return p;
}

double untilPainted(const Child &c, const QProcessEnvironment &env, const QStringList &extra = {})
{
    QElapsedTimer t;
    t.start();
    QProcess *p = start(c, QStringLiteral("paint"), extra, env);
    if (!p->waitForReadyRead(30000))
        qFatal("%s never painted", qPrintable(c.program));
    const double ms = t.nsecsElapsed() / 1e6;
    p->waitForFinished();
    delete p;
    return ms;
}

double untilExit(const Child &c, const QProcessEnvironment &env, const QStringList &extra = {})
{
    QElapsedTimer t;
    t.start();
    QProcess *p = start(c, QStringLiteral("exit"), extra, env);
    if (!p->waitForFinished(30000) || p->exitCode() != 0)
        qFatal("%s did not end", qPrintable(c.program));
    const double ms = t.nsecsElapsed() / 1e6;
    delete p;
    return ms;
}

double peakMiB(const Child &c, const QStringList &extra, const QProcessEnvironment &env)
{
    QProcess *p = start(c, QStringLiteral("memory"), extra, env);
    if (!p->waitForFinished(30000))
        qFatal("%s did not report its memory", qPrintable(c.program));
    const double kib = p->readAllStandardOutput().trimmed().toDouble();
    delete p;
    return kib / 1024.0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 2 && std::strcmp(argv[1], "--child") == 0)
        return child(argc, argv);
    QCoreApplication app(argc, argv);
    const int runs = runCount(argc, argv, 15);
    QTemporaryDir home;
    const QProcessEnvironment env = benchEnvironment(home.path());
    const QString full = home.filePath(QStringLiteral("full104.tnl"));
    writeFullDocument(full);

    const Child main{QCoreApplication::applicationFilePath(), {QStringLiteral("--child")}};
    const Child empty{QStringLiteral(TARNISOL_EMPTY_WINDOW), {}};
    // One untimed start of each fills the file cache.
    untilPainted(main, env);
    untilPainted(empty, env);

    QVector<double> mainPaint, emptyPaint, textPaint, mainExit, emptyExit, textExit, mainMemory, emptyMemory,
        textMemory;
    for (int i = 0; i < runs; ++i) {
        mainPaint.append(untilPainted(main, env));
        emptyPaint.append(untilPainted(empty, env));
        textPaint.append(untilPainted(empty, env, {QStringLiteral("text")}));
        mainExit.append(untilExit(main, env));
        emptyExit.append(untilExit(empty, env));
        textExit.append(untilExit(empty, env, {QStringLiteral("text")}));
        if (i < 5) {
            mainMemory.append(peakMiB(main, {full}, env));
            emptyMemory.append(peakMiB(empty, {}, env));
            textMemory.append(peakMiB(empty, {QStringLiteral("text")}, env));
        }
    }
    // The window with one line of text is the fair reference: any window that
    // shows text pays for the font database, which the empty one never loads.
    report("main window: start to first paint", mainPaint);
    report("empty window: start to first paint", emptyPaint);
    report("one-line window: start to first paint", textPaint);
    reportRatio("start to first paint, main / empty", mainPaint, emptyPaint);
    reportRatio("start to first paint, main / one-line", mainPaint, textPaint);
    report("main window: start to exit", mainExit);
    report("empty window: start to exit", emptyExit);
    report("one-line window: start to exit", textExit);
    reportRatio("start to exit, main / empty", mainExit, emptyExit);
    reportRatio("start to exit, main / one-line", mainExit, textExit);
    report("main window with a full 104-row sleeve: peak", mainMemory, "MiB");
    report("empty window: peak", emptyMemory, "MiB");
    report("one-line window: peak", textMemory, "MiB");
    reportRatio("peak memory, main / empty", mainMemory, emptyMemory);
    reportRatio("peak memory, main / one-line", mainMemory, textMemory);
    return 0;
}
