#pragma once

#include "db/Database.h"
#include "db/DbError.h"

namespace kest::db {

// Work that must happen whole: commit() makes it stand; leaving the scope
// without commit() (an exception) undoes it. Scopes nest into the outermost.
class Transaction {
public:
    explicit Transaction(Database &db) : m_db(db) { m_db.beginTransaction(); }
    ~Transaction()
    {
        if (!m_done) {
            try {
                m_db.rollbackTransaction();
            } catch (...) {
                // The connection is already failing; the caller's exception says why.
            }
        }
    }
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit()
    {
        m_done = true;
        m_db.commitTransaction();
    }

private:
    Database &m_db;
    bool m_done = false;
};

// How often work refused for a concurrent change runs before the refusal
// reaches the user.
inline constexpr int WholeWorkAttempts = 8;

// A short pause of random length, longer after each refused attempt, so that
// two workstations that collided do not collide again.
void pauseBeforeAnotherAttempt(int attempt);

// Runs work that the server may refuse whole because another workstation
// changed the same rows at the same moment (ConcurrentChange), running it
// again from its start while attempts remain. Each attempt starts on a
// database without any trace of the earlier ones, so the work must build
// everything it writes from its inputs, not from what an earlier attempt
// left in memory. Inside a transaction of the caller the work runs once: the
// caller's work is the whole that was undone, and the one to run again.
template <typename Work>
auto runWhole(Database &db, Work &&work) -> decltype(work())
{
    for (int attempt = 1;; ++attempt) {
        try {
            return work();
        } catch (const DbError &e) {
            if (e.code() != ConcurrentChange || db.transactionDepth() > 0 || attempt >= WholeWorkAttempts)
                throw;
        }
        pauseBeforeAnotherAttempt(attempt);
    }
}

} // namespace kest::db
