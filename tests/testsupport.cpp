#include "testsupport.h"

#include "settings/inifile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAbstractItemView>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QPointer>
#include <QTimer>
#include <QtTest>

BatchResult runBatch(const QStringList &args, const QString &workingDir)
{
    QProcess p;
    if (!workingDir.isEmpty())
        p.setWorkingDirectory(workingDir);
    p.start(QStringLiteral(TARNISOL_BATCH), args);
    BatchResult r;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

namespace {

// Looks for a modal window every few milliseconds, for ten seconds, and hands
// the first one it finds over once (not one already open when it started). A watcher ends with the test that started
// it, so that it never answers another test's window with stale references.
class ModalWatcher : public QObject
{
public:
    explicit ModalWatcher(std::function<void(QWidget *)> handle)
        : QObject(qApp), m_handle(std::move(handle)), m_test(currentTest()),
          m_alreadyOpen(QApplication::activeModalWidget())
    {
        connect(&m_timer, &QTimer::timeout, this, &ModalWatcher::poll);
        m_timer.start(10);
    }

private:
    static QByteArray currentTest()
    {
        return QByteArray(QTest::currentTestFunction()) + '/' + QTest::currentDataTag();
    }

    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        // A watcher started from inside a dialog waits for the next one.
        if (modal && modal == m_alreadyOpen)
            modal = nullptr;
        if (currentTest() != m_test)
            modal = nullptr, m_triesLeft = 0;
        else if (!modal && --m_triesLeft > 0)
            return;
        m_timer.stop();
        deleteLater();
        if (modal)
            m_handle(modal);
    }

    QTimer m_timer;
    std::function<void(QWidget *)> m_handle;
    QByteArray m_test;
    QPointer<QWidget> m_alreadyOpen;
    int m_triesLeft = 1000;
};

} // namespace

void onNextModal(std::function<void(QWidget *)> handle)
{
    new ModalWatcher(std::move(handle));
}

void answerNextMessageBox(QMessageBox::StandardButton button, QString *text)
{
    onNextModal([button, text](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box)
            return;
        if (text)
            *text = box->text();
        if (QAbstractButton *b = box->button(button))
            b->click();
        else
            box->reject();
    });
}

void chooseInFileDialog(QWidget *fileDialog, const QString &path)
{
    auto *dialog = qobject_cast<QFileDialog *>(fileDialog);
    if (!dialog)
        return;
    const QFileInfo chosen(path);
    dialog->setDirectory(chosen.absolutePath());
    for (auto *view : dialog->findChildren<QAbstractItemView *>())
        if (view->selectionModel())
            view->selectionModel()->clearSelection();
    if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        edit->setText(chosen.fileName());
    QMetaObject::invokeMethod(dialog, "accept"); // as the dialog's own button does
}

void isolateSettings()
{
    static QTemporaryDir dir;
    qputenv("HOME", dir.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (dir.path() + "/config").toUtf8());
    qputenv("XDG_DATA_HOME", (dir.path() + "/data").toUtf8());
    QDir().mkpath(dir.path() + "/config");
    QDir().mkpath(dir.path() + "/data");
    IniFile::setDefaultPathOverride(dir.path() + "/tarnisol.ini");
}

QString testData(const QString &name)
{
    return QDir(QStringLiteral(TARNISOL_TEST_DATA)).filePath(name);
}

namespace {

// Centres of the dark runs along a row (horizontal) or a column of a picture.
QVector<double> darkRuns(const QImage &image, int at, bool horizontal)
{
    QVector<double> centres;
    const int length = horizontal ? image.width() : image.height();
    int start = -1;
    for (int i = 0; i <= length; ++i) {
        const bool dark = i < length && qGray(horizontal ? image.pixel(i, at) : image.pixel(at, i)) < 160;
        if (dark && start < 0)
            start = i;
        if (!dark && start >= 0) {
            centres.append((start + i - 1) / 2.0);
            start = -1;
        }
    }
    return centres;
}

} // namespace

SleeveMeasure measureSleevePdf(const QString &pdf, const QString &workDir)
{
    SleeveMeasure m;
    const QString base = QDir(workDir).filePath(QStringLiteral("measure"));
    if (QProcess::execute(QStringLiteral("pdftoppm"),
                          {"-r", "300", "-gray", "-png", "-singlefile", "-f", "1", "-l", "1", pdf, base}) != 0)
        return m;
    const QImage page(base + QStringLiteral(".png"));
    if (page.isNull())
        return m;
    const double dpi = 300, mm = 25.4 / dpi;
    m.pageSize = page.size();
    // The flaps: the widest pair of lines across the upper half of the page.
    double bestWidth = 0;
    for (int y = page.height() / 4; y < page.height() / 2; y += 7) {
        const QVector<double> runs = darkRuns(page, y, true);
        if (runs.size() >= 2 && runs.last() - runs.first() > bestWidth) {
            bestWidth = runs.last() - runs.first();
            m.flapsLeftMm = runs.first() * mm;
        }
    }
    m.flapsWidthMm = bestWidth * mm;
    // Down the middle of the left list column, 33 + 97 px at 96 dpi right of the flaps' edge.
    const int x = int(m.flapsLeftMm / mm + (33 + 97) / 96.0 * dpi);
    if (x <= 0 || x >= page.width())
        return m;
    const QVector<double> down = darkRuns(page, x, false);
    if (down.size() < 2)
        return m;
    m.topMm = down.first() * mm;
    m.heightMm = (down.last() - down.first()) * mm;
    m.ok = bestWidth > 0;
    return m;
}
