#pragma once

#include <QObject>
#include <QUrl>

// What the test programs share: running programs, the fixture files, the
// program's windows as it starts, and answering the modal windows a command opens.

#include "app/mainwindow.h"
#include "sheet/sleeve.h"

#include <QByteArray>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QProcessEnvironment>
#include <QLineF>
#include <QSize>
#include <QVector>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

class QLineEdit;
class QWidget;

// What a run of a program gave; exitCode is -1 when it crashed or did not end in time.
struct ProgramRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};
ProgramRun runProgram(const QString &program, const QStringList &args,
                      const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(),
                      const QString &workingDir = QString(), int timeoutMs = 120000);
// The batch tool of this build.
ProgramRun runBatch(const QStringList &args, const QString &workingDir = QString());
// Root reads and writes everything: permission cases run the batch tool as nobody.
ProgramRun runBatchAsNobody(const QStringList &args);

// Every test program keeps settings and config files in a temporary folder.
void isolateSettings();

// Path of a file in tests/data.
QString testData(const QString &name);

// The whole content of a file; empty when it cannot be read.
QByteArray readFile(const QString &path);

// Every slot text of the sleeve's list, in list order, for its row count.
QStringList slotTexts(const Sleeve &sleeve);
// The same with the trailing empty slots cut.
QStringList filledSlots(const Sleeve &sleeve);
// Writes `content` as the whole file, creating its folder; fails the test when
// it cannot. Returns `path`.
QString writeFile(const QString &path, const QByteArray &content);

// The control of that object name in `window`; a missing one ends the test program.
template <typename T> T *findControl(const QObject *window, const char *name)
{
    T *found = window->findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

// The program as it starts: the main window shown, then its secondary windows created.
struct ProgramWindows {
    explicit ProgramWindows(const QString &startDocument = QString());
    Sleeve sleeve;
    MainWindow main;
};

// Answers the modal windows that open while it lives, in the order the answers
// were given, as a user would, and notes what each window showed. An answer
// waits for a window of its kind; a window open when the answers were made is
// not theirs. Made on the stack in a test, it never outlives the test's references.
//
//     ModalAnswers answers;
//     answers.file(path).box(QMessageBox::Ok);
//     QTest::mouseClick(saveButton, Qt::LeftButton);
//     QVERIFY(answers.allGiven());
// Stands in for the desktop (QDesktopServices::setUrlHandler): notes what
// it was asked to open.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened.append(url); }
};

class ModalAnswers
{
public:
    ModalAnswers();
    ModalAnswers(const ModalAnswers &) = delete;
    ModalAnswers &operator=(const ModalAnswers &) = delete;

    // The next message box: clicks `button`; shown notes the box's text.
    ModalAnswers &box(QMessageBox::StandardButton button);
    // The next file dialog: chooses `path` as chooseInFileDialog does, or
    // cancels when `path` is empty; shown notes the name the dialog offered.
    ModalAnswers &file(const QString &path);
    // The next modal window, whatever it is: runs `handle` on it; shown notes its title.
    ModalAnswers &then(std::function<void(QWidget *)> handle);
    // Once the answers above are given, every further message box is closed
    // as Esc does, its text noted.
    ModalAnswers &closeEveryBox();

    bool allGiven() const { return m_answers.isEmpty(); }
    // What each answered window showed, in turn.
    QStringList shown;

private:
    struct Answer {
        enum Kind { Box, File, Any } kind;
        QMessageBox::StandardButton button = QMessageBox::NoButton;
        QString path;
        std::function<void(QWidget *)> handle;
    };
    ModalAnswers &add(Answer answer);
    void poll();

    QList<Answer> m_answers;
    bool m_closeEveryBox = false;
    QPointer<QWidget> m_answered;
    QTimer m_timer;
};

// Puts `text` into the row count `rows` as a user does: focus, select all, type.
void typeIntoRows(QLineEdit *rows, const QString &text);

// Chooses `path` in an open file dialog as a user does: goes to its folder,
// types its name and accepts. A file still picked in the dialog's list would
// otherwise win over the name.
void chooseInFileDialog(QWidget *fileDialog, const QString &path);

// The drawn sleeve found on the first page of a PDF, rendered at 300 dpi:
// the distance between the side flaps' outer edges (columns 2 to 6) across
// the front panel, and from the top flap's edge to the foot of the back panel.
struct SleeveMeasure {
    bool ok = false;
    QSize pageSize;
    double flapsWidthMm = 0;
    double flapsLeftMm = 0;
    double heightMm = 0;
    double topMm = 0;
};
SleeveMeasure measureSleevePdf(const QString &pdf, const QString &workDir);

// The straight lines of at least `minLengthMm` found on the first page of a
// PDF rendered at 400 dpi, in millimetres from the page's top-left corner:
// each line's middle across its width, from end to end along its length.
struct PageLines {
    bool ok = false;
    QSizeF pageMm;
    QVector<QLineF> across; // horizontal
    QVector<QLineF> down;   // vertical
};
PageLines findLinesOnPdf(const QString &pdf, const QString &workDir, double minLengthMm);

// The calibration page as it came out: where the cross's centre is and how
// long the two measuring lines are between the middles of their end marks.
struct CalibrationMeasure {
    bool ok = false;
    QSizeF pageMm;
    QPointF crossMm;
    double acrossMm = 0;
    double downMm = 0;
};
CalibrationMeasure measureCalibrationPdf(const QString &pdf, const QString &workDir);
