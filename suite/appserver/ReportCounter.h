// The suite's application server object "ReportCounterS.dmReportCounter":
// queued and registered jobs, condition plans behind the provider
// "pvdConSave" and user rights, all kept in the suite database.
//
// The same object serves in two ways: made in the client's process through
// its ProgID (ReportCounterS.so), or by the daemon vtaj52-appserver for
// clients on the socket. Both store exactly the same rows.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Dispatch.h"
#include "platform/core/Variant.h"
#include "platform/data/ZbADO.h"

namespace zb::suite {

inline constexpr const char* kReportCounterProgID = "ReportCounterS.dmReportCounter";

// Where the server finds its database: ZB_SUITE_CONNECT (an ODBC connection
// string, used as it stands), else ZB_SUITE_DB (a SQLite file), else
// "suite.db" in the server folder named by the registry (ServerPath); a SQLite
// file is opened with `commit`. Throws EDatabaseError when none of them is set.
std::string ServerConnectionString(TSqliteCommit commit = TSqliteCommit::Durable);

// Creates the tables the server keeps (jobs, plans, rights, runs) when
// missing, on SQLite, PostgreSQL or SQL Server; `indexes` checks the indexes
// too (once when a server starts).
void EnsureServerTables(const std::string& connectionString, bool indexes = false);

// Where the server finds its database when ZB_SUITE_CONNECT does not say:
// the SQLite file of ZB_SUITE_DB or "suite.db" in the registered server
// folder; empty when ZB_SUITE_CONNECT is set. Throws EDatabaseError when
// nothing names one.
std::string ServerDatabaseFile();

// Told after a job was queued (the runner of a serving server looks then).
using TQueuedHandler = std::function<void()>;

// A new server object on the given database; the connection is opened at
// once, so a database that cannot be reached fails here (EDatabaseError).
DispatchPtr CreateReportCounter(const std::string& connectionString, TQueuedHandler onQueued = {});
// The same, owned by the caller (for the ProgID factory).
IDispatch* NewReportCounter(const std::string& connectionString, TQueuedHandler onQueued = {});

// Every stored job and plan as one JSON document:
// {"jobs":[{...,"params":<Variant JSON>}],"plans":[...],"rights":[...]}.
std::string ListServerData(const std::string& connectionString);

}  // namespace zb::suite
