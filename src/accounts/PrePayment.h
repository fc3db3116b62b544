#pragma once

#include "accounts/Ledger.h"

namespace kest::platform { class Prompter; }

namespace kest::accounts {

inline const QString PrePayTitle = QStringLiteral("Pre Pay");

// A course the patient can pay towards: a `Treatment Header` row of the
// patient's claim form, with the fee and charges it shows.
struct PrePayCourse {
    int course = 0;
    int form = 0;
    QDate date;
    Money dentistFee;
    Money patientCharges;
    int dentist = 0;
};

// The patient's courses, newest first.
std::vector<PrePayCourse> prePayCourses(db::Database &db, int patient);

struct PrePayment {
    int patient = 0;
    std::optional<PrePayCourse> course;
    QString costPool;
    QString method;
    Money paid;           // what the patient paid: the patient's side
    Money dentistShare;   // what of it goes to the dentist's side
    QString notes;
};

// Posts a payment made before treatment: "Pre Payment by <method>" under the
// chosen cost pool (its description as `Type`), `Event` "Paid", on the course
// and its claim form, for the course's dentist, dated today; both amounts as
// paid (positive). Refused with "Course No missing", "Please select a Method",
// "Please select a Cost Centre" or "Nothing to post", in that order; on
// success tells "Processed Successfully" and answers the posting's id.
std::optional<int> postPrePayment(db::Database &db, platform::Prompter &prompter, const PrePayment &payment,
                                  const QDate &today);

} // namespace kest::accounts
