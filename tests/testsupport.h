#pragma once

#include <QByteArray>
#include <QMessageBox>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// What a run of tarnisol-batch gave.
struct BatchResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};
BatchResult runBatch(const QStringList &args, const QString &workingDir = QString());

// Answers the next message box that opens modally within ten seconds, as a user
// would click its button. `button` is a standard button of a QMessageBox; the
// box's text goes to `text`, which must outlive the answer.
void answerNextMessageBox(QMessageBox::StandardButton button, QString *text = nullptr);

// Runs `handle` on the next modal window, as soon as it is open (within ten seconds).
void onNextModal(std::function<void(QWidget *)> handle);

// Chooses `path` in an open file dialog as a user does: goes to its folder,
// types its name and accepts. A file still picked in the dialog's list would
// otherwise win over the name.
void chooseInFileDialog(QWidget *fileDialog, const QString &path);

// Every test program keeps settings and config files in a temporary folder.
void isolateSettings();

// Path of a file in tests/data.
QString testData(const QString &name);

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
