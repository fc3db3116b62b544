#pragma once

#include "claims/CourseAccount.h"

namespace kest::db { class Database; }

namespace kest::accounts {

// The patient's account in the ledger, as processing a course posts to it.
class CourseLedger final : public claims::CourseAccount {
public:
    explicit CourseLedger(db::Database &db) : m_db(db) {}

    claims::AccountSides posted(int patient, int course, claims::CourseMoneyKind kind) override;
    Money courseSundries(int course) override;
    claims::AccountSides balance(int patient) override;
    void post(const claims::CoursePosting &posting) override;

private:
    db::Database &m_db;
};

// The cost pool a kind of a course's money is posted to.
const QString &costPoolOf(claims::CourseMoneyKind kind);

} // namespace kest::accounts
