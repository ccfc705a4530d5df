/*
 * Runs a throwaway PostgreSQL server for tests. The constructor finds the newest installed server
 * and the ODBC driver, initializes a cluster with trust login in a temporary folder, and starts it
 * on a free loopback port, trying up to three ports. As root, each server command runs through
 * runuser as the postgres user. NewDatabase creates databases and returns ODBC connection strings;
 * the destructor stops the server at once.
 */
#include "support/TempPostgres.h"

#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/data/ZbADO.h"
#include "support/TempSuiteHome.h"

namespace zb::test {

namespace fs = std::filesystem;

namespace {

constexpr const char* kOwner = "postgres";

// The newest installed server's programs.
std::string FindServerBin() {
    std::error_code ec;
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec))
        if (fs::is_regular_file(entry.path() / "bin" / "initdb", ec)) found.push_back(entry.path() / "bin");
    if (found.empty()) return {};
    std::sort(found.begin(), found.end(), [](const fs::path& a, const fs::path& b) {
        // Sorts the version folders by number: 9.6 and 15 give 9 and 15, so 15 wins, where a text
        // sort would pick 9.6.
        return std::stoi(a.parent_path().filename().string()) < std::stoi(b.parent_path().filename().string());
    });
    return found.back().string();
}

std::string FindProgram(const char* name) {
    std::error_code ec;
    for (const char* folder : {"/usr/sbin", "/sbin", "/usr/bin", "/bin"})
        if (fs::is_regular_file(fs::path(folder) / name, ec)) return (fs::path(folder) / name).string();
    return {};
}

int FreePort() {
    // Binding port 0 lets the kernel choose and getsockname reads the choice back; the socket
    // closes before the server binds, and a failed bind gives 0.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    close(fd);
    return port;
}

// Prefers stderr, falling back to stdout for programs that report there.
std::string Why(const ProgramRun& run) { return run.err.empty() ? run.out : run.err; }

}  // namespace

std::string FindPostgresOdbcDriver() {
    std::error_code ec;
    for (const char* folder : {"/usr/lib/x86_64-linux-gnu/odbc", "/usr/lib/aarch64-linux-gnu/odbc", "/usr/lib/odbc",
                               "/usr/lib64", "/usr/local/lib"})
        if (fs::is_regular_file(fs::path(folder) / "psqlodbca.so", ec))
            return (fs::path(folder) / "psqlodbca.so").string();
    return {};
}

std::vector<std::string> TempPostgres::AsOwner(std::vector<std::string> args) const {
    // For example, initdb with its arguments becomes runuser -u postgres -- initdb with the same
    // arguments, since PostgreSQL refuses to run its server as root.
    if (root_) args.insert(args.begin(), {runuser_, "-u", kOwner, "--"});
    return args;
}

TempPostgres::TempPostgres() {
    odbcIni_.Write("odbcinst.ini", "");
    bin_ = FindServerBin();
    driver_ = FindPostgresOdbcDriver();
    if (bin_.empty() || driver_.empty()) {
        error_ = "PostgreSQL is not installed (scripts/bootstrap.sh installs postgresql-15 and odbc-postgresql)";
        return;
    }
    root_ = geteuid() == 0;
    if (root_) {
        runuser_ = FindProgram("runuser");
        const passwd* owner = getpwnam(kOwner);
        if (runuser_.empty() || !owner) {
            error_ = "as root, PostgreSQL needs the user \"postgres\" and runuser";
            return;
        }
        // The postgres user must own the folder to create the data directory and the socket in it.
        if (chown(dir_.Path().c_str(), owner->pw_uid, owner->pw_gid) != 0) {
            error_ = "cannot give the server's folder to the user \"postgres\"";
            return;
        }
    }
    const std::string data = (dir_.Path() / "data").string();
    ProgramRun init = RunProgram(
        AsOwner({bin_ + "/initdb", "-D", data, "-U", kOwner, "-A", "trust", "-E", "UTF8", "--locale=C", "--no-sync"}));
    if (!init.Succeeded()) {
        error_ = "initdb failed: " + Why(init);
        return;
    }
    // A port found free may be taken before the server binds it: try another.
    for (int attempt = 0; attempt < 3 && !ready_; ++attempt) ready_ = Start();
}

bool TempPostgres::Start() {
    port_ = FreePort();
    // The socket goes in the temporary folder and TCP listens on loopback only; durability is
    // switched off because the data is thrown away.
    const std::string options = "-p " + std::to_string(port_) + " -k " + dir_.Path().string() +
                                " -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off"
                                " -c full_page_writes=off -c max_connections=200";
    ProgramRun start =
        RunProgram(AsOwner({bin_ + "/pg_ctl", "-D", (dir_.Path() / "data").string(), "-l",
                            (dir_.Path() / "server.log").string(), "-w", "-t", "60", "-o", options, "start"}));
    if (start.Succeeded()) return true;
    // The server log is appended so a failed start shows the server's own reason.
    error_ = "the server did not start: " + Why(start) + ReadFile(dir_.Path() / "server.log");
    return false;
}

TempPostgres::~TempPostgres() {
    // Nothing to stop when no start succeeded.
    if (!ready_) return;
    // Immediate mode stops without waiting for clients to disconnect.
    RunProgram(AsOwner({bin_ + "/pg_ctl", "-D", (dir_.Path() / "data").string(), "-m", "immediate", "-w", "stop"}));
}

std::string TempPostgres::ConnectionString(const std::string& database) const {
    return "DRIVER=" + driver_ + ";Server=127.0.0.1;Port=" + std::to_string(port_) + ";Database=" + database +
           ";UID=" + kOwner + ";CommLog=0;Debug=0;";
}

std::string TempPostgres::NewDatabase(const std::string& name) const {
    TZbADOConnection conn;
    // Connects to the built-in postgres database, since the new one does not exist yet.
    conn.SetConnectionString(ConnectionString("postgres"));
    conn.SetLoginPrompt(false);
    conn.Open();
    conn.Execute("CREATE DATABASE " + name);
    return ConnectionString(name);
}

}  // namespace zb::test
