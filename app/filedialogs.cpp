/*
 * Runs one modal file dialog, opened at an earlier file name when there is one, and returns the
 * single name chosen.
 */
#include "app/filedialogs.h"

#include <QFileInfo>

QString chooseFile(QWidget *parent, const QString &name, QFileDialog::AcceptMode mode, const QString &filter,
                   const QString &fileName, QFileDialog::Options options)
{
    QFileDialog dialog(parent);
    dialog.setObjectName(name);
    dialog.setAcceptMode(mode);
    dialog.setNameFilter(filter);
    dialog.setOptions(options | QFileDialog::DontConfirmOverwrite);
    if (!fileName.isEmpty()) {
        const QFileInfo info(fileName);
        // A bare name has no folder of its own: absolutePath() would resolve it against the
        // current directory, so the dialog's folder is left alone.
        if (info.isAbsolute())
            dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.isAbsolute() ? info.fileName() : fileName);
    }
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}
