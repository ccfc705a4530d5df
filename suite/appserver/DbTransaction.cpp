/*
 * Brackets the server's writes. The constructor begins a transaction: BEGIN IMMEDIATE for SQLite,
 * the connection's BeginTrans otherwise. Commit ends it, and the destructor rolls back one left
 * open. PauseBeforeRetry spaces the tries of InWriteTransaction.
 */
#include "DbTransaction.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

namespace zb::suite {

TDbTransaction::TDbTransaction(TZbADOConnection& conn, TSqlDialect dialect) : conn_(conn), dialect_(dialect) {
    if (dialect_ == TSqlDialect::SQLite)
        conn_.Execute("BEGIN IMMEDIATE");
    else
        conn_.BeginTrans();
    open_ = true;
}

TDbTransaction::~TDbTransaction() {
    if (!open_) return;
    try {
        if (dialect_ == TSqlDialect::SQLite)
            conn_.Execute("ROLLBACK");
        else if (conn_.InTransaction())
            conn_.RollbackTrans();
    } catch (const EDatabaseError&) {
        // A connection that cannot roll back has ended the transaction already.
    }
}

void TDbTransaction::Commit() {
    if (dialect_ == TSqlDialect::SQLite)
        conn_.Execute("COMMIT");
    else
        conn_.CommitTrans();
    open_ = false;
}

void PauseBeforeRetry(int attempt) {
    static thread_local std::minstd_rand random(std::random_device{}());
    // Attempt 1 pauses 1 to 4 ms and attempt 5 pauses 1 to 12 ms; from attempt 19 on, the range
    // stays 1 to 40 ms.
    const int most = std::min(2 + attempt * 2, 40);
    std::this_thread::sleep_for(std::chrono::milliseconds(1 + static_cast<int>(random() % most)));
}

}  // namespace zb::suite
