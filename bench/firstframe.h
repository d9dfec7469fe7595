#pragma once

// What a start-up child does once its window has drawn its first whole frame:
//   paint   say "painted" on standard output and leave at once
//   exit    close the window, as the user does, and end normally
//   memory  print the peak resident memory in KiB and leave
// The main window and the empty window are measured by the same code.

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

template <typename Window> class FirstFrame : public Window
{
public:
    template <typename... Args>
    explicit FirstFrame(const char *mode, Args &&...args) : Window(std::forward<Args>(args)...), m_mode(mode)
    {
    }

protected:
    bool event(QEvent *e) override
    {
        const bool handled = Window::event(e);
        // The window's first update request draws every widget and flushes the frame.
        if (e->type() == QEvent::UpdateRequest && !m_seen) {
            m_seen = true;
            if (std::strcmp(m_mode, "exit") == 0) {
                QTimer::singleShot(0, this, &QWidget::close);
            } else if (std::strcmp(m_mode, "memory") == 0) {
                rusage usage {};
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
        return handled;
    }

private:
    const char *m_mode;
    bool m_seen = false;
};
