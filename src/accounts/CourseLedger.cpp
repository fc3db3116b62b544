/*
 * Implements the course account interface over the ledger. The reads return pool, course-sundry
 * and whole-account sums, each turned from a Balance into claims::AccountSides. The one write
 * builds a Posting from a CoursePosting and adds it. costPoolOf ties reads and writes together:
 * posted() sums by the same pool that post() writes to.
 */
#include "accounts/CourseLedger.h"

#include "accounts/Ledger.h"
#include "accounts/PaymentLists.h"
#include "accounts/Sundries.h"

namespace kest::accounts {

namespace {

claims::AccountSides sidesOf(const Balance &balance)
{
    return {balance.patient, balance.dentist};
}

} // namespace

// Each of the three kinds maps to its own pool. The return after the switch is reached only for a
// value outside the enumerators, and it answers the NHS treatment pool.
const QString &costPoolOf(claims::CourseMoneyKind kind)
{
    switch (kind) {
    case claims::CourseMoneyKind::NhsTreatment: return NhsTreatmentPool;
    case claims::CourseMoneyKind::PrivateTreatment: return PrivateTreatmentPool;
    case claims::CourseMoneyKind::Sundries: return SundriesPool;
    }
    return NhsTreatmentPool;
}

// Sums only the course's postings in the pool of this kind, so NHS treatment, private treatment
// and sundries totals stay apart on one course.
claims::AccountSides CourseLedger::posted(int patient, int course, claims::CourseMoneyKind kind)
{
    return sidesOf(coursePoolBalance(m_db, patient, course, costPoolOf(kind)));
}

Money CourseLedger::courseSundries(int course)
{
    return courseSundryCharge(m_db, course);
}

claims::AccountSides CourseLedger::balance(int patient)
{
    return sidesOf(accountBalance(m_db, patient));
}

void CourseLedger::post(const claims::CoursePosting &posting)
{
    Posting p;
    p.accountHolder = posting.patient;
    p.course = posting.course;
    p.typeRef = posting.form;
    p.item = posting.item;
    p.patient = posting.amount.patient;
    p.dentist = posting.amount.dentist;
    p.date = posting.date;
    p.costPool = costPoolOf(posting.kind);
    // `Type` takes the pool's description, read from `Cost Pool`, so it is empty for a code with
    // no row there.
    p.type = costPoolDescription(m_db, p.costPool);
    p.dentistId = posting.dentist;
    p.notes = posting.notes;
    addPosting(m_db, p);
}

} // namespace kest::accounts
