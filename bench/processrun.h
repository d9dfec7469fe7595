#pragma once

// Whole processes timed from outside, as a shell starts them: wall time and
// the peak resident memory of each, and a pool that keeps a number of them
// running at once, as `xargs -P` does.

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QVector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

extern char **environ;

struct ProcessFigures {
    double ms = 0;
    double peakMiB = 0;
    double cpuSeconds = 0;
};

namespace ProcessRun {

// A started child; standard output and error go to /dev/null unless `quiet` is false.
inline pid_t spawn(const QString &program, const QStringList &args, bool quiet = true)
{
    std::vector<QByteArray> bytes{QFile::encodeName(program)};
    for (const QString &a : args)
        bytes.push_back(QFile::encodeName(a));
    std::vector<char *> argv;
    for (QByteArray &b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Waits for `pid` (or any child with -1); false when it failed.
inline bool reap(pid_t pid, rusage &usage, pid_t *which = nullptr)
{
    int status = 0;
    const pid_t done = wait4(pid, &status, 0, &usage);
    if (which)
        *which = done;
    return done > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

inline double cpu(const rusage &u)
{
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// One process, to its end. Exits the benchmark when it fails.
inline ProcessFigures run(const QString &program, const QStringList &args)
{
    QElapsedTimer clock;
    clock.start();
    const pid_t pid = spawn(program, args);
    rusage usage{};
    if (pid < 0 || !reap(pid, usage))
        qFatal("%s %s failed", qPrintable(program), qPrintable(args.join(u' ')));
    return {clock.nsecsElapsed() / 1e6, usage.ru_maxrss / 1024.0, cpu(usage)};
}

// Every command line, `parallel` at a time; the wall time of the whole and the
// CPU time of all, the largest peak of one.
inline ProcessFigures runAll(const QString &program, const QVector<QStringList> &commands, int parallel)
{
    QElapsedTimer clock;
    clock.start();
    ProcessFigures f;
    int next = 0, running = 0;
    while (next < commands.size() || running > 0) {
        while (running < parallel && next < commands.size()) {
            if (spawn(program, commands[next++]) < 0)
                qFatal("cannot start %s", qPrintable(program));
            ++running;
        }
        rusage usage{};
        if (!reap(-1, usage))
            qFatal("%s failed", qPrintable(program));
        --running;
        f.cpuSeconds += cpu(usage);
        f.peakMiB = std::max(f.peakMiB, usage.ru_maxrss / 1024.0);
    }
    f.ms = clock.nsecsElapsed() / 1e6;
    return f;
}

} // namespace ProcessRun
