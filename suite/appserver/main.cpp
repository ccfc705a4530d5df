// vtaj52-appserver: the application server daemon. Serves the object
// "ReportCounterS.dmReportCounter" to clients on the socket protocol and runs
// the queue; runs the due jobs once; shows the jobs, what each was queued
// with, their runs and coming runs, and cancels them; or lists what the
// suite database holds.
#include <arpa/inet.h>
#include <netinet/in.h>

#include <csignal>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "JobOverview.h"
#include "JobReport.h"
#include "JobRunner.h"
#include "ReportCounter.h"
#include "RunnerLoop.h"
#include "ServerClock.h"
#include "platform/remote/RemoteServer.h"

namespace {

using namespace zb::suite;

zb::TRemoteServer* g_server = nullptr;

void OnSignal(int) {
    if (g_server) g_server->RequestStop();
}

std::string OneLine(std::string why) {
    for (char& c : why)
        if (c == '\n' || c == '\r') c = ' ';
    return why;
}

int Fail(const std::string& line) {
    std::cerr << "vtaj52-appserver: " << OneLine(line) << '\n';
    return 1;
}

// Only a numeric loopback address (or "localhost") counts: a host name that
// merely begins with "127." may resolve to any machine on the network.
bool IsLoopback(const std::string& address) {
    if (address == "localhost") return true;
    in_addr v4{};
    if (inet_pton(AF_INET, address.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    return inet_pton(AF_INET6, address.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

int Serve(const TCommandLine& line, const std::string& connection) {
    auto log = [](const std::string& text) { std::cerr << "vtaj52-appserver: " << text << std::endl; };
    std::unique_ptr<TRunnerLoop> runners;
    if (!line.NoRunner)
        runners =
            std::make_unique<TRunnerLoop>(connection, TRunnerIdentity::ThisProcess(line.Name),
                                          static_cast<int>(line.Runners), static_cast<int>(line.PollInterval), log);
    zb::TRemoteServer server;
    server.SetAddress(line.Address);
    server.SetPort(static_cast<std::uint16_t>(line.Port));
    if (line.IdleTimeout) server.SetIdleTimeout(static_cast<int>(*line.IdleTimeout));
    server.SetMaxConnections(static_cast<std::size_t>(line.MaxConnections));
    server.SetMaxConnectionsPerAddress(static_cast<std::size_t>(line.PerAddress));
    TRunnerLoop* wake = runners.get();
    server.RegisterObject(kReportCounterProgID, [connection, wake] {
        return CreateReportCounter(connection, [wake] {
            if (wake) wake->Wake();
        });
    });
    server.SetOnLog(log);
    server.Listen();
    g_server = &server;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGPIPE, SIG_IGN);
    if (runners) runners->Start();
    std::cout << "listening on " << server.Address() << ':' << server.Port() << std::endl;
    server.Run();
    if (runners) runners->Stop();
    server.Stop();
    g_server = nullptr;
    return 0;
}

// The jobs due now, each run once; then the server is gone again.
int RunOnce(const TCommandLine& line, const std::string& connection) {
    TJobRunner runner(connection, TRunnerIdentity::ThisProcess(line.Name));
    const std::vector<TRunRecord> interrupted = runner.Recover();
    const double now = ServerNow();
    std::vector<TRunRecord> ran;
    while (auto run = runner.RunOne(now)) ran.push_back(*run);
    std::cout << (line.Json ? RunnerJson(interrupted, ran) : RunnerText(interrupted, ran));
    return 0;
}

int Overview(const TCommandLine& line, const std::string& connection) {
    TJobOverview overview(connection);
    const double now = ServerNow();
    const bool json = line.Json;
    switch (line.Command) {
    case TCommand::Jobs: {
        const auto jobs = overview.Jobs(now);
        std::cout << (json ? JobsJson(jobs) : JobsText(jobs));
        break;
    }
    case TCommand::Show: {
        const TJobSummary job = overview.Job(line.JobID, now);
        const zb::Variant params = overview.StoredParams(line.JobID);
        std::cout << (json ? ShowJson(job, params) : ShowText(job, params));
        break;
    }
    case TCommand::Runs: {
        const TJobSummary job = overview.Job(line.JobID, now);
        const auto runs = overview.Runs(job);
        std::cout << (json ? RunsJson(job, runs) : RunsText(job, runs));
        break;
    }
    case TCommand::NextRuns: {
        const TJobSummary job = overview.Job(line.JobID, now);
        const auto coming = overview.ComingRuns(line.JobID, line.Count, now);
        std::cout << (json ? ComingRunsJson(job, coming) : ComingRunsText(job, coming));
        break;
    }
    case TCommand::Cancel: {
        const TCancelOutcome outcome = overview.Cancel(line.JobID, now);
        std::cout << (json ? CancelJson(outcome) : CancelText(outcome));
        break;
    }
    default: break;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    TCommandLine line;
    if (auto why = ParseCommandLine(argc, argv, line)) return Fail(*why);
    if (line.Help) {
        std::cout << kUsage;
        return 0;
    }
    if (line.Command == TCommand::Serve && !IsLoopback(line.Address) && !line.AllowRemote)
        return Fail("listening on " + line.Address + " would let other machines in; add --allow-remote to mean it");
    try {
        CheckServerClock();
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    std::string connection;
    try {
        connection = DatabaseConnection(line);
        // Reaching the database once here turns a wrong one into one clear
        // line now instead of a failure in every client's first call.
        EnsureServerTables(connection, line.Command == TCommand::Serve || line.Command == TCommand::Run);
    } catch (const std::exception& e) {
        return Fail(std::string("cannot open the suite database: ") + e.what());
    }
    // The job libraries the server runs find the suite database through the
    // server's configuration: the same database as the server's own.
    setenv("ZB_SUITE_CONNECT", connection.c_str(), 1);
    try {
        switch (line.Command) {
        case TCommand::Serve: return Serve(line, connection);
        case TCommand::Run: return RunOnce(line, connection);
        case TCommand::List: std::cout << ListServerData(connection); return 0;
        default: return Overview(line, connection);
        }
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
}
