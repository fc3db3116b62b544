#pragma once

#include "db/Database.h"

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

} // namespace kest::db
