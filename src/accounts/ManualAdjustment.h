#pragma once

#include "accounts/Ledger.h"

namespace kest::platform { class Prompter; }

namespace kest::accounts {

inline const QString ManualAdjustmentTitle = QStringLiteral("Manual Adjustment");

// What the manual adjustment window takes for a chosen posting.
struct Adjustment {
    Money patient;
    Money dentist;
    QString method;
    QString notes;
};

// "1021" when the adjustment changes the dentist's side (the fees the NHS
// pays), else "1031" (the patient's side alone).
QString adjustmentCostPool(const Adjustment &adjustment);

// Posts the adjustment against the chosen posting's account, course and
// record, dated today, for the dentist of the course's postings. Refused,
// with nothing written, with "Nothing to post" when both amounts are 0 and
// "Please select a payment method" when none is chosen. The new posting's id.
std::optional<int> postManualAdjustment(db::Database &db, platform::Prompter &prompter, const Posting &chosen,
                                        const Adjustment &adjustment, const QDate &today);

} // namespace kest::accounts
