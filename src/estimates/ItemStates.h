#pragma once

#include "core/Money.h"

#include <QString>
#include <vector>

namespace kest::db { class Database; }

// Where each treatment item of a course stands between the estimate and the
// bill, on `TreatmentNew`:
//   Status 1, Processed 0   planned (on the estimate)
//   Status 2, Processed 0   completed, not yet billed
//   Status 2, Processed 1   completed and marked for billing
//   Status 2, Processed 2   billed
// Only ordinary items are read: free items carry nothing to estimate or bill.
namespace kest::estimates {

inline constexpr int PlannedStatus = 1;
inline constexpr int CompletedStatus = 2;
inline constexpr int NotBilled = 0;
inline constexpr int MarkedForBilling = 1;
inline constexpr int Billed = 2;

inline const QString NhsItemType = QStringLiteral("0");
inline const QString PrivateItemType = QStringLiteral("1");

struct EstimateItem {
    int id = 0;
    QString code;
    QString tooth;           // as stored: "36P", "54X", or empty
    QString description;     // `Short Msg`, else the code
    QString type;            // "0" NHS, "1" private
    Money dentistFee;        // Null read as 0
    Money patientCharge;
    bool priced = true;      // false when the fee or the charge is Null
    int status = 0;
    int processed = 0;

    bool isNhs() const { return type == NhsItemType; }
    bool isMarked() const { return processed == MarkedForBilling; }
};

struct Totals {
    Money dentistFee;
    Money patientCharge;
};

// The course's items in the four lists of the estimate screen.
struct EstimateLists {
    std::vector<EstimateItem> plannedNhs;
    std::vector<EstimateItem> plannedPrivate;
    std::vector<EstimateItem> completed;   // not yet billed: marked for billing or not
    std::vector<EstimateItem> billed;

    bool anyUnpriced() const;
};

// Null `Status` and `Processed` of the course's items become 0.
void zeroNullStates(db::Database &db, int course);

EstimateLists estimateLists(db::Database &db, int course);

// The sums of the items' fees and charges.
Totals sumOf(const std::vector<EstimateItem> &items);
// What a course's items come to: an NHS course is charged once, by its
// dearest item, so the NHS items give their highest fee and highest charge;
// private items add up.
struct CourseTotals {
    Totals nhs;
    Totals privateTreatment;
    void add(bool nhsItem, const Money &dentistFee, const Money &patientCharge);
    Totals all() const
    {
        return {nhs.dentistFee + privateTreatment.dentistFee, nhs.patientCharge + privateTreatment.patientCharge};
    }
};
// What billing the completed items marked for it comes to.
CourseTotals markedTotals(const std::vector<EstimateItem> &completed);

// A planned item of the course becomes completed; false when it was not planned.
bool completeItem(db::Database &db, int course, int item);
// A completed item not yet billed is marked for billing, or a marked one taken
// back; a billed item is never touched. False when nothing changed.
bool toggleBillingMark(db::Database &db, int course, int item);

} // namespace kest::estimates
