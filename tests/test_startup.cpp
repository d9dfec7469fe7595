// What the window's start loads: no print library until the user prints, asks
// for the printers or for a printer's paper. A program of its own, so that no
// earlier test has loaded anything.
#include "printing/printsystem.h"
#include "testsupport.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The libraries mapped into this process whose file name contains `name`.
QStringList loaded(const QString &name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("(no /proc/self/maps)")};
    QStringList found;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const QString path = QString::fromLocal8Bit(line.mid(line.indexOf('/')));
        if (line.contains('/') && QFileInfo(path).fileName().contains(name) && !found.contains(path))
            found << path;
    }
    return found;
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { isolateSettings(); }
    void noPrintLibraryUntilAsked();
};

void TestStartup::noPrintLibraryUntilAsked()
{
    // A print system the test's process cannot reach: the answer does not matter, only what it loads.
    qputenv("CUPS_SERVER", "/nonexistent/cups.sock");
    {
        ProgramWindows program;
        QVERIFY(QTest::qWaitForWindowExposed(&program.main));
        QCoreApplication::processEvents();
        QVERIFY2(loaded(QStringLiteral("libcups")).isEmpty(), qPrintable(loaded(QStringLiteral("libcups")).join(' ')));
        // Nor does a PDF export from the window, on "Как у принтера".
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("sleeve.pdf"));
        ModalAnswers answers;
        answers.file(pdf);
        program.main.findChild<QAction *>(QStringLiteral("ExportPdf"))->trigger();
        QVERIFY(answers.allGiven());
        QVERIFY(QFileInfo(pdf).size() > 0);
        QVERIFY2(loaded(QStringLiteral("libcups")).isEmpty(), qPrintable(loaded(QStringLiteral("libcups")).join(' ')));
        QVERIFY2(loaded(QStringLiteral("cupsprintersupport")).isEmpty(),
                 qPrintable(loaded(QStringLiteral("cupsprintersupport")).join(' ')));
    }
    // The list of printers loads it: the check sees a library that is there.
    PrintSystem::printers();
    QCOMPARE(loaded(QStringLiteral("libcups.so")).size(), 1);
}

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
