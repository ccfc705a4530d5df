#include "ServerTables.h"

#include <iterator>

#include "platform/core/Exceptions.h"
#include "platform/core/TextUtils.h"

namespace zb::suite {

namespace {

struct Table {
    const char* name;
    const char* create;
};

// Portable types only: the same statements create the tables on SQLite,
// PostgreSQL and SQL Server.
constexpr Table kTables[] = {
    {"ZBJOBS",
     "CREATE TABLE ZBJOBS (JOBID VARCHAR(20) NOT NULL PRIMARY KEY, JOBKIND VARCHAR(1) NOT NULL,"
     " PROGRAMME VARCHAR(20), COMPANY VARCHAR(40), USERID VARCHAR(40), COMPANYDB VARCHAR(80),"
     " WORKSTATION VARCHAR(80), RUNMODE INTEGER, RUNTIME VARCHAR(19), SCHEDULE TEXT, PARAMS TEXT NOT NULL,"
     " STATUS VARCHAR(20) NOT NULL, MESSAGES TEXT, CREATE_DATE VARCHAR(19), FINISH_DATE VARCHAR(19),"
     " NEXTRUN VARCHAR(19), RUNSEQ INTEGER, RUNCOUNT INTEGER)"},
    {"GENES",
     "CREATE TABLE GENES (NCONDITION VARCHAR(40) NOT NULL, CREATOR VARCHAR(40) NOT NULL,"
     " PROGRAMME VARCHAR(20) NOT NULL, CREATE_DATE VARCHAR(8), SCONDITION TEXT, VCONDITION TEXT,"
     " PRIMARY KEY (NCONDITION, CREATOR, PROGRAMME))"},
    {"ZBRIGHTS",
     "CREATE TABLE ZBRIGHTS (USERID VARCHAR(40) NOT NULL, PROGRAMME VARCHAR(20) NOT NULL,"
     " RIGHTS VARCHAR(200), RIGHT2 VARCHAR(200), RIGHT3 VARCHAR(200), LIMITBASE VARCHAR(200), LIMITS TEXT,"
     " PRIMARY KEY (USERID, PROGRAMME))"},
    // One row for each run of a job library, written by the library.
    {"ZBJOBRUNS",
     "CREATE TABLE ZBJOBRUNS (JOBID VARCHAR(20) NOT NULL, NUMBERTEXT VARCHAR(20) NOT NULL, PROGRAMME VARCHAR(20),"
     " COMPANY VARCHAR(40), USERID VARCHAR(40), COMPANYDB VARCHAR(80), PRODUCTID INTEGER, PARAMS TEXT,"
     " STARTED VARCHAR(19), FINISHED VARCHAR(19), RESULT VARCHAR(10), MESSAGE TEXT)"},
    // One row for each run the queue's runner starts: the server that
    // claimed it (and its process, to tell a killed one), the run of the
    // schedule it stands for, how it ended, the ADMTC number of its notice
    // and the option values it ran with.
    {"ZBQUEUERUNS",
     "CREATE TABLE ZBQUEUERUNS (JOBID VARCHAR(20) NOT NULL, RUNNO INTEGER NOT NULL, OCCURRENCE INTEGER,"
     " DUE VARCHAR(19), RUNDATE VARCHAR(8), SERVER VARCHAR(80), HOST VARCHAR(80), PID INTEGER,"
     " STARTED VARCHAR(19), FINISHED VARCHAR(19), STATE VARCHAR(12) NOT NULL, MESSAGE TEXT, NOTICE VARCHAR(14),"
     " CONDITIONS TEXT, PRIMARY KEY (JOBID, RUNNO))"},
};

// Columns a server before the queue's runner did not make.
struct Column {
    const char* table;
    const char* name;
    const char* type;
};
constexpr Column kAddedColumns[] = {
    {"ZBJOBS", "NEXTRUN", "VARCHAR(19)"},
    {"ZBJOBS", "RUNSEQ", "INTEGER"},
    {"ZBJOBS", "RUNCOUNT", "INTEGER"},
};

// The runner looks for due jobs and for its own unfinished runs.
struct Index {
    const char* name;
    const char* table;
    const char* columns;
};
constexpr Index kIndexes[] = {
    {"ZBJOBS_DUE", "ZBJOBS", "STATUS, NEXTRUN, JOBID"},
    {"ZBQUEUERUNS_STATE", "ZBQUEUERUNS", "STATE, SERVER"},
};

bool Answers(TZbADOConnection& conn, const std::string& probe) {
    // Probing by selecting keeps this free of every database's catalogue.
    try {
        TZbADOQuery q(&conn);
        q.SetSQLText(probe);
        q.Open();
        return true;
    } catch (const EDatabaseError&) {
        return false;
    }
}

// PostgreSQL is asked its catalogue: a statement that fails there is an
// error in the server's log (and its ODBC driver does not free all of one).
bool InCatalogue(TZbADOConnection& conn, const std::string& table, const char* column) {
    TZbADOQuery q(&conn);
    q.SetSQLText(column ? "SELECT COUNT(*) AS N FROM information_schema.columns WHERE table_schema = current_schema()"
                          " AND table_name = :T AND column_name = :C"
                        : "SELECT COUNT(*) AS N FROM information_schema.tables WHERE table_schema = current_schema()"
                          " AND table_name = :T");
    q.ParamByName("T").SetAsString(LowerCase(table));
    if (column) q.ParamByName("C").SetAsString(LowerCase(column));
    q.Open();
    return q.FieldByName("N").AsInteger() > 0;
}

bool TableExists(TZbADOConnection& conn, TSqlDialect dialect, const std::string& table) {
    if (dialect == TSqlDialect::PostgreSQL) return InCatalogue(conn, table, nullptr);
    return Answers(conn, "SELECT COUNT(*) FROM " + table + " WHERE 1=0");
}

bool ColumnExists(TZbADOConnection& conn, TSqlDialect dialect, const Column& c) {
    if (dialect == TSqlDialect::PostgreSQL) return InCatalogue(conn, c.table, c.name);
    return Answers(conn, std::string("SELECT ") + c.name + " FROM " + c.table + " WHERE 1=0");
}

// Another server starting at the same moment may make it first: a failure
// counts only when the thing is still missing afterwards.
template <class Exists>
bool Make(TZbADOConnection& conn, const std::string& statement, Exists exists) {
    if (exists()) return false;
    try {
        conn.Execute(statement);
    } catch (const EDatabaseError&) {
        if (!exists()) throw;
    }
    return true;
}

std::string IndexStatement(TSqlDialect dialect, const Index& index) {
    const std::string create =
        std::string("CREATE INDEX ") + index.name + " ON " + index.table + " (" + index.columns + ")";
    if (dialect == TSqlDialect::SqlServer)
        return std::string("IF NOT EXISTS (SELECT * FROM sys.indexes WHERE name = '") + index.name + "') " + create;
    return std::string("CREATE INDEX IF NOT EXISTS ") + index.name + " ON " + index.table + " (" + index.columns + ")";
}

}  // namespace

TSqlDialect DialectOf(TZbADOConnection& conn) { return zb::DialectOf(conn.DbmsName()); }

void CreateTables(TZbADOConnection& conn, bool indexes) {
    const TSqlDialect dialect = DialectOf(conn);
    bool made = false;
    for (const Table& t : kTables) made |= Make(conn, t.create, [&] { return TableExists(conn, dialect, t.name); });
    for (const Column& c : kAddedColumns)
        made |= Make(conn, std::string("ALTER TABLE ") + c.table + " ADD " + c.name + " " + c.type,
                     [&] { return ColumnExists(conn, dialect, c); });
    if (!made && !indexes) return;
    for (const Index& index : kIndexes) {
        try {
            conn.Execute(IndexStatement(dialect, index));
        } catch (const EDatabaseError&) {
            // Two servers making the index at one moment: the other one made it.
        }
    }
}

}  // namespace zb::suite
