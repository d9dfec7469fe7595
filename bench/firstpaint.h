#pragma once

// What a start-up child does once the widget it is measured by has returned
// from its first paint: the sheet in the main window, the line of text in the
// one-line window, the window itself in the empty one. FIRST_PAINT_MODE says
// what, "paint" when not set:
//   paint   say "painted" on standard output and leave at once
//   exit    close the window, as the user does, and end normally
//   memory  print the peak resident memory in KiB and leave
// The main window and the empty window are measured by the same code.

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

class FirstPaint : public QObject
{
public:
    using Measured = bool (*)(const QWidget *);

    // Watches every paint of the application for the first of a widget that `measured` picks.
    static void watch(Measured measured)
    {
        QCoreApplication *app = QCoreApplication::instance();
        app->installEventFilter(new FirstPaint(measured, app));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() != QEvent::Paint || !watched->isWidgetType()
            || !m_measured(static_cast<const QWidget *>(watched)))
            return false;
        QCoreApplication::instance()->removeEventFilter(this);
        // The paint itself, through the widget's own filters (a scroll area
        // paints its viewport from one), so that it has returned when the
        // figure is taken; then it is done.
        QCoreApplication::sendEvent(watched, e);
        finish(static_cast<QWidget *>(watched)->window());
        return true;
    }

private:
    FirstPaint(Measured measured, QObject *parent) : QObject(parent), m_measured(measured) {}

    static void finish(QWidget *window)
    {
        const QByteArray mode = qgetenv("FIRST_PAINT_MODE");
        if (mode == "exit") {
            QTimer::singleShot(0, window, &QWidget::close);
        } else if (mode == "memory") {
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            std::printf("%ld\n", usage.ru_maxrss);
            std::fflush(stdout);
            std::_Exit(0);
        } else {
            std::puts("painted");
            std::fflush(stdout);
            std::_Exit(0);
        }
    }

    Measured m_measured;
};
