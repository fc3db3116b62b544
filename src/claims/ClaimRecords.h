#pragma once

#include "core/Money.h"

#include <QString>
#include <optional>
#include <vector>

namespace kest::db { class Database; }

namespace kest::claims {

// `Claim Header`.`Status`. Values up to 8 belong to form claims, from 9 up to assessment claims.
enum ClaimStatus : int {
    Waiting = 0,              // processed, not selected for the next build
    Selected = 1,             // selected for the next transmission
    Transmitted = 2,
    Paid = 3,                 // the patient charge received equals the claimed charge
    PaidChargeDiffers = 4,
    AcceptedAndPosted = 7,    // accepted in reconciliation, posted to the patient's account
    AssessmentWaiting = 10,
    AssessmentSelected = 11,
    AssessmentTransmitted = 12,
};
inline bool isAssessmentStatus(int status) { return status > 8; }
// "Waiting", "Transmitted", "Paid" ... as a list shows a claim's state.
QString claimStatusText(int status);

// A claim number as people see it: six digits with leading zeros ("000042").
QString claimNumberText(qint64 claimNo);
// A typed claim number: digits, optionally grouped in thousands with commas
// ("1,234"); nullopt for anything else, including a negative number.
std::optional<qint64> parseClaimNumber(const QString &typed);

// The `ResubmissionCount` of a claim; 0 when there is no such claim.
int resubmissionCount(db::Database &db, qint64 claimNo);
// The next claim number the practice counter will give; 0 when the counter is missing.
qint64 readClaimCounter(db::Database &db);
// Takes the next claim number from the practice counter (atomically: no number
// is ever given twice) and writes it into the form's `ClaimNo`. Answers the
// number; 0, writing nothing, when the practice has no counter.
qint64 allocateClaimNumber(db::Database &db, int formId);
// The form's `ClaimNo`; 0 when it has none.
qint64 claimNumberOfForm(db::Database &db, int formId);

// Copies the form into a new `Claim Header` row when its `submission` is 1.
// Answers whether a claim row was made; a form not being processed makes none.
bool snapshotClaim(db::Database &db, int formId);
// `submission` 2: the form's claim exists.
void markFormSubmitted(db::Database &db, int formId);
// The two above as one piece of work.
bool snapshotAndMarkSubmitted(db::Database &db, int formId);

// Sends the claim numbered `claimNo` again from the form (its `submission` 1):
// its rows go and a new snapshot takes the number, the old
// `ResubmissionCount` + 1, `Status` 1 (selected) and `Treatment Datails` True.
// False, changing nothing, when the form is not being processed.
bool resubmitClaim(db::Database &db, int formId, qint64 claimNo);
// `Treatment Datails` True on the claim's rows.
void markClaimTreatmentDetails(db::Database &db, qint64 claimNo);
// The query indicator (an `sqind` item's number) of the claim.
void setQueryIndicator(db::Database &db, qint64 claimNo, int indicator);
// The patient whose claim the number is; 0 when there is no such claim.
int patientOfClaim(db::Database &db, qint64 claimNo);

// Marks the claim deleted (`void` 1).
void deleteClaim(db::Database &db, qint64 claimNo);
// Restores a deleted claim (`void` 1) by its typed number: `void` 0 and
// `Status` 0 for a form claim, 10 for an assessment claim, whatever state it
// was deleted in. A claim that is not deleted stays as it is (putting a sent
// or paid claim back to waiting would send it again), and a claim numbered 0
// is never touched.
enum class UndeleteResult {
    NotANumber,      // the text is not a claim number
    Restored,
    NotDeleted,      // the claim exists and was not deleted
    NoSuchClaim,
};
UndeleteResult undeleteClaim(db::Database &db, const QString &typedNumber);

enum class DeletedClaimOrder { PatientNumber, Surname, ClaimNumber };
struct DeletedClaim {
    qint64 claimNo = 0;
    QString claimText;   // "000000"
    int patientNo = 0;
    QString patientName; // surname first when listed by surname
    QString scaleFee;    // the claim's `Dentist Fees`, "Fixed" (two decimals, no separators)
};
// The dentist's deleted claims in the order asked for.
std::vector<DeletedClaim> deletedClaims(db::Database &db, int dentist, DeletedClaimOrder order);

} // namespace kest::claims
