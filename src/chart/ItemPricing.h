#pragma once

#include "chart/FeeLookup.h"
#include "core/Money.h"

#include <QString>
#include <vector>

namespace kest::db { class Database; }

// The money of one treatment item, from the working fee scale (FeeScales.h).
namespace kest::chart {

struct ItemPrice {
    Money dentistFee;          // after caps
    Money patientCharges;      // after caps; 0 for a free item
    Money fullDentistFee;      // before any cap
    Money fullPatientCharges;  // before any cap or free-item reduction
};

// The caps apply only to maxima above these amounts.
inline constexpr Money DentistCapFloor = Money::fromUnits(65500);  // 6.55
inline constexpr Money PatientCapFloor = Money::fromUnits(52400);  // 5.24

// The price of an item that counts `count` units (teeth or quantity):
//  - count x the unit fee and charge (banded by the count when the code has
//    count bands);
//  - a code whose row is an open band ">NN" with a maximum set is given its
//    DentistMax and PatientMax flat when the count is above NN;
//  - otherwise the fee is capped at DentistMax when that is above 6.55, the
//    charge at PatientMax when that is above 5.24;
//  - a free item's charge is 0.
// `codeRow` is the code's own row (feeFor), `unit` its unit price for the count.
ItemPrice priceOf(const FeeRow &codeRow, const UnitFee &unit, int count, bool freeItem);

// A code's rows in the working fee scale, read once for everything one change
// of an item prices.
struct CodeFees {
    std::vector<FeeRow> rows;

    static CodeFees read(db::Database &db, const QString &code);
    // The code's own row (FeeFor); null when the scale lacks the code.
    const FeeRow *own() const { return ownRowOf(rows); }
    QString shortCode() const { return own() ? own()->shortCode : QString(); }
};

// The `Short Msg` of an item being added: "Urgent Treatment" for an NHS item
// (type "0") whose code costs exactly 1.2 in dentist fee, else the code's short text.
QString newItemShortMessage(const CodeFees &fees, const QString &type);

// The price from the working fee scale; all zero for a code it lacks.
ItemPrice priceItem(db::Database &db, const CodeFees &fees, int count, bool freeItem);

} // namespace kest::chart
