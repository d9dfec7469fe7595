#include "app/offthread.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <exception>
#include <memory>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(OffThread)
};

int running = 0;

// Swallows the user's input to every window but `allowed` (the progress
// window and its button) while it lives.
class InputHold : public QObject
{
public:
    explicit InputHold(QWidget *allowed) : m_allowed(allowed)
    {
        ++running;
        qApp->installEventFilter(this);
    }
    ~InputHold() override
    {
        qApp->removeEventFilter(this);
        --running;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!isInput(event) || isAllowed(watched))
            return false;
        // The window stays; the user closes it once the reading is over.
        if (event->type() == QEvent::Close)
            event->ignore();
        return true;
    }

private:
    static bool isInput(const QEvent *event)
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::InputMethod:
            return true;
        case QEvent::Close:
            return event->spontaneous();
        default:
            return false;
        }
    }
    bool isAllowed(QObject *watched) const
    {
        if (!m_allowed)
            return false;
        if (auto *widget = qobject_cast<QWidget *>(watched))
            return widget == m_allowed || m_allowed->isAncestorOf(widget);
        return watched == m_allowed->windowHandle();
    }

    QPointer<QWidget> m_allowed;
};

} // namespace

bool offThreadWorkRunning()
{
    return running > 0;
}

void runOffThread(QWidget *owner, const std::function<void(const std::atomic_bool &cancel)> &work)
{
    std::atomic_bool cancel{false};
    std::exception_ptr failed;
    QProgressDialog progress(Text::tr("Чтение музыкальных файлов…"), Text::tr("Остановить"), 0, 0, owner);
    progress.setObjectName(QStringLiteral("musicProgress"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    progress.hide();
    // Held from the first moment, not only once the progress window is up:
    // a Ctrl+Z in the first half second would undo a step under the reading.
    const InputHold hold(&progress);
    QObject::connect(&progress, &QProgressDialog::canceled, [&cancel] { cancel = true; });
    QTimer showLater;
    showLater.setSingleShot(true);
    QObject::connect(&showLater, &QTimer::timeout, &progress, [&progress] { progress.open(); });
    showLater.start(500);

    QEventLoop loop;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        // Nothing may leave the thread: an exception there would end the program.
        try {
            work(cancel);
        } catch (...) {
            failed = std::current_exception();
        }
    }));
    thread->setStackSize(8 * 1024 * 1024);
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec();
    thread->wait();
    if (failed)
        std::rethrow_exception(failed);
}
