// A daemon of the suite as a child process: started on a free port, known by
// the "listening on ADDR:PORT" line it prints first once it serves, stopped
// (and waited for) when the object goes.
#pragma once

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

namespace zb::test {

class DaemonProcess {
public:
    DaemonProcess() = default;
    ~DaemonProcess() { Stop(); }
    DaemonProcess(const DaemonProcess&) = delete;
    DaemonProcess& operator=(const DaemonProcess&) = delete;

    // Starts the program args[0] with the other arguments and waits for its
    // first line. Its errors are appended to `errors` when one is given.
    void Start(std::vector<std::string> args, const std::filesystem::path& errors = {});
    // Sends `signal` (SIGTERM lets a run under way finish) and waits for it.
    void Stop(int signal = SIGTERM);

    // 0 when the daemon did not start or said nothing of a port.
    int Port() const { return port_; }
    int Pid() const { return pid_; }

private:
    int pid_ = -1;
    int port_ = 0;
};

}  // namespace zb::test
