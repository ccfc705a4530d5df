/*
 * Parses the app server's command line into a TCommandLine and builds the database connection
 * string from it. An optional leading word picks the command. Each remaining argument is an option
 * looked up in kOptions, is allowed only for the commands in its bit mask, and is applied through
 * its own lambda, which stores the value or returns why it was refused. Parsing returns the first
 * error text, or nullopt on success or on --help. DatabaseConnection then chooses between
 * --connect, --database, the registered server file and ZB_SUITE_CONNECT, and refuses a SQLite
 * file that does not exist.
 */
#include "CommandLine.h"

#include <cstdlib>
#include <filesystem>

#include "ReportCounter.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TextUtils.h"

namespace zb::suite {

// The defaults named here (port 211, 64 connections, one runner, poll 1000) are not set by the
// parser below, so this text must be kept in step with wherever they are set.
const char* const kUsage =
    "usage: vtaj52-appserver [serve] [database] [serving] [runner]\n"
    "       vtaj52-appserver run [database] [--name NAME] [--json]\n"
    "       vtaj52-appserver list [database]\n"
    "       vtaj52-appserver jobs [database] [--json]\n"
    "       vtaj52-appserver show JOBID [database] [--json]\n"
    "       vtaj52-appserver runs JOBID [database] [--json]\n"
    "       vtaj52-appserver next-runs JOBID [--count N] [database] [--json]\n"
    "       vtaj52-appserver cancel JOBID [database] [--json]\n"
    "\n"
    "serve   serves the application server object ReportCounterS.dmReportCounter on a\n"
    "        TCP port and runs the queue: queued jobs at once or at their time,\n"
    "        periodic jobs at every run of their schedule\n"
    "run     runs the jobs due now once and exits (for a site without a serving server)\n"
    "list    prints the stored jobs, plans and user rights as JSON\n"
    "jobs    every job: its state (scheduled, waiting, running, finished, failed,\n"
    "        cancelled), next run, and last run with its message\n"
    "show    a job and what it was queued with, in words\n"
    "runs    the runs of a job\n"
    "next-runs  the coming runs of a job and the date conditions each will have\n"
    "cancel  cancels a queued or periodic job (a run under way is let finish)\n"
    "\n"
    "database:\n"
    "  --database FILE   the suite database, a SQLite file (it must exist)\n"
    "  --connect TEXT    the suite database as an ODBC connection string, e.g. one\n"
    "                    PostgreSQL database for several servers\n"
    "                    (default for both: ZB_SUITE_CONNECT, ZB_SUITE_DB, or\n"
    "                    suite.db in the registered server folder)\n"
    "  --durable         commit to a SQLite database through the driver's default\n"
    "                    rollback journal, synced on every commit, instead of the\n"
    "                    write-ahead log synced at checkpoints (a commit then\n"
    "                    survives a crash of the server, not always one of the\n"
    "                    machine); a --connect text is always used as it stands\n"
    "serving:\n"
    "  --address ADDR    address to listen on (default 127.0.0.1); any address other\n"
    "                    than a loopback one needs --allow-remote as well\n"
    "  --allow-remote    permit listening on an address other machines can reach\n"
    "  --port N          port to listen on, 0 for any free one (default 211); the\n"
    "                    port taken is printed as \"listening on ADDR:PORT\"\n"
    "  --idle-timeout MS end connections silent for this long (default 3600000,\n"
    "                    an hour; 0 never)\n"
    "  --max-connections N  connections served at once (default 64)\n"
    "  --per-address N   connections one address may hold (default a quarter of\n"
    "                    --max-connections)\n"
    "runner:\n"
    "  --no-runner       serve only; other servers or `run` run the queue\n"
    "  --name NAME       this server's name in the runs it claims (default the\n"
    "                    machine's name); a server started again under its name\n"
    "                    marks the runs it was killed in as interrupted\n"
    "  --runners N       jobs run side by side (default 1)\n"
    "  --poll-interval MS  how often the queue is looked at for jobs other servers\n"
    "                    queued (default 1000)\n"
    "overview:\n"
    "  --json            one JSON document instead of words\n"
    "  --count N         how many coming runs next-runs shows (default 10)\n"
    "  --help            this text\n"
    "\n"
    "ZB_NOW=yyyymmddHHMMSS sets the server's clock: the queue runs as of that time.\n";

namespace {

// One bit per command, shifted by the command's enum value, so an option's commands field is a set
// tested with a single AND; the enum values must stay below 32 for this to work.
enum : unsigned {
    kServe = 1u << static_cast<int>(TCommand::Serve),
    kRun = 1u << static_cast<int>(TCommand::Run),
    kList = 1u << static_cast<int>(TCommand::List),
    kJobs = 1u << static_cast<int>(TCommand::Jobs),
    kShow = 1u << static_cast<int>(TCommand::Show),
    kRuns = 1u << static_cast<int>(TCommand::Runs),
    kNextRuns = 1u << static_cast<int>(TCommand::NextRuns),
    kCancel = 1u << static_cast<int>(TCommand::Cancel),
    kOverview = kJobs | kShow | kRuns | kNextRuns | kCancel,
    kAll = ~0u,
};

// takesJob marks the commands whose single bare argument is the job ID, which is then required.
struct Named {
    const char* name;
    TCommand command;
    bool takesJob;
};
constexpr Named kCommands[] = {
    {"serve", TCommand::Serve, false},       {"run", TCommand::Run, false},      {"list", TCommand::List, false},
    {"jobs", TCommand::Jobs, false},         {"show", TCommand::Show, true},     {"runs", TCommand::Runs, true},
    {"next-runs", TCommand::NextRuns, true}, {"cancel", TCommand::Cancel, true},
};

// Accepts only 1 to 9 decimal digits, so a sign, a space or a value beyond a long never reaches
// strtol: "0065" reads as 65, while "-1" and "1e3" fail before the range test.
bool ParseNumber(const std::string& text, long min, long max, long& out) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::strtol(text.c_str(), nullptr, 10);
    return out >= min && out <= max;
}

struct Option {
    const char* name;
    unsigned commands;
    // Takes the option's value (empty for a switch); the reason when it does not read.
    std::optional<std::string> (*apply)(TCommandLine& line, const std::string& value);
    bool takesValue;
};

// Puts ParseNumber into an option's result shape: the given message when the text is not a number
// in range, otherwise nullopt; out may already hold the out-of-range number when this fails.
std::optional<std::string> Number(const std::string& value, long min, long max, long& out, const char* says) {
    if (!ParseNumber(value, min, max, out)) return std::string(says);
    return std::nullopt;
}

// Lookup scans the whole table and keeps the last match, so option names must stay unique; switch
// lambdas ignore their value argument.
const Option kOptions[] = {
    {"--database", kAll,
     [](TCommandLine& l, const std::string& v) -> std::optional<std::string> {
         if (v.empty()) return "--database needs a file name";
         l.Database = v;
         return std::nullopt;
     },
     true},
    {"--connect", kAll,
     [](TCommandLine& l, const std::string& v) -> std::optional<std::string> {
         if (v.empty()) return "--connect needs a connection string";
         l.Connect = v;
         return std::nullopt;
     },
     true},
    {"--durable", kAll,
     [](TCommandLine& l, const std::string&) -> std::optional<std::string> {
         l.Commit = TSqliteCommit::Durable;
         return std::nullopt;
     },
     false},
    {"--address", kServe,
     [](TCommandLine& l, const std::string& v) -> std::optional<std::string> {
         if (v.empty()) return "--address needs an address";
         l.Address = v;
         return std::nullopt;
     },
     true},
    {"--allow-remote", kServe,
     [](TCommandLine& l, const std::string&) -> std::optional<std::string> {
         l.AllowRemote = true;
         return std::nullopt;
     },
     false},
    {"--port", kServe,
     [](TCommandLine& l, const std::string& v) {
         return Number(v, 0, 65535, l.Port, "--port needs a number from 0 to 65535");
     },
     true},
    {"--idle-timeout", kServe,
     [](TCommandLine& l, const std::string& v) -> std::optional<std::string> {
         // Read into a local long and assigned after the check, unlike the other numbers, which
         // are parsed straight into their fields; 86400000 ms is one day.
         long ms = 0;
         if (auto why = Number(v, 0, 86400000, ms, "--idle-timeout needs milliseconds")) return why;
         l.IdleTimeout = ms;
         return std::nullopt;
     },
     true},
    {"--max-connections", kServe,
     [](TCommandLine& l, const std::string& v) {
         return Number(v, 1, 10000, l.MaxConnections, "--max-connections needs a number from 1 to 10000");
     },
     true},
    {"--per-address", kServe,
     [](TCommandLine& l, const std::string& v) {
         return Number(v, 1, 10000, l.PerAddress, "--per-address needs a number from 1 to 10000");
     },
     true},
    {"--no-runner", kServe,
     [](TCommandLine& l, const std::string&) -> std::optional<std::string> {
         l.NoRunner = true;
         return std::nullopt;
     },
     false},
    {"--name", kServe | kRun,
     [](TCommandLine& l, const std::string& v) -> std::optional<std::string> {
         // Trim only rejects a name made of spaces; the stored name keeps its spaces, and the 80
         // limit counts bytes of the untrimmed text.
         if (Trim(v).empty() || v.size() > 80) return "--name needs a name of at most 80 characters";
         l.Name = v;
         return std::nullopt;
     },
     true},
    {"--runners", kServe,
     [](TCommandLine& l, const std::string& v) {
         return Number(v, 1, 64, l.Runners, "--runners needs a number from 1 to 64");
     },
     true},
    {"--poll-interval", kServe,
     [](TCommandLine& l, const std::string& v) {
         return Number(v, 50, 3600000, l.PollInterval, "--poll-interval needs milliseconds from 50 on");
     },
     true},
    {"--json", kRun | kOverview,
     [](TCommandLine& l, const std::string&) -> std::optional<std::string> {
         l.Json = true;
         return std::nullopt;
     },
     false},
    {"--count", kNextRuns,
     [](TCommandLine& l, const std::string& v) {
         return Number(v, 1, 100000, l.Count, "--count needs a number from 1 to 100000");
     },
     true},
};

// Returns "serve" for any command absent from kCommands.
const char* CommandName(TCommand c) {
    for (const Named& n : kCommands)
        if (n.command == c) return n.name;
    return "serve";
}

}  // namespace

