// CommandLine: the commands and options of vtaj52-appserver, read from its
// arguments, and the suite database they name.
#pragma once

#include <optional>
#include <string>

#include "platform/data/ZbADO.h"

namespace zb::suite {

enum class TCommand { Serve, Run, List, Jobs, Show, Runs, NextRuns, Cancel };

struct TCommandLine {
    TCommand Command = TCommand::Serve;
    std::string JobID;  // show, runs, next-runs, cancel
    bool Help = false;

    // The database.
    std::string Database, Connect;
    TSqliteCommit Commit = TSqliteCommit::Fast;

    // Serving.
    std::string Address = "127.0.0.1";
    bool AllowRemote = false;
    long Port = 211;
    std::optional<long> IdleTimeout;
    long MaxConnections = 64;
    long PerAddress = 0;

    // Running the queue.
    bool NoRunner = false;
    std::string Name;
    long Runners = 1;
    long PollInterval = 1000;

    // The overview.
    bool Json = false;
    long Count = 10;
};

extern const char* const kUsage;

// Reads the arguments after the program's name; the reason, in one line,
// when they do not read.
std::optional<std::string> ParseCommandLine(int argc, char** argv, TCommandLine& out);

// The connection string of the database the command line names (or the
// server's configuration). Throws zb::Exception when the database is a file
// that does not exist: only the suite home command makes one.
std::string DatabaseConnection(const TCommandLine& line);

}  // namespace zb::suite
