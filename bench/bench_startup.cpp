// The main window, started as the program starts (app/main.cpp, in
// startwindow), against an empty Qt main window built with the same flags and
// against that window showing one line of text, started alternately in one
// run: start to the measured widget's first paint (the sheet's; the line's),
// start to exit (the window closed as the user closes it) and the peak memory
// at the first paint, the main window holding the start sleeve and then a full
// 104-row one. Offscreen, then under an X server of its own where Xvfb is
// installed. Prints medians and ratios; the one-line window is the reference.
//   bench_startup [RUNS]
#include "benchsleeve.h"
#include "benchutil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

namespace {

struct Child {
    QString program;
    QStringList args;
};

std::unique_ptr<QProcess> start(const Child &c, const char *mode, const QStringList &extra,
                                QProcessEnvironment env)
{
    env.insert(QStringLiteral("FIRST_PAINT_MODE"), QLatin1String(mode));
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(env);
    // What the platform plugin says of itself would bury the figures.
    p->setStandardErrorFile(QProcess::nullDevice());
    p->start(c.program, c.args + extra);
    return p;
}

double untilPainted(const Child &c, const QProcessEnvironment &env)
{
    QElapsedTimer t;
    t.start();
    const auto p = start(c, "paint", {}, env);
    if (!p->waitForReadyRead(30000))
        qFatal("%s never painted", qPrintable(c.program));
    const double ms = t.nsecsElapsed() / 1e6;
    p->waitForFinished();
    return ms;
}

double untilExit(const Child &c, const QProcessEnvironment &env)
{
    QElapsedTimer t;
    t.start();
    const auto p = start(c, "exit", {}, env);
    if (!p->waitForFinished(30000) || p->exitCode() != 0)
        qFatal("%s did not end", qPrintable(c.program));
    return t.nsecsElapsed() / 1e6;
}

double peakMiB(const Child &c, const QProcessEnvironment &env, const QStringList &extra = {})
{
    const auto p = start(c, "memory", extra, env);
    if (!p->waitForFinished(30000))
        qFatal("%s did not report its memory", qPrintable(c.program));
    return p->readAllStandardOutput().trimmed().toDouble() / 1024.0;
}

// Every figure of one display, the three windows taking turns.
void measure(const char *display, int runs, const QProcessEnvironment &env, const QString &fullDocument)
{
    const Child main{QStringLiteral(TARNISOL_START_WINDOW), {}};
    const Child empty{QStringLiteral(TARNISOL_EMPTY_WINDOW), {}};
    const Child text{QStringLiteral(TARNISOL_EMPTY_WINDOW), {QStringLiteral("text")}};
    // One untimed start of each fills the file cache.
    for (const Child *c : {&main, &empty, &text})
        untilPainted(*c, env);

    QVector<double> mainPaint, emptyPaint, textPaint, mainExit, textExit, mainMemory, fullMemory, textMemory;
    for (int i = 0; i < runs; ++i) {
        mainPaint.append(untilPainted(main, env));
        emptyPaint.append(untilPainted(empty, env));
        textPaint.append(untilPainted(text, env));
        mainExit.append(untilExit(main, env));
        textExit.append(untilExit(text, env));
        if (i < 5) {
            mainMemory.append(peakMiB(main, env));
            fullMemory.append(peakMiB(main, env, {fullDocument}));
            textMemory.append(peakMiB(text, env));
        }
    }
    std::printf("-- %s\n", display);
    report("main window: start to the sheet's first paint", mainPaint);
    report("empty window: start to first paint", emptyPaint);
    report("one-line window: start to the line's first paint", textPaint);
    reportRatio("start to first paint, main / one-line (goal 1.2)", mainPaint, textPaint);
    reportRatio("start to first paint, main / empty", mainPaint, emptyPaint);
    report("main window: start to exit", mainExit);
    report("one-line window: start to exit", textExit);
    reportRatio("start to exit, main / one-line", mainExit, textExit);
    report("main window, start sleeve: peak", mainMemory, "MiB");
    report("main window, full 104-row sleeve: peak", fullMemory, "MiB");
    report("one-line window: peak", textMemory, "MiB");
    reportRatio("peak memory, main / one-line (goal 1.2)", mainMemory, textMemory);
    reportRatio("peak memory, main 104 rows / one-line", fullMemory, textMemory);
}

// An X server of this benchmark's own, on the first free display; null when
// Xvfb is not installed or does not start.
std::unique_ptr<QProcess> startX(QString &display)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        return nullptr;
    auto server = std::make_unique<QProcess>();
    server->setStandardErrorFile(QProcess::nullDevice());
    // -displayfd: the server picks a free display and writes its number when ready.
    server->start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                         QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                         QStringLiteral("1280x1024x24")});
    if (!server->waitForReadyRead(10000))
        return nullptr;
    display = QLatin1Char(':') + QString::fromLatin1(server->readAllStandardOutput().trimmed());
    return server;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = runCount(argc, argv, 15);
    QTemporaryDir home;
    QProcessEnvironment env = benchEnvironment(home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString full = home.filePath(QStringLiteral("full104.tnl"));
    writeFullDocument(full);

    measure("offscreen", runs, env, full);

    QString display;
    const std::unique_ptr<QProcess> x = startX(display);
    if (!x) {
        std::printf("-- under X left out: Xvfb is not installed (apt-get install xvfb)\n");
        return 0;
    }
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), display);
    measure("under X (Xvfb)", runs, env, full);
    x->terminate();
    x->waitForFinished();
    return 0;
}
