#include "app/offthread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <memory>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(OffThread)
};

} // namespace

void runOffThread(QWidget *owner, const std::function<void(const std::atomic_bool &cancel)> &work)
{
    std::atomic_bool cancel{false};
    QEventLoop loop;
    std::unique_ptr<QThread> thread(QThread::create([&] { work(cancel); }));
    thread->setStackSize(8 * 1024 * 1024);
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);

    QProgressDialog progress(Text::tr("Чтение музыкальных файлов…"),
                             Text::tr("Остановить"), 0, 0, owner);
    progress.setObjectName(QStringLiteral("musicProgress"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    progress.hide();
    QObject::connect(&progress, &QProgressDialog::canceled, [&cancel] { cancel = true; });
    QTimer showLater;
    showLater.setSingleShot(true);
    QObject::connect(&showLater, &QTimer::timeout, &progress, [&progress] { progress.open(); });
    showLater.start(500);

    thread->start();
    loop.exec();
    thread->wait();
}
