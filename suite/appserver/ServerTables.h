// ServerTables: the tables the application server keeps in the suite
// database (jobs, plans, rights, the job libraries' run records and the
// queue's runs), made when missing and brought up to date when an older
// server made them. The same statements serve SQLite, PostgreSQL and SQL
// Server; several servers may start on one database at the same moment.
#pragma once

#include <string>

#include "env/MessageQueue.h"
#include "platform/data/ZbADO.h"

namespace zb::suite {

// Makes what is missing on an open connection. The indexes are made with
// the tables, and checked again when `indexes` is set (a statement that
// writes, so not for every client's connection).
void CreateTables(TZbADOConnection& conn, bool indexes = false);

// The dialect of the database behind the connection.
TSqlDialect DialectOf(TZbADOConnection& conn);

}  // namespace zb::suite
