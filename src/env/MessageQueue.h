// MessageQueue: the program's notification definitions (TMCMD/TMCMC) and the
// rows they put into the suite's message queue table ADMTC, each with a
// 14-character number drawn for the day. SQL Server gets the suite's own
// statements; SQLite and PostgreSQL get statements with the same results,
// chosen by the DBMS name the driver reports. A number is drawn and used in
// one transaction, retried on a conflict, so writers at the same moment never
// share one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/data/ZbADO.h"

namespace zb {

// What one definition carries (the "||"-separated MD007 text).
struct TNotifyDefinition {
    std::string Key;  // MD001/MD002/MD003, for the log
    std::string Definition;
};

// One row for ADMTC, without its number and time.
struct TQueueMessage {
    std::string Receivers;  // TC003: the declaration and the receivers as <Root>
    std::string Title;      // TC006
    std::string Extra;      // TC007
    std::string Text;       // TC008
    std::string UserID;     // TC002 and CREATOR
    std::string CompanyID;  // COMPANY
};

enum class TSqlDialect { SqlServer, SQLite, PostgreSQL };
// The dialect of the DBMS a driver names; SQL Server's for names it does not know.
TSqlDialect DialectOf(const std::string& dbmsName);

// A company database name that may qualify a table name in a statement:
// a letter or "_" first, then letters, digits, "_", "$", "#" or "@"; at most
// 128 characters.
bool IsCompanyDatabaseName(const std::string& name);

// The message a definition gives; false, with the reason, when its XML is
// not readable or lacks the receivers or the title.
bool MessageFromDefinition(const std::string& definition, TQueueMessage& message, std::string& reason);

class TMessageQueue {
public:
    // Throws EDatabaseError for a company database name that is no identifier.
    TMessageQueue(TZbADOConnection& connection, const std::string& companyDB);

    TSqlDialect Dialect() const { return dialect_; }

    // The definitions of kind `kind` of the program whose texts are not blank.
    std::vector<TNotifyDefinition> Definitions(const std::string& programCode, const std::string& kind);
    // The server's time as 17 characters "YYYYMMDDHHNNSSZZZ".
    std::string ServerStamp();
    // Writes the row with the next number of the stamp's day; returns the
    // number. Conflicting writers are retried; after the last attempt the
    // database's error is thrown.
    std::string Write(const TQueueMessage& message, const std::string& stamp);

    // How often a conflicting write is tried before it fails.
    static constexpr int kAttempts = 50;

private:
    void Begin();
    void Commit();
    void Rollback();
    std::string NextNumber(const std::string& day);
    void Insert(const TQueueMessage& message, const std::string& number, const std::string& stamp);
    std::string Qualified(const std::string& sql) const;

    TZbADOConnection& connection_;
    std::string companyDB_;
    TSqlDialect dialect_;
};

}  // namespace zb
