#pragma once

#include <QFileDialog>
#include <QString>

class QWidget;

// A file dialog as the sleeve's commands use it: no extension of its own and no
// overwrite question of its own. Returns the chosen name, empty when cancelled.
// `name` is the dialog's object name, which tests look for.
QString chooseFile(QWidget *parent, const QString &name, QFileDialog::AcceptMode mode, const QString &filter,
                   const QString &fileName, QFileDialog::Options options = {});
