// A suite home made by the suite's own command in a fresh folder, for tests
// that run against the reference client shell's object and the in-process
// application server: registry file, profiles, package folders and a SQLite
// suite database with the demo company.
#pragma once

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Variant.h"
#include "support/DaemonProcess.h"
#include "support/TestSupport.h"

namespace zb::test {

// What a program started by a test did.
struct ProgramRun {
    int status = -1;  // as waitpid reports it
    std::string out, err;
    bool Succeeded() const;
};

// Runs args[0] with the arguments that follow, in the test's environment,
// and waits for it.
ProgramRun RunProgram(const std::vector<std::string>& args);

// The application server daemon on a free loopback port, stopped when the
// object goes.
class AppServerDaemon {
public:
    // Serving the database given, without running its queue, so that what
    // clients store stays as they stored it.
    explicit AppServerDaemon(const std::filesystem::path& database);
    // "serve --port 0" followed by `options`; its log goes to `log` when one is given.
    AppServerDaemon(const std::vector<std::string>& options, const std::filesystem::path& log);
    // 0 when the daemon did not start.
    int Port() const { return process_.Port(); }
    int Pid() const { return process_.Pid(); }
    // Ends it at once, as a crash of the machine's process would. Otherwise
    // it is stopped politely: the daemon lets a run under way finish first.
    void Kill() { process_.Stop(SIGKILL); }

private:
    void Start(const std::vector<std::string>& options, const std::filesystem::path& log);

    DaemonProcess process_;
};

class TempSuiteHome {
public:
    // Makes the home with vtaj52-suite-home and names its registry file in
    // ZB_REGISTRY while the object lives; the database overrides of the
    // environment are cleared so the home's own database is the one used.
    TempSuiteHome();

    // False when the machine has no SQLite ODBC driver or the home could not
    // be made (Error() tells why); tests skip then.
    bool Ready() const { return ready_; }
    const std::string& Error() const { return error_; }

    std::filesystem::path Home() const { return home_; }
    std::filesystem::path ClientFolder() const { return home_ / "client"; }
    std::filesystem::path ServerFolder() const { return home_ / "server"; }
    std::filesystem::path Database() const { return home_ / "server" / "suite.db"; }
    std::string ConnectionString() const;
    // What a query of the home's database answers: the first field of each
    // row, or every row as "field|field\n".
    std::vector<std::string> Column(const std::string& sql) const;
    std::string Table(const std::string& sql) const;

    // The client shell's automation object, made by its ProgID.
    Variant HostObject() const;
    // Points the client profile at an application server.
    void SetClientServer(const std::string& address, int port) const;
    // Runs statements on the suite database (demo data a test needs).
    void Execute(const std::vector<std::string>& statements) const;

private:
    TempDir dir_;
    std::filesystem::path home_;
    EnvGuard registry_;
    EnvGuard noDb_{"ZB_SUITE_DB", std::nullopt};
    EnvGuard noConnect_{"ZB_SUITE_CONNECT", std::nullopt};
    bool ready_ = false;
    std::string error_;
};

}  // namespace zb::test
