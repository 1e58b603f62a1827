/*
 * Runs a child program to its end and returns what it wrote and how it ended. Spawn file actions
 * set up the child's standard streams, with the sink deciding where its output goes. The parent
 * then reads the pipes in one poll loop until they close, and only after that waits for the child.
 * Errors from pipe, posix_spawn, poll and waitpid are thrown as system_error.
 */
#include "run_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <system_error>

extern char** environ;

namespace {

// Reads errno, so no call that may change it can come between the failure and this one.
[[noreturn]] void Fail(const char* what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace

// argv[0] must be present and is used as a path, since posix_spawn does not search PATH.
ProcessResult RunProcess(const std::vector<std::string>& argv, OutputSink sink)
{
    int outPipe[2];
    int errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0)
        Fail("pipe");

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    switch (sink) {
        case OutputSink::Captured:
        case OutputSink::ClosedPipe:
            posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
            break;
        case OutputSink::DevFull:
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
            break;
        case OutputSink::Closed:
            posix_spawn_file_actions_addclose(&actions, 1);
            break;
    }
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    // Actions run in the order they were added, so these closes must follow the dup2 calls that
    // copy the pipe ends to 1 and 2.
    for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]})
        posix_spawn_file_actions_addclose(&actions, fd);

    // The reader goes before the child starts, so its first write finds no
    // one; the test runner may have SIGPIPE ignored, the child should not.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (sink == OutputSink::ClosedPipe) {
        close(outPipe[0]);
        outPipe[0] = -1;
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        posix_spawnattr_setsigdefault(&attributes, &defaults);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    }

    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, args[0], &actions, &attributes, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // While the parent held a write end open, read would never report the end of the stream and
    // the loop below would not finish.
    close(outPipe[1]);
    close(errPipe[1]);
    if (spawned != 0) {
        if (outPipe[0] >= 0)
            close(outPipe[0]);
        close(errPipe[0]);
        // posix_spawn returns its error instead of setting errno; it is stored after the closes,
        // which could overwrite it.
        errno = spawned;
        Fail("posix_spawn");
    }

    // Both pipes are drained together so a child that fills one cannot stall.
    ProcessResult result;
    std::array<pollfd, 2> fds = {{{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}}};
    std::array<std::string*, 2> sinks = {&result.out, &result.err};
    int open = 2;
    if (sink != OutputSink::Captured) {
        if (fds[0].fd >= 0)
            close(fds[0].fd);
        // poll skips negative descriptors, so `out` stays empty and only the error pipe counts as
        // open.
        fds[0].fd = -1;
        open = 1;
    }
    while (open > 0) {
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            Fail("poll");
        }
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            char buffer[4096];
            const ssize_t count = read(fds[i].fd, buffer, sizeof buffer);
            if (count > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(count));
            } else if (count == 0 || errno != EINTR) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }

    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            Fail("waitpid");
    }
    // Exit code 2 gives status 2 and signal 0; a child killed by SIGPIPE gives status -1 and that
    // signal's number.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return result;
}
