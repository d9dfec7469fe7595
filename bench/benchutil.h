#pragma once

#include "sheet/sheetlayout.h"
#include "sheet/sleeve.h"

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

// Median, least and greatest of `values`, measured in `unit`.
inline void reportIn(const char *what, const QVector<double> &values, const char *unit)
{
    std::printf("%-48s median %9.2f %s  (min %.2f, max %.2f, %d runs)\n", what, median(values), unit,
                *std::min_element(values.begin(), values.end()), *std::max_element(values.begin(), values.end()),
                int(values.size()));
    std::fflush(stdout);
}

inline void report(const char *what, const QVector<double> &ms)
{
    reportIn(what, ms, "ms");
}

// Both headings and every slot of a sleeve laid out for `n` rows hold a text.
inline void fillEverySlot(Sleeve &sleeve, int n)
{
    Sheet &sheet = sleeve.sheet();
    sheet.SetCellText(3, 3, QStringLiteral("Сборник"));
    sheet.SetCellText(3, 5, QStringLiteral("Диск 1"));
    for (int col : {3, 5})
        for (int k = 1; k <= SleeveMap::slotsPerColumn(n); ++k)
            sheet.SetCellText(SleeveMap::slotRow(k), col, QStringLiteral("%1 - Композиция номер %2.mp3").arg(col).arg(k));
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