std::optional<std::string> ParseCommandLine(int argc, char** argv, TCommandLine& line) {
    int i = 1;
    bool takesJob = false;
    // Only a first argument not starting with '-' is a command word; otherwise line.Command keeps
    // the value it came in with.
    if (i < argc && argv[i][0] != '-') {
        const std::string name = argv[i++];
        const Named* found = nullptr;
        for (const Named& n : kCommands)
            if (name == n.name) found = &n;
        if (!found) return "unknown command \"" + name + "\" (try --help)";
        line.Command = found->command;
        takesJob = found->takesJob;
    }
    for (; i < argc; ++i) {
        const std::string arg = argv[i];
        // --help ends parsing at once, so later arguments, even bad ones, are never looked at and
        // no job ID is demanded.
        if (arg == "--help" || arg == "-h") {
            line.Help = true;
            return std::nullopt;
        }
        // An empty argument counts as a bare word; in `show 12 13` the 13 fails because the job ID
        // is already set.
        if (arg.empty() || arg[0] != '-') {
            if (!takesJob || !line.JobID.empty()) return "unexpected argument \"" + arg + "\" (try --help)";
            line.JobID = arg;
            continue;
        }
        const Option* option = nullptr;
        for (const Option& o : kOptions)
            if (arg == o.name) option = &o;
        if (!option) return "unknown option \"" + arg + "\" (try --help)";
        // The command is fixed by now, since the command word can only be the first argument.
        if (!(option->commands & (1u << static_cast<int>(line.Command))))
            return arg + " is not an option of " + CommandName(line.Command) + " (try --help)";
        std::string value;
        if (option->takesValue) {
            // With the value missing, the option's own check runs on an empty value so that its
            // specific message is used; value_or supplies the generic text only if that check
            // accepts an empty value.
            if (i + 1 >= argc) return option->apply(line, "").value_or(arg + " needs a value");
            // The next argument is taken even if it starts with '-', so `--name --json` sets the
            // name to "--json".
            value = argv[++i];
        }
        if (auto why = option->apply(line, value)) return why;
    }
    if (takesJob && line.JobID.empty()) return std::string(CommandName(line.Command)) + " needs a job number";
    // Checked after the loop, so the order of the two options does not matter.
    if (!line.Database.empty() && !line.Connect.empty()) return "give --database or --connect, not both";
    return std::nullopt;
}

