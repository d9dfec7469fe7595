#pragma once

#include "sheet/envelopelayout.h"
#include "sheet/sheetlayout.h"
#include "sheet/sleeve.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QVector>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

// Median of a set of timings, in milliseconds.
inline double median(QVector<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const int n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Runs `f` the given number of times; the time of each run in milliseconds.
template <typename F> QVector<double> timeRuns(int runs, F f)
{
    QVector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        ms.append(t.nsecsElapsed() / 1e6);
    }
    return ms;
}

inline void report(const char *what, const QVector<double> &ms, const char *unit = "ms")
{
    std::printf("%-52s median %9.2f %s  (min %.2f, max %.2f, %d runs)\n", what, median(ms), unit,
                *std::min_element(ms.begin(), ms.end()), *std::max_element(ms.begin(), ms.end()),
                int(ms.size()));
    std::fflush(stdout);
}

// `find DIR`, the file system's own pace, for comparison with a scan.
inline double timeFind(const QString &root)
{
    QProcess find;
    find.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    find.start(QStringLiteral("find"), {root});
    if (!find.waitForFinished(600000) || find.exitCode() != 0)
        qFatal("find failed");
    return clock.nsecsElapsed() / 1e6;
}

inline void reportRatio(const char *what, const QVector<double> &ours, const QVector<double> &reference)
{
    std::printf("%-52s ratio  %9.2f   (%.2f against %.2f)\n", what, median(ours) / median(reference),
                median(ours), median(reference));
    std::fflush(stdout);
}

// The first argument, when it is a positive number, is the count of runs.
inline int runCount(int argc, char **argv, int fallback)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 0;
    return runs > 0 ? runs : fallback;
}

// Child processes see neither the user's settings nor a display.
inline QProcessEnvironment benchEnvironment(const QString &home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}
