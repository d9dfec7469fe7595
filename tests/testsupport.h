#pragma once

#include <QByteArray>
#include <QMessageBox>
#include <QString>
#include <QStringList>

// What a run of tarnisol-batch gave.
struct BatchResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};
BatchResult runBatch(const QStringList &args, const QString &workingDir = QString());

// Answers the next message box or dialog that opens modally, as a user would
// click its button. `button` is a standard button of a QMessageBox.
void answerNextMessageBox(QMessageBox::StandardButton button, QString *text = nullptr);

// Every test program keeps settings and config files in a temporary folder.
void isolateSettings();

// Path of a file in tests/data.
QString testData(const QString &name);
