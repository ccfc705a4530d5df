// DbTransaction: one transaction of the server on its database, begun so
// that writers at one moment wait for each other instead of failing half-way
// (SQLite takes its write lock at the start), rolled back unless committed.
#pragma once

#include <type_traits>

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

// Runs `work` in a transaction of its own and commits it; while another
// writer is in the way (a database error), the transaction is rolled back
// and `work` tried afresh. `work`'s answer is the answer of its committed try.
template <class Work>
auto InWriteTransaction(TZbADOConnection& conn, TSqlDialect dialect, Work&& work) {
    for (int attempt = 1;; ++attempt) {
        try {
            TDbTransaction t(conn, dialect);
            if constexpr (std::is_void_v<std::invoke_result_t<Work&>>) {
                work();
                t.Commit();
                return;
            } else {
                auto answer = work();
                t.Commit();
                return answer;
            }
        } catch (const EDatabaseError&) {
            if (attempt >= kWriteAttempts) throw;
            PauseBeforeRetry(attempt);
        }
    }
}

}  // namespace zb::suite
