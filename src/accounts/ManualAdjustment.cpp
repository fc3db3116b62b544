/*
 * Checks and posts a manual adjustment. It refuses an all-zero amount or a blank method with a
 * message. Otherwise it builds a posting that copies the chosen one's holder, course and record,
 * and adds it through addPosting.
 */
#include "accounts/ManualAdjustment.h"

#include "platform/Prompter.h"

namespace kest::accounts {

QString adjustmentCostPool(const Adjustment &adjustment)
{
    // Any nonzero dentist amount picks the NHS payment pool. For example, patient 0 and dentist -5
    // give NhsPaymentPool, while patient 10 and dentist 0 give PrivatePaymentPool.
    return adjustment.dentist.isZero() ? PrivatePaymentPool : NhsPaymentPool;
}

std::optional<int> postManualAdjustment(db::Database &db, platform::Prompter &prompter, const Posting &chosen,
                                        const Adjustment &adjustment, const QDate &today)
{
    if (adjustment.patient.isZero() && adjustment.dentist.isZero()) {
        prompter.inform(QStringLiteral("Nothing to post"), ManualAdjustmentTitle);
        return std::nullopt;
    }
    if (adjustment.method.trimmed().isEmpty()) {
        prompter.inform(QStringLiteral("Please select a payment method"), ManualAdjustmentTitle);
        return std::nullopt;
    }
    Posting posting;
    posting.accountHolder = chosen.accountHolder;
    posting.course = chosen.course;
    posting.typeRef = chosen.typeRef;
    // An item "Exam" becomes "* Exam - Manual Adjustments ", trailing space included.
    posting.item = QStringLiteral("* ") + chosen.item + QStringLiteral(" - Manual Adjustments ");
    posting.patient = adjustment.patient;
    posting.dentist = adjustment.dentist;
    posting.date = today;
    posting.paymentMethod = adjustment.method;
    posting.notes = adjustment.notes;
    posting.costPool = adjustmentCostPool(adjustment);
    // With a course, the dentist is the course's first named one, even if the chosen posting names
    // another. Without a course, it is the chosen posting's own dentist. `type` and `event` are
    // left empty.
    posting.dentistId = chosen.course ? dentistOfCourse(db, chosen.course) : chosen.dentistId;
    return addPosting(db, posting);
}

} // namespace kest::accounts
