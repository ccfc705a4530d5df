#include "support/TempSuiteHome.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "platform/data/ZbADO.h"
#include "platform/remote/ComObj.h"

extern char** environ;

namespace zb::test {

bool ProgramRun::Succeeded() const { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

ProgramRun RunProgram(const std::vector<std::string>& args) {
    TempDir capture;
    const std::string outFile = (capture.Path() / "out").string(), errFile = (capture.Path() / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ProgramRun run;
    pid_t pid = 0;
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

void AppServerDaemon::Kill() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

void AppServerDaemon::Start(const std::vector<std::string>& options, const std::filesystem::path& log) {
    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    if (!log.empty()) posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    std::vector<std::string> args = {(BuildBinDir() / "vtaj52-appserver").string(), "serve", "--port", "0"};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    // The daemon's first line tells where it listens: "listening on 127.0.0.1:PORT".
    std::string line;
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    const auto colon = line.rfind(':');
    if (line.rfind("listening on ", 0) == 0 && colon != std::string::npos) port_ = std::stoi(line.substr(colon + 1));
}

AppServerDaemon::~AppServerDaemon() {
    if (pid_ <= 0) return;
    // The daemon lets a run under way finish before it goes.
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
}

TempSuiteHome::TempSuiteHome()
    : home_(dir_.Path() / "home"), registry_("ZB_REGISTRY", (dir_.Path() / "home" / "registry.ini").string()) {
    if (FindSqliteOdbcDriver().empty()) {
        error_ = "no SQLite ODBC driver";
        return;
    }
    ProgramRun made = RunProgram({(BuildBinDir() / "vtaj52-suite-home").string(), home_.string()});
    ready_ = made.Succeeded();
    if (!ready_) error_ = "vtaj52-suite-home failed: " + made.err;
}

std::string TempSuiteHome::ConnectionString() const { return SqliteConnectionString(Database().string()); }

Variant TempSuiteHome::HostObject() const { return CreateOleObject("PilvoWorkCenter.Manager"); }

void TempSuiteHome::SetClientServer(const std::string& address, int port) const {
    const auto profile = ClientFolder() / "OrkelC.ini";
    std::string text = ReadFile(profile);
    const std::string section = "[Server Information]\n";
    const auto start = text.find(section), end = text.find("\n\n", start);
    text.replace(start, end - start,
                 section + "ComputerName=" + address + "\nServerPort=" + std::to_string(port) + "\nSupportCallBack=0");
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
