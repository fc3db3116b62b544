/*
 * Lists the courses a patient can pay towards and posts a payment to one of them. postPrePayment
 * runs problemWith first, so a posting is written only when a course, a method, a cost pool and
 * some amount are all present. The chosen course supplies the posting's `Ref`, `TypeRef` and
 * dentist. The cost pool supplies its code and, read from `Cost Pool`, the `Type` description.
 */
#include "accounts/PrePayment.h"

#include "accounts/PaymentLists.h"
#include "db/Database.h"
#include "platform/Prompter.h"

namespace kest::accounts {

namespace {

// The checks run in a fixed order and the first failure wins, so a payment missing both method and
// cost pool reports only the method. A chosen course whose id is 0 counts as missing.
QString problemWith(const PrePayment &payment)
{
    if (!payment.course || payment.course->course == 0)
        return QStringLiteral("Course No missing");
    if (payment.method.trimmed().isEmpty())
        return QStringLiteral("Please select a Method");
    if (payment.costPool.trimmed().isEmpty())
        return QStringLiteral("Please select a Cost Centre");
    if (payment.paid.isZero() && payment.dentistShare.isZero())
        return QStringLiteral("Nothing to post");
    return {};
}

} // namespace

std::vector<PrePayCourse> prePayCourses(db::Database &db, int patient)
{
    std::vector<PrePayCourse> courses;
    // The inner join keeps only courses whose claim form row exists and names the patient in
    // `PatientNu`. The course's own `Patid` plays no part in the match.
    for (const db::Row row : db.query(u"SELECT t.`id`, t.`FP17B HeaderIndex`, t.`DateCreated`, t.`Dentist Fee`, "
                                      u"t.`Patient Charges`, t.`TheDentist` FROM `Treatment Header` t "
                                      u"INNER JOIN `FP17B Header` f ON f.`id` = t.`FP17B HeaderIndex` "
                                      u"WHERE f.`PatientNu` = ? ORDER BY t.`id` DESC",
                                      {patient}))
        courses.push_back({row.int32(u"id"), row.int32(u"FP17B HeaderIndex"), row.date(u"DateCreated"),
                           row.money(u"Dentist Fee"), row.money(u"Patient Charges"), row.int32(u"TheDentist")});
    return courses;
}

std::optional<int> postPrePayment(db::Database &db, platform::Prompter &prompter, const PrePayment &payment,
                                  const QDate &today)
{
    // Nothing is written when a check fails; the user sees the first problem under the Pre Pay
    // title.
    if (const QString problem = problemWith(payment); !problem.isEmpty()) {
        prompter.inform(problem, PrePayTitle);
        return std::nullopt;
    }
    Posting posting;
    posting.accountHolder = payment.patient;
    // The course is set here, because problemWith refuses a payment without one.
    posting.course = payment.course->course;
    posting.typeRef = payment.course->form;
    posting.item = QStringLiteral("Pre Payment by ") + payment.method;
    // Both amounts are posted exactly as entered, with no sign change.
    posting.patient = payment.paid;
    posting.dentist = payment.dentistShare;
    posting.date = today;
    posting.type = costPoolDescription(db, payment.costPool);
    posting.costPool = payment.costPool;
    posting.dentistId = payment.course->dentist;
    posting.paymentMethod = payment.method;
    posting.event = QStringLiteral("Paid");
    posting.notes = payment.notes;
    const int id = addPosting(db, posting);
    // Shown only after addPosting has returned.
    prompter.inform(QStringLiteral("Processed Successfully"), PrePayTitle);
    return id;
}

} // namespace kest::accounts
