#pragma once

#include "chart/TreatmentItems.h"
#include "core/Money.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace kest::db { class Database; }
namespace kest::practice { struct Services; }

// What an NHS course costs: whether it is charged by bands, its band, the NHS
// fee and patient charge after exemptions and the cap, and its private part.
namespace kest::claims {

class ClaimForm;

// ---- Banded charging ------------------------------------------------------

// Whether a course accepted on `acceptance` is charged by bands (the highest
// item rather than the sum): in the months from the fee month on of a year
// from 2006, and outside region 4 in every month from 2007. Years count by
// their last two digits; a course without an acceptance date is not banded.
bool isBandedCharging(const QDate &acceptance, int feeMonth, int region);
// The same for a claim form, with the practice's `FeeMonth` and this
// workstation's region; never for a form that names no dentist.
bool bandedChargingForForm(const practice::Services &services, const ClaimForm &form);

// ---- Course items ---------------------------------------------------------

// The course's `Treatment` items that have a creation date, free ones
// included, in the order they were added.
std::vector<chart::TreatmentItem> courseChargeItems(db::Database &db, int course);

// ---- Band -----------------------------------------------------------------

// The band of a set of items, 0 to 3: each NHS code's band from its fee-scale
// row ("O" counts as 3), the highest one winning, except that a "9150" item
// with a quantity sets the band to that quantity. Items count in order, so a
// later band-3 code raises a "9150" band of 2 again.
int courseBand(db::Database &db, const std::vector<chart::TreatmentItem> &items);
int courseBand(db::Database &db, int course);

// The fee and charge of a band: its "9150" fee-scale row. nullopt without one.
struct BandFee {
    Money dentistFee;
    Money patientCharge;
};
std::optional<BandFee> bandFee(db::Database &db, int band);

// ---- Totals ---------------------------------------------------------------

struct CourseTotals {
    Money nhsDentistFee;
    Money nhsPatientCharge;
    Money nhsFullDentistFee;
    Money nhsFullPatientCharge;
    Money privateDentistFee;
    Money privatePatientCharge;
    // Only examinations ("0101", "9317") among at least one NHS item.
    bool examinationOnly = false;

    Money dentistTotal() const { return nhsDentistFee + privateDentistFee; }
    Money patientTotal() const { return nhsPatientCharge + privatePatientCharge; }
};

// The totals the items give before the patient's exemption and the cap:
// banded, the NHS fee and charge (and full fee and charge) are each the
// highest of any item; otherwise the sums. Private items are always summed.
// An incomplete-treatment item ("9164") with a charge sets the NHS charge; a
// guaranteed or free repair ("9153", "9163") makes it 0. After those, a band
// chosen on the claim details (above 0) prices the NHS fee and charge from its
// band row.
CourseTotals sumCourseItems(db::Database &db, const std::vector<chart::TreatmentItem> &items, bool banded, int bandBox = 0);

enum class CapWarnings { Show, Quiet };

struct CourseCharges {
    CourseTotals totals;
    int remissionCode = 0;        // the patient's code after the rules of the region
    Money chargeBeforeCap;        // the NHS charge the exemption rules left
    bool capped = false;          // the NHS charge reached the course maximum
};

// The course's charges as the claim form and processing use them: the item
// totals, then the patient's exemption (in region 6 the free examination of
// young and older patients, written to the form), the capitation fee for an
// exemption with evidence seen that clears the charge, a partial remission
// amount as the most the patient pays (with no capitation fee), and last the
// course maximum ("PatMax"). With Show, the cap
// warnings of checkPatientMax are shown for the charge before the cap.
CourseCharges workOutCourseCharges(const practice::Services &services, int course, bool banded, int bandBox = 0,
                                   CapWarnings warnings = CapWarnings::Quiet);

// The claim form's view of its course: the course's working fee scale built
// (its fee year from the form's acceptance date), banded charging worked out
// for the form and the course's charges worked out with it.
struct FormCharges {
    bool banded = false;
    CourseCharges charges;
};
FormCharges workOutFormCharges(const practice::Services &services, const ClaimForm &form, int course,
                               CapWarnings warnings);

// Tells the user when a patient charge has reached the course maximum, and
// whether it is past the prior-approval limit. Nothing without a "PatMax" row.
void checkPatientMax(const practice::Services &services, Money patientTotal);

// ---- Dentist --------------------------------------------------------------

// The care payment level of the dentist with this contract number; 0 when no
// dentist or hygienist holds it.
int carePaymentLevel(db::Database &db, const QString &contractNumber);

} // namespace kest::claims
