/*
 * Lets tests run programs, answer modal windows and measure printed pages. Program runs go through
 * runProgram, which turns a crash or a timeout into a result instead of blocking the test. Modal
 * windows are handled by a timer in ModalAnswers that takes queued answers one at a time while the
 * test is held up inside a command. The PDF checks render page one with pdftoppm into the caller's
 * work folder, scan the picture for dark runs and convert pixels to millimetres. Their results
 * carry an ok flag that is set last, so other fields may be partly filled while it is false.
 */
#include "testsupport.h"

#include "settings/inifile.h"
#include "sheet/layout.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Blocks until the program ends or timeoutMs passes; an empty workingDir keeps the caller's own
// folder.
ProgramRun runProgram(const QString &program, const QStringList &args, const QProcessEnvironment &env,
                      const QString &workingDir, int timeoutMs)
{
    QProcess p;
    p.setProcessEnvironment(env);
    if (!workingDir.isEmpty())
        p.setWorkingDirectory(workingDir);
    p.start(program, args);
    ProgramRun r;
    // Also false when the program could not be started, so that case leaves exitCode at -1 too.
    // The second wait lets the killed process be reaped before its output is read and the QProcess
    // is destroyed.
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
    } else if (p.exitStatus() == QProcess::NormalExit) {
        // A crash has no meaningful exit code, hence the check for a normal exit first.
        r.exitCode = p.exitCode();
    }
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

ProgramRun runBatch(const QStringList &args, const QString &workingDir)
{
    return runProgram(QStringLiteral(TARNISOL_BATCH), args, QProcessEnvironment::systemEnvironment(), workingDir);
}

ProgramRun runBatchAsNobody(const QStringList &args)
{
    // Switching user and group ids needs root, so this works only in a test run by root. Clearing
    // the supplementary groups keeps root's group rights from leaking into the permission cases.
    return runProgram(QStringLiteral("setpriv"),
                      QStringList{"--reuid=nobody", "--regid=nogroup", "--clear-groups", QStringLiteral(TARNISOL_BATCH)}
                          + args);
}

