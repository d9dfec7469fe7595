// What the user waits for with the main window shown (offscreen): the row count
// typed into `rows` and confirmed with Enter, 25 -> 104 and 104 -> 25, and
// opening a full 104-row document, each timed until the sheet has painted the
// result, and the first document opened after start on its own, against a
// later one whose names the window has never measured. Also prints
// how often the sheet was painted for each command.
//   bench_window [RUNS]
#include "benchsleeve.h"
#include "benchutil.h"
#include "app/commandrunner.h"
#include "app/mainwindow.h"
#include "app/sheetview.h"
#include "settings/inifile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

class Bench
{
public:
    explicit Bench(MainWindow &window) : m_rows(window.findChild<QLineEdit *>(QStringLiteral("rows")))
    {
        window.sheetView()->viewport()->installEventFilter(&m_counter);
    }

    // Runs `command` and the event loop until the sheet has painted after it.
    double untilPainted(const std::function<void()> &command)
    {
        settle();
        const int before = m_counter.paints;
        QElapsedTimer t;
        t.start();
        command();
        const int during = m_counter.paints;
        while (m_counter.paints == during && t.elapsed() < 10000)
            QCoreApplication::processEvents();
        const double ms = t.nsecsElapsed() / 1e6;
        settle();
        m_lastPaints = m_counter.paints - before;
        return ms;
    }

    // The user types the count into `rows`, untimed; Enter is the command.
    double rowCount(int n)
    {
        m_rows->setFocus();
        m_rows->selectAll();
        QTest::keyClicks(m_rows, QString::number(n));
        return untilPainted([&] { QTest::keyClick(m_rows, Qt::Key_Enter); });
    }
    int lastPaints() const { return m_lastPaints; }

private:
    void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    QLineEdit *m_rows;
    PaintCounter m_counter;
    int m_lastPaints = 0;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    QApplication app(argc, argv);
    const int runs = runCount(argc, argv, 9);
    IniFile::setDefaultPathOverride(home.filePath(QStringLiteral("tarnisol.ini")));

    Sleeve sleeve;
    MainWindow window(sleeve);
    window.show();
    window.createSecondaryWindows();
    if (!QTest::qWaitForWindowExposed(&window))
        qFatal("the window was never shown");
    Bench bench(window);

    const QString full = home.filePath(QStringLiteral("full104.tnl"));
    writeFullDocument(full);

    // The first document after start pays for what the start left undone.
    const double firstOpen = bench.untilPainted([&] {
        runCommand(&window, [&] {
            if (!OpenDocument(sleeve, full))
                qFatal("the document did not open");
        });
    });
    bench.rowCount(25);

    QVector<double> grow, shrink, open;
    int growPaints = 0, shrinkPaints = 0, openPaints = 0;
    for (int i = 0; i < runs; ++i) {
        fillSleeve(sleeve);
        grow.append(bench.rowCount(104));
        growPaints = bench.lastPaints();
        fillSleeve(sleeve);
        shrink.append(bench.rowCount(25));
        shrinkPaints = bench.lastPaints();
        open.append(bench.untilPainted([&] { runCommand(&window, [&] {
            if (!OpenDocument(sleeve, full))
                qFatal("the document did not open");
        }); }));
        openPaints = bench.lastPaints();
        bench.rowCount(25);
    }
    // Names never seen are measured for their fit whenever they come.
    const QString other = home.filePath(QStringLiteral("other104.tnl"));
    writeFullDocument(other, QStringLiteral("Другая песня"));
    const double otherOpen = bench.untilPainted([&] { runCommand(&window, [&] {
        if (!OpenDocument(sleeve, other))
            qFatal("the document did not open");
    }); });
    report("window: row count change 25 -> 104, until painted", grow);
    report("window: row count change 104 -> 25, until painted", shrink);
    report("window: open a full 104-row document, until painted", open);
    std::printf("%-52s %9.2f ms  (goal 16)\n", "window: the first document opened after start", firstOpen);
    std::printf("%-52s %9.2f ms\n", "window: a later document of names never measured", otherOpen);
    std::printf("sheet paints per command: 25 -> 104 %d, 104 -> 25 %d, open %d\n", growPaints, shrinkPaints,
                openPaints);
    return 0;
}
