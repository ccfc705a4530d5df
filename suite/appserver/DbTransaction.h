// DbTransaction: one transaction of the server on its database, begun so
// that writers at one moment wait for each other instead of failing half-way
// (SQLite takes its write lock at the start), rolled back unless committed.
#pragma once

#include "env/MessageQueue.h"
#include "platform/data/ZbADO.h"

namespace zb::suite {

class TDbTransaction {
public:
    TDbTransaction(TZbADOConnection& conn, TSqlDialect dialect);
    ~TDbTransaction();
    TDbTransaction(const TDbTransaction&) = delete;
    TDbTransaction& operator=(const TDbTransaction&) = delete;

    void Commit();

private:
    TZbADOConnection& conn_;
    TSqlDialect dialect_;
    bool open_ = false;
};

// How many times a write that met another writer is tried, and the short,
// growing, random pause between two tries.
inline constexpr int kWriteAttempts = 50;
void PauseBeforeRetry(int attempt);

}  // namespace zb::suite