void isolateSettings()
{
    // Static, so the folder outlasts the call and is removed when the program exits. Programs
    // started later through runBatch inherit the variables set here, because the environment is
    // read at each call.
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

QStringList slotTexts(const Sleeve &sleeve)
{
    const Layout &layout = sleeve.layout();
    const int n = sleeve.rowCount();
    QStringList texts;
    for (int i = 0; i < layout.slotCount(n); ++i) {
        const CellPlace slot = layout.slotAt(n, i);
        texts.append(sleeve.sheet().CellText(slot.row, slot.col));
    }
    return texts;
}

QStringList filledSlots(const Sleeve &sleeve)
{
    QStringList texts = slotTexts(sleeve);
    // Only the tail is cut, so the remaining texts keep their slot index: "a", "", "b", "", ""
    // becomes "a", "", "b". A list of empty slots gives an empty list.
    while (!texts.isEmpty() && texts.last().isEmpty())
        texts.removeLast();
    return texts;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // The flush brings a write error to light here, while it can still be reported, rather than
    // when the file closes. qFail records the failure but does not leave the calling test
    // function, so the path is returned even then.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.flush())
        QTest::qFail(qPrintable(QStringLiteral("cannot write the fixture %1").arg(path)), __FILE__, __LINE__);
    return path;
}

// The sleeve is declared before the main window, so it is built first and destroyed last.
ProgramWindows::ProgramWindows(const QString &startDocument) : main(sleeve, startDocument)
{
    main.show();
    main.createSecondaryWindows();
}

// Remembering the window that is already modal makes poll() skip it. The timer keeps ticking
// inside the event loop of a dialog's exec(), which is how an answer arrives while the test waits
// for the command. The lambda holds this object's address, which stays valid because the timer is
// a member and copying is disabled.
ModalAnswers::ModalAnswers() : m_answered(QApplication::activeModalWidget())
{
    QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
    m_timer.start(10);
}

ModalAnswers &ModalAnswers::add(Answer answer)
{
    m_answers.append(std::move(answer));
    return *this;
}

ModalAnswers &ModalAnswers::box(QMessageBox::StandardButton button)
{
    return add({Answer::Box, button, QString(), nullptr});
}

ModalAnswers &ModalAnswers::file(const QString &path)
{
    return add({Answer::File, QMessageBox::NoButton, path, nullptr});
}

ModalAnswers &ModalAnswers::then(std::function<void(QWidget *)> handle)
{
    return add({Answer::Any, QMessageBox::NoButton, QString(), std::move(handle)});
}

// Only sets a flag that poll() reads once the queue is empty, so its place in the chain of calls
// does not matter.
ModalAnswers &ModalAnswers::closeEveryBox()
{
    m_closeEveryBox = true;
    return *this;
}

// Handles at most one window per tick. A window that stays open after its answer is not answered
// again on the next tick, and because m_answered is a QPointer, a new window at a destroyed one's
// address is not mistaken for it.
void ModalAnswers::poll()
{
    QWidget *window = QApplication::activeModalWidget();
    if (!window || !window->isVisible() || window == m_answered.data())
        return;
    auto *box = qobject_cast<QMessageBox *>(window);
    auto *dialog = qobject_cast<QFileDialog *>(window);
    // With no answers left, anything but a message box stays open, and so does a box unless
    // closeEveryBox() was called.
    if (m_answers.isEmpty()) {
        if (box && m_closeEveryBox) {
            m_answered = window;
            shown << box->text();
            box->reject();
        }
        return;
    }
    // A copy, since the queue entry is removed before its path and handler are used.
    const Answer answer = m_answers.first();
    // A window of the wrong kind does not use up the answer; the same check runs again on the next
    // tick.
    if ((answer.kind == Answer::Box && !box) || (answer.kind == Answer::File && !dialog))
        return;
    // Taken before answering: an answer may open the next window, and that
    // window's answer is given from within this one.
    m_answers.removeFirst();
    m_answered = window;
    switch (answer.kind) {
    case Answer::Box:
        shown << box->text();
        if (QAbstractButton *button = box->button(answer.button)) {
            button->click();
        } else {
            // Rejecting the box after recording the failure lets its exec() return, so the test
            // fails instead of hanging.
            QTest::qFail(qPrintable(QStringLiteral("the box \"%1\" has no such button").arg(box->text())),
                         __FILE__, __LINE__);
            box->reject();
        }
        break;
    case Answer::File:
        // Noted before answering, because choosing a path replaces the offered name. With nothing
        // selected, value(0) gives an empty string, which is noted as such.
        shown << QFileInfo(dialog->selectedFiles().value(0)).fileName();
        if (answer.path.isEmpty())
            dialog->reject();
        else
            chooseInFileDialog(dialog, answer.path);
        break;
    case Answer::Any:
        shown << window->windowTitle();
        // The handler itself must close the window if the command is to go on.
        answer.handle(window);
        break;
    }
}

void typeIntoRows(QLineEdit *rows, const QString &text)
{
    rows->setFocus();
    rows->selectAll();
    // Key events pass through the field's validator and emit textEdited, which setText() would not
    // do.
    QTest::keyClicks(rows, text);
}

void chooseInFileDialog(QWidget *fileDialog, const QString &path)
{
    auto *dialog = qobject_cast<QFileDialog *>(fileDialog);
    if (!dialog)
        return;
    const QFileInfo chosen(path);
    dialog->setDirectory(chosen.absolutePath());
    // A view without a model has no selection model, hence the null check.
    for (auto *view : dialog->findChildren<QAbstractItemView *>())
        if (view->selectionModel())
            view->selectionModel()->clearSelection();
    if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        edit->setText(chosen.fileName());
    // accept() is protected in QFileDialog, so it is called through the meta-object; within one
    // thread this runs at once, before the function returns.
    QMetaObject::invokeMethod(dialog, "accept"); // as the dialog's own button does
}

namespace {

// Centres of the dark runs along a row (horizontal) or a column of a picture.
QVector<double> darkRuns(const QImage &image, int at, bool horizontal)
{
    QVector<double> centres;
    const int length = horizontal ? image.width() : image.height();
    int start = -1;
    // Goes one step past the end, where dark is false, so a run touching the edge is closed too.
    for (int i = 0; i <= length; ++i) {
        const bool dark = i < length && qGray(horizontal ? image.pixel(i, at) : image.pixel(at, i)) < 160;
        if (dark && start < 0)
            start = i;
        if (!dark && start >= 0) {
            // i is the first light pixel after the run: dark pixels 10 to 13 end at i = 14 and
            // give (10 + 14 - 1) / 2 = 11.5.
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
    // Samples a row about every 0.6 mm. Comparing the outermost runs ignores whatever is drawn
    // between them, and a tie keeps the first row found.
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
    // Without a pair of flap lines the column above was counted from the page's left edge, so its
    // height does not count as a result.
    m.ok = bestWidth > 0;
    return m;
}

namespace {

// Dark runs of at least `minPx` along every row (or column), joined across
// neighbouring rows into lines: (position across, start, end) in pixels.
QVector<QLineF> longRuns(const QImage &image, bool horizontal, int minPx)
{
    // start is the first dark pixel and end the one after the last. Both stay as the first row set
    // them, while acrossSum and rows collect the mean position.
    struct Run {
        int start, end;
        double acrossSum;
        int rows, lastRow;
    };
    QVector<Run> open, done;
    const int rows = horizontal ? image.height() : image.width();
    const int length = horizontal ? image.width() : image.height();
    for (int r = 0; r < rows; ++r) {
        int start = -1;
        for (int i = 0; i <= length; ++i) {
            const bool dark = i < length && qGray(horizontal ? image.pixel(i, r) : image.pixel(r, i)) < 128;
            if (dark && start < 0)
                start = i;
            if (!dark && start >= 0) {
                // Short runs, such as those in small text, are dropped before any joining.
                if (i - start >= minPx) {
                    bool joined = false;
                    for (Run &run : open)
                        if (run.lastRow == r - 1 && qAbs(run.start - start) <= 3 && qAbs(run.end - i) <= 3) {
                            run.acrossSum += r;
                            ++run.rows;
                            run.lastRow = r;
                            joined = true;
                            break;
                        }
                    if (!joined)
                        open.append({start, i, double(r), 1, r});
                }
                start = -1;
            }
        }
        // Lines not continued in this row are finished. Going backwards keeps the indices still to
        // be visited valid after a removal.
        for (int k = open.size() - 1; k >= 0; --k)
            if (open[k].lastRow < r) {
                done.append(open[k]);
                open.remove(k);
            }
    }
    // Lines that reach the last row are still open here.
    done += open;
    QVector<QLineF> lines;
    for (const Run &run : done) {
        // Half a pixel moves from the row's index to its middle: rows 10, 11 and 12 give 33 / 3 +
        // 0.5 = 11.5.
        const double across = run.acrossSum / run.rows + 0.5;
        lines.append(horizontal ? QLineF(run.start, across, run.end, across) : QLineF(across, run.start, across, run.end));
    }
    return lines;
}

} // namespace

PageLines findLinesOnPdf(const QString &pdf, const QString &workDir, double minLengthMm)
{
    PageLines found;
    // Fine enough for a tenth of a millimetre, within Qt's limit for one picture.
    const double dpi = 400, mm = 25.4 / dpi;
    const QString base = QDir(workDir).filePath(QStringLiteral("lines"));
    if (QProcess::execute(QStringLiteral("pdftoppm"),
                          {"-r", "400", "-gray", "-png", "-singlefile", "-f", "1", "-l", "1", pdf, base}) != 0)
        return found;
    const QImage page = QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
    if (page.isNull())
        return found;
    found.pageMm = QSizeF(page.width(), page.height()) * mm;
    // Rounds down, so 20 mm at 0.0635 mm per pixel asks for 314 px.
    const int minPx = int(minLengthMm / mm);
    const QTransform toMm = QTransform::fromScale(mm, mm);
    for (const QLineF &line : longRuns(page, true, minPx))
        found.across.append(toMm.map(line));
    for (const QLineF &line : longRuns(page, false, minPx))
        found.down.append(toMm.map(line));
    // Means that the page was rendered and read; both lists may still be empty.
    found.ok = true;
    return found;
}

CalibrationMeasure measureCalibrationPdf(const QString &pdf, const QString &workDir)
{
    CalibrationMeasure m;
    // The 20 mm minimum lies below the shortest length picked further down, 25 mm, so no candidate
    // is lost here.
    const PageLines lines = findLinesOnPdf(pdf, workDir, 20);
    if (!lines.ok)
        return m;
    m.pageMm = lines.pageMm;
    // The cross's arms are 30 mm long, the measuring lines 100 mm; a line's
    // run reaches half an end mark's width past the mark's middle.
    const double markWidth = 0.25;
    // The ranges do not overlap and leave room for scaled output: 30 mm arms fall within 25 to 40,
    // 100 mm lines within 85 to 120.
    const auto pick = [](const QVector<QLineF> &all, double from, double to) {
        QVector<QLineF> picked;
        for (const QLineF &l : all)
            if (l.length() >= from && l.length() <= to)
                picked << l;
        return picked;
    };
    const QVector<QLineF> crossAcross = pick(lines.across, 25, 40), crossDown = pick(lines.down, 25, 40);
    const QVector<QLineF> across = pick(lines.across, 85, 120), down = pick(lines.down, 85, 120);
    // Requires exactly one line of each sort; a missing, broken or doubled one leaves ok false
    // rather than measuring the wrong line.
    if (crossAcross.size() != 1 || crossDown.size() != 1 || across.size() != 1 || down.size() != 1)
        return m;
    // The vertical arm gives x and the horizontal arm y, so the point is where the two cross.
    m.crossMm = QPointF(crossDown[0].x1(), crossAcross[0].y1());
    // Half a mark's width is taken off at both ends: a run of 100.25 mm gives 100 mm.
    m.acrossMm = across[0].length() - markWidth;
    m.downMm = down[0].length() - markWidth;
    m.ok = true;
    return m;
}
