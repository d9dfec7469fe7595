#pragma once

#include <QByteArray>
#include <QMessageBox>
#include <QSize>
#include <QString>
#include <QStringList>

// What a run of tarnisol-batch gave.
struct BatchResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};
BatchResult runBatch(const QStringList &args, const QString &workingDir = QString());

// Answers the next message box that opens modally within two seconds, as a user
// would click its button. `button` is a standard button of a QMessageBox; the
// box's text goes to `text`, which must outlive the answer.
void answerNextMessageBox(QMessageBox::StandardButton button, QString *text = nullptr);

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
