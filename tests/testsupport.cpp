#include "testsupport.h"

#include "inifile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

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

// Looks for the modal message box every few milliseconds and answers it once.
class MessageBoxAnswerer : public QObject
{
public:
    MessageBoxAnswerer(QMessageBox::StandardButton button, QString *text)
        : QObject(qApp), m_button(button), m_text(text)
    {
        connect(&m_timer, &QTimer::timeout, this, &MessageBoxAnswerer::poll);
        m_timer.start(10);
    }

private:
    void poll()
    {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            if (m_text)
                *m_text = box->text();
            if (QAbstractButton *b = box->button(m_button))
                b->click();
            else
                box->reject();
            finish();
        } else if (--m_triesLeft <= 0) {
            finish();
        }
    }
    void finish()
    {
        m_timer.stop();
        deleteLater();
    }

    QTimer m_timer;
    QMessageBox::StandardButton m_button;
    QString *m_text;
    int m_triesLeft = 200;
};

} // namespace

void answerNextMessageBox(QMessageBox::StandardButton button, QString *text)
{
    new MessageBoxAnswerer(button, text);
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
