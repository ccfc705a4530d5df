// A queued Request to the application server daemon over loopback, as the
// option form sends it: once with the server's own setting (a write-ahead log
// synced at checkpoints) and once with the durable default (a rollback
// journal synced on every commit) as the reference, each daemon on a fresh
// database on the same disk.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/DateTime.h"
#include "platform/data/ZbADO.h"
#include "platform/remote/SocketConnection.h"
#include "util/JobParams.h"

extern char** environ;

namespace zb {
namespace {

namespace fs = std::filesystem;

constexpr const char* kProgID = "ReportCounterS.dmReportCounter";

fs::path BinDir() {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).parent_path();
}

// The daemon on a free port and a database of its own, stopped at the end.
class Daemon {
public:
    explicit Daemon(bool durable) {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "zb-appserver-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        folder_ = pattern;
        // The server opens a database, it does not make one; nor does it
        // run what is queued here.
        const std::string database = (folder_ / "suite.db").string();
        TZbADOConnection make;
        make.SetConnectionString(SqliteConnectionString(database));
        make.Open();
        make.Close();
        std::vector<std::string> args = {
            (BinDir() / "vtaj52-appserver").string(), "--port", "0", "--database", database, "--no-runner"};
        if (durable) args.push_back("--durable");
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        // The daemon logs every connection: not part of the figures.
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        // "listening on 127.0.0.1:PORT" once the database is open.
        std::string line;
        char c;
        while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
        close(out[0]);
        if (auto colon = line.rfind(':'); line.rfind("listening on ", 0) == 0 && colon != std::string::npos)
            port_ = std::stoi(line.substr(colon + 1));
    }
    ~Daemon() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
        std::error_code ec;
        if (!folder_.empty()) fs::remove_all(folder_, ec);
    }
    Daemon(const Daemon&) = delete;
    Daemon& operator=(const Daemon&) = delete;

    int Port() const { return port_; }

private:
    fs::path folder_;
    pid_t pid_ = -1;
    int port_ = 0;
};

// The customs job's parameter array: environment 1..12, ten captions and values.
Variant CustomsJob() {
    Variant env = VarArrayCreate({1, envslot::OptionFormCount});
    env[envslot::ProgramCode] = Variant("VTAJ52");
    env[envslot::EnvCount] = Variant(envslot::OptionFormCount);
    env[envslot::OptionCount] = Variant(10);
    env[envslot::CompanyID] = Variant("DEMO");
    env[envslot::UserID] = Variant::Wide("admin");
    env[envslot::CompanyDB] = Variant("DEMODB");
    env[envslot::Now] = Variant::Date(Now());
    env[envslot::ServerClass] = Variant("VTAJ52S.Class1");
    env[envslot::ProgramKind] = Variant("B");
    env[envslot::RunMode] = Variant(static_cast<int>(TQueueMode::Queue));
    env[envslot::RunTime] = Variant::Date(Now());
    env[envslot::Receivers] = Variant(std::string());
    static const char* const names[] = {"sp01",   "SP03",   "chk02a", "chk02b", "chk02c",
                                        "chk02d", "chk02e", "chk02f", "chkLog", "edPrintDate"};
    Variant captions = VarArrayCreate({1, 10}), values = VarArrayCreate({1, 10});
    for (int i = 1; i <= 10; ++i) {
        captions[i] = CaptionPair(names[i - 1], names[i - 1]);
        values[i] = Variant(YesNo(true));
    }
    values[1] = RangeValue("20260701", "20261231");
    values[2] = ListValue({{"B12345678901", "来料加工手册"}, {"C98765432109", "进料加工手册"}});
    values[10] = Variant("20261211");
    return VarArrayOf({env, captions, values});
}

void BM_QueuedRequestOverLoopback(benchmark::State& state) {
    const bool durable = state.range(0) != 0;
    state.SetLabel(durable ? "durable default (rollback journal, synced)" : "server (write-ahead log, NORMAL)");
    Daemon daemon(durable);
    if (daemon.Port() == 0) {
        state.SkipWithError("the daemon did not start (is vtaj52-appserver built beside this program?)");
        return;
    }
    TSocketConnection conn;
    conn.SetAddress("127.0.0.1");
    conn.SetPort(daemon.Port());
    conn.SetServerName(kProgID);
    Variant server = conn.AppServer();
    const Variant params = CustomsJob();
    for (auto _ : state) {
        Variant answer = server.Call("Request", {params});
        if (answer.ToString().size() != 14) {
            state.SkipWithError("the server refused the job");
            break;
        }
    }
}
// The work happens in the daemon: only the time on the clock counts.
BENCHMARK(BM_QueuedRequestOverLoopback)
    ->ArgName("durable")
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zb

BENCHMARK_MAIN();
