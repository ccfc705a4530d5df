// The suite database as the client shell's objects read it: one connection,
// shared by the host object and every service object it hands out, all on
// the shell's one thread.
#pragma once

#include <optional>
#include <string>

#include "platform/core/Variant.h"
#include "platform/data/ZbADO.h"

namespace zb::suite {

class TSuiteDatabase {
public:
    // Opens the database at once; throws EDatabaseError when it cannot.
    explicit TSuiteDatabase(std::string connectionString);

    const std::string& ConnectionString() const { return connectionString_; }
    TZbADOConnection& Connection() { return conn_; }

    // The text of a message code; "[K;N]" for a code the table does not hold,
    // so the reader still learns which message was meant.
    std::string Message(const std::string& kind, const std::string& number);
    // The text the table holds for the code; none when it holds no row.
    std::optional<std::string> FindMessage(const std::string& kind, const std::string& number);
    // One system-information value, `fallback` when the key is missing.
    std::string SysInfoValue(const std::string& key, const std::string& fallback);
    // [0..1, 0..n-1]: row 0 the keys, row 1 their values.
    Variant SysInfo();

private:
    std::string connectionString_;
    TZbADOConnection conn_;
};

// The current row of an open query as an array of its columns, as texts.
Variant CurrentRow(TZbADOQuery& query);

}  // namespace zb::suite
