#pragma once

#include <QString>

namespace kest::practice { struct Services; }

// Fees and charges typed by hand for a claim line of a course, in place of
// what the fee scale gives.
namespace kest::claims {

struct ManualFeeEntry {
    int lineId = 0;          // the `Treatment` row
    QString dentistFee;      // as typed: "12.50", "£1,200"
    QString patientCharge;
    bool writeToFeeScale = false;
};

enum class ManualFeeResult {
    Saved,
    BadEntry,  // told "Please check Fees or Charges entry"; nothing written
    NoSuchItem
};

// Sets the line's fee and charge, and those of its TreatmentNew items, in
// one transaction. Amounts that are not money, or below 0, are refused. For
// an item of more than one unit (teeth, else quantity) the user is asked "Is
// this a Package Price": Yes makes the amounts the item's whole price (the
// first of its TreatmentNew items carries it); No makes them the price of one
// unit. A free item's charge stays 0. With writeToFeeScale, unit amounts are
// also written to every row of the code in the fee scale the connection
// prices from; a package price is the course's own and is not.
ManualFeeResult enterManualFee(const practice::Services &services, const ManualFeeEntry &entry);

} // namespace kest::claims
