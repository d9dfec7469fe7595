#include "testsupport.h"

#include "inifile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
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

void answerNextMessageBox(QMessageBox::StandardButton button, QString *text)
{
    auto attempt = std::make_shared<std::function<void(int)>>();
    *attempt = [button, text, attempt](int triesLeft) {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box) {
            if (text)
                *text = box->text();
            if (QAbstractButton *b = box->button(button))
                b->click();
            else
                box->reject();
            return;
        }
        if (triesLeft > 0)
            QTimer::singleShot(10, [attempt, triesLeft] { (*attempt)(triesLeft - 1); });
    };
    QTimer::singleShot(0, [attempt] { (*attempt)(500); });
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
