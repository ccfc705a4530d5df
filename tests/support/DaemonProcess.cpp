/*
 * Launches a daemon with posix_spawn, its stdout on a pipe and its stderr appended to an optional
 * file. It reads the first line the daemon prints to learn its port, then closes the pipe. Start
 * calls Stop first, so one object holds at most one child, and Stop signals and reaps it.
 */
#include "support/DaemonProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zb::test {

namespace {

// The first line of the daemon's output, up to the end of its output.
std::string FirstLine(int fd) {
    std::string line;
    char c;
    while (read(fd, &c, 1) == 1 && c != '\n') line += c;
    return line;
}

}  // namespace

void DaemonProcess::Start(std::vector<std::string> args, const std::filesystem::path& errors) {
    Stop();
    int out[2];
    if (args.empty() || pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    if (!errors.empty())
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must close, or read would never see end of file if the child died
    // without a line.
    close(out[1]);
    const std::string line = FirstLine(out[0]);
    close(out[0]);
    const auto colon = line.rfind(':');
    if (line.rfind("listening on ", 0) == 0 && colon != std::string::npos) port_ = std::stoi(line.substr(colon + 1));
}

void DaemonProcess::Stop(int signal) {
    if (pid_ <= 0) return;
    kill(pid_, signal);
    int status = 0;
    // Blocks until the child has exited, which also reaps it.
    waitpid(pid_, &status, 0);
    pid_ = -1;
    port_ = 0;
}

}  // namespace zb::test