namespace {

// The error_code form does not throw; a failure to stat the path, or a directory, reads as a
// missing file.
void RequireFile(const std::string& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        throw Exception("the file " + file + " does not exist (vtaj52-suite-home makes a suite home with one)");
}

// A case-insensitive substring test on DRIVER, so any driver whose name contains "sqlite" counts.
bool NamesSqlite(const std::string& connect) {
    return LowerCase(OdbcConnectionAttribute(connect, "DRIVER")).find("sqlite") != std::string::npos;
}

}  // namespace

std::string DatabaseConnection(const TCommandLine& line) {
    std::string connect = line.Connect;
    // With neither option given, ZB_SUITE_CONNECT is read only when no server database file is
    // registered; otherwise that file is used below.
    if (connect.empty() && line.Database.empty()) {
        const std::string file = ServerDatabaseFile();
        if (file.empty()) connect = std::getenv("ZB_SUITE_CONNECT");
    }
    if (!connect.empty()) {
        // SQLite makes a file it is asked to open: a mistyped name would be a new, empty database.
        if (NamesSqlite(connect)) RequireFile(OdbcConnectionAttribute(connect, "Database"));
        return connect;
    }
    // An empty name here fails RequireFile, so no connection string is built for a file that does
    // not exist.
    const std::string file = line.Database.empty() ? ServerDatabaseFile() : line.Database;
    RequireFile(file);
    // Only this path applies --durable; a --connect string is returned as given.
    return SqliteConnectionString(file, line.Commit);
}

}  // namespace zb::suite
