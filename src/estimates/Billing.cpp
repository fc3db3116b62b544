/*
 * Bills a course inside one transaction. It locks the course's rows, marks the chosen items,
 * totals the marked completed items, posts those totals to the patient's ledger as charges and
 * flags the marked items as billed. Because Processed = 2 excludes a row from marking, billing
 * again posts nothing for it.
 */
#include "estimates/Billing.h"

#include "accounts/CourseLedger.h"
#include "claims/Courses.h"
#include "db/Database.h"
#include "db/Transaction.h"

namespace kest::estimates {

namespace {

// Each chosen id of this course becomes completed (Status 2) and marked (Processed 1); an id of
// another course or an already billed row matches nothing.
void markChosen(db::Database &db, int course, const std::vector<int> &chosen)
{
    for (int item : chosen)
        db.exec(u"UPDATE TreatmentNew SET Status = 2, Processed = 1 WHERE id = ? AND DummyIndex = ? "
                u"AND (Processed IS NULL OR Processed <> 2)",
                {item, course});
}

// The posting is a copy, so each call sets its own kind, item and amount. A part whose fee and
// charge are both zero posts nothing. Money is negated so it is a charge: a patient charge of
// 73.50 posts as -73.50.
void post(accounts::CourseLedger &ledger, claims::CoursePosting posting, claims::CourseMoneyKind kind,
          const QString &item, const Totals &amount)
{
    if (amount.dentistFee.isZero() && amount.patientCharge.isZero())
        return;
    posting.kind = kind;
    posting.item = item;
    posting.amount = {-amount.patientCharge, -amount.dentistFee};
    ledger.post(posting);
}

} // namespace

CourseTotals billCourse(db::Database &db, int course, const std::vector<int> &chosen, const QDate &today)
{
    // Any return or exception before commit() leaves m_done false, so the destructor rolls back;
    // the not-found return below undoes nothing written, because nothing has been written yet.
    db::Transaction transaction(db);
    // The course's items are locked first: a second workstation billing the
    // same course waits, then finds the items billed.
    db.query(u"SELECT id FROM TreatmentNew WHERE DummyIndex = ? FOR UPDATE", {course});
    const std::optional<claims::Course> found = claims::findCourse(db, course);
    if (!found)
        return {};
    zeroNullStates(db, course);
    markChosen(db, course, chosen);
    // The lists are read after marking, so the totals include exactly the rows marked now or
    // earlier but not yet billed.
    const CourseTotals totals = markedTotals(estimateLists(db, course).completed);

    claims::CoursePosting posting;
    posting.patient = found->patientNo;
    posting.course = course;
    posting.form = found->formId;
    posting.dentist = found->dentist;
    posting.date = today;
    accounts::CourseLedger ledger(db);
    post(ledger, posting, claims::CourseMoneyKind::NhsTreatment, NhsBillItem, totals.nhs);
    post(ledger, posting, claims::CourseMoneyKind::PrivateTreatment, PrivateBillItem, totals.privateTreatment);
    // This runs only after both postings, so a failed posting leaves the items marked but unbilled
    // (and rolled back).
    db.exec(u"UPDATE TreatmentNew SET Processed = 2 WHERE DummyIndex = ? AND Processed = 1 AND Status = 2", {course});
    transaction.commit();
    return totals;
}

} // namespace kest::estimates
