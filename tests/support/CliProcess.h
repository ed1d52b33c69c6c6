#pragma once

// prelvan-cli run as a process of its own, for what shows only there (a stop by a signal). The
// test's target defines PRELVAN_CLI, the program's path.

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// prelvan-cli started as a process of its own, with standard input from /dev/null and its
// standard error kept in a file.
struct Child {
    pid_t pid = -1;
    int status = 0;
    bool ended = false;
};

inline Child startCli(const std::vector<std::string>& args, const QString& errFile)
{
    std::vector<std::string> all{PRELVAN_CLI};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    const QByteArray err = QFile::encodeName(errFile);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    Child child;
    if (posix_spawn(&child.pid, PRELVAN_CLI, &actions, nullptr, argv.data(), environ) != 0)
        child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

// Waits up to `ms` for the child to end.
inline void waitFor(Child& child, int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        if (::waitpid(child.pid, &child.status, WNOHANG) == child.pid) {
            child.ended = true;
            return;
        }
        QThread::msleep(5);
    }
}

// Waits up to ten seconds for `ready`.
inline bool waitUntil(const std::function<bool()>& ready)
{
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        if (ready())
            return true;
        QThread::msleep(2);
    }
    return false;
}
