/*
 * Runs the suite's own programs for tests and reads back the database they make. RunProgram spawns
 * a program with its output captured in files; AppServerDaemon builds the server's command line
 * and hands it to DaemonProcess; TempSuiteHome sets ZB_REGISTRY and clears the database overrides
 * before running the home-making command, which inherits them. Its queries then go through ODBC to
 * the home's SQLite database, and its profile edit rewrites one section of the client profile in
 * place.
 */
#include "support/TempSuiteHome.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "platform/data/ZbADO.h"
#include "platform/remote/ComObj.h"

extern char** environ;

namespace zb::test {

// True only for a normal exit with code 0; a run ended by a signal does not count.
bool ProgramRun::Succeeded() const { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

// Output goes to files rather than pipes, so a child that writes a lot never blocks on a full
// pipe; the files live in a folder removed when this function returns, after both are read.
ProgramRun RunProgram(const std::vector<std::string>& args) {
    TempDir capture;
    const std::string outFile = (capture.Path() / "out").string(), errFile = (capture.Path() / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // These opens happen in the child, on its descriptors 1 and 2, so the test's own stdout and
    // stderr are left alone.
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv;
    // posix_spawn takes char* const[] but does not change the strings, so the casts only satisfy
    // its signature; `args` must outlive the call.
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ProgramRun run;
    pid_t pid = 0;
    // posix_spawn does not search PATH, so args[0] must be a path. The child gets the current
    // environment, including anything EnvGuard has set. When the spawn fails nothing is waited for
    // and status stays at -1.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) waitpid(pid, &run.status, 0);
    posix_spawn_file_actions_destroy(&actions);
    run.out = ReadFile(outFile);
    run.err = ReadFile(errFile);
    return run;
}

AppServerDaemon::AppServerDaemon(const std::filesystem::path& database) {
    Start({"--database", database.string(), "--no-runner"}, {});
}

AppServerDaemon::AppServerDaemon(const std::vector<std::string>& options, const std::filesystem::path& log) {
    Start(options, log);
}

// "--port 0" lets the daemon take a free port, which Port() then reads from the process; caller
// options go after it.
void AppServerDaemon::Start(const std::vector<std::string>& options, const std::filesystem::path& log) {
    std::vector<std::string> args = {(BuildBinDir() / "vtaj52-appserver").string(), "serve", "--port", "0"};
    args.insert(args.end(), options.begin(), options.end());
    process_.Start(std::move(args), log);
}

// Members are built in order: dir_, home_, then ZB_REGISTRY and the cleared overrides are in place
// before the body spawns the command that inherits them.
TempSuiteHome::TempSuiteHome()
    : home_(dir_.Path() / "home"), registry_("ZB_REGISTRY", (dir_.Path() / "home" / "registry.ini").string()) {
    // Checked first, so a machine without the driver skips without running the command.
    if (FindSqliteOdbcDriver().empty()) {
        error_ = "no SQLite ODBC driver";
        return;
    }
    ProgramRun made = RunProgram({(BuildBinDir() / "vtaj52-suite-home").string(), home_.string()});
    ready_ = made.Succeeded();
    if (!ready_) error_ = "vtaj52-suite-home failed: " + made.err;
}

// The database is home_/server/suite.db, the path the home-making command is expected to leave.
std::string TempSuiteHome::ConnectionString() const { return SqliteConnectionString(Database().string()); }

namespace {

// Runs a query on the database and hands each row to `row`.
template <class Row>
void EachRow(const std::string& connection, const std::string& sql, Row row) {
    TZbADOConnection conn;
    conn.SetConnectionString(connection);
    conn.SetLoginPrompt(false);
    conn.Open();
    // Declared after the connection, so the query is destroyed before it.
    TZbADOQuery q(&conn);
    q.SetSQLText(sql);
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) row(q);
}

}  // namespace

std::vector<std::string> TempSuiteHome::Column(const std::string& sql) const {
    std::vector<std::string> values;
    EachRow(ConnectionString(), sql, [&values](TZbADOQuery& q) { values.push_back(q.Fields(0).AsString()); });
    return values;
}

std::string TempSuiteHome::Table(const std::string& sql) const {
    std::string rows;
    EachRow(ConnectionString(), sql, [&rows](TZbADOQuery& q) {
        // Fields are joined without a leading separator: a row of "1" and "a" gives "1|a\n".
        for (int i = 0; i < q.FieldCount(); ++i) rows += (i ? "|" : "") + q.Fields(i).AsString();
        rows += "\n";
    });
    return rows;
}

Variant TempSuiteHome::HostObject() const { return CreateOleObject("PilvoWorkCenter.Manager"); }

// The profile must hold the section header and a blank line after it. Everything from the header
// up to that blank line is replaced, and the blank line and the sections after it stay as they
// were.
void TempSuiteHome::SetClientServer(const std::string& address, int port) const {
    const auto profile = ClientFolder() / "OrkelC.ini";
    std::string text = ReadFile(profile);
    const std::string section = "[Server Information]\n";
    const auto start = text.find(section), end = text.find("\n\n", start);
    text.replace(start, end - start,
                 section + "ComputerName=" + address + "\nServerPort=" + std::to_string(port) + "\nSupportCallBack=0");
    // Binary mode writes the "\n" line ends unchanged.
    std::ofstream(profile, std::ios::binary | std::ios::trunc) << text;
}

void TempSuiteHome::Execute(const std::vector<std::string>& statements) const {
    TZbADOConnection conn;
    conn.SetConnectionString(ConnectionString());
    conn.SetLoginPrompt(false);
    conn.Open();
    for (const auto& sql : statements) conn.Execute(sql);
}

}  // namespace zb::test
