#pragma once

#include "estimates/ItemStates.h"

#include <QDate>
#include <vector>

namespace kest::db { class Database; }

namespace kest::estimates {

inline const QString NhsBillItem = QStringLiteral("Patient Charges for NHS Treatment");
inline const QString PrivateBillItem = QStringLiteral("Patient Charges for Private Treatment");

// Bills the patient for the course's completed items, as one piece of work:
// the chosen completed items are marked for billing (a billed item stays
// billed), the NHS and private money of every marked item is posted to the
// patient's account (NhsBillItem on cost pool 1020, PrivateBillItem on 1030,
// charges negative), and the marked items become billed. Billing again posts
// nothing for items already billed. Any failure leaves items and account as
// they were. Answers what was posted.
CourseTotals billCourse(db::Database &db, int course, const std::vector<int> &chosen, const QDate &today);

} // namespace kest::estimates
