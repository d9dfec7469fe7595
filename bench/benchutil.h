#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QVector>

#include <algorithm>
#include <cstdio>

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

inline void report(const char *what, const QVector<double> &ms)
{
    std::printf("%-48s median %9.2f ms  (min %.2f, max %.2f, %d runs)\n", what, median(ms),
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
