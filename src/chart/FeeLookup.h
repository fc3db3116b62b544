#pragma once

#include "chart/ScaleCode.h"
#include "core/Money.h"

#include <QString>
#include <optional>
#include <vector>

namespace kest::db { class Database; class Row; }

// Fee lookups. Every function reads `FeeScales` through the connection, so
// once the connection has built its working copy (FeeScales.h) they read
// that copy; before, the standing list. Rows of a code are read in id order.
namespace kest::chart {

// One fee-scale row.
struct FeeRow {
    int id = 0;
    QString code;
    Money dentistFee;        // for one unit
    Money patientCharges;    // for one unit
    ScaleCode scaleCode{QString()};
    Money dentistMax;
    Money patientMax;
    QString shortCode;
    QString sectionCode;
    bool enabled = true;
    QString type;            // "0" NHS, "1" the private list in use, "99" kept in every copy
    QString catCode;
    bool requiresPriorApproval = false;
    QString instructionText;

    static FeeRow fromRow(const db::Row &row);
};

// The code's first row, leaving out "additional" rows; nullopt: "not found".
std::optional<FeeRow> feeFor(db::Database &db, const QString &code);

// Every row of the code, in id order.
std::vector<FeeRow> feeRowsOf(db::Database &db, const QString &code);

enum class FeeSide { Dentist, Patient };
// The fee or charge of the first row of the code whose count band or open
// band prices the count; 0 when none does.
Money bandedFeeFor(db::Database &db, const QString &code, int count, FeeSide side);

// Single-column lookups of the code's first row; empty when it has none.
QString shortCodeFor(db::Database &db, const QString &code);
QString categoryFor(db::Database &db, const QString &code);
QString typeFor(db::Database &db, const QString &code);

// Manual fee entry: sets the fee and charge of every row of the code, in the
// working copy when the connection has one. Answers the rows changed.
qint64 setFee(db::Database &db, const QString &code, Money dentistFee, Money patientCharges);

// Whether the code must not be repeated within the patient's recall period
// (it has an "LK-01" row).
bool hasRecallRule(db::Database &db, const QString &code);

// ---- Rule lists -----------------------------------------------------------

// The rows a rule-list code is priced from: for a numbered rule N, the code's
// rows of categories "E" to "J" whose ScaleCode begins with N; for a "d"
// field, the code's rows of categories "e" to "j". Empty for other codes.
std::vector<FeeRow> ruleListRows(db::Database &db, const FeeRow &row);

// ---- Linked-tooth pricing -------------------------------------------------

// The tooth group ("14" or "58") whose linked-tooth rows re-price the code on
// this position: the position's own group when the code has rows of it, else
// the code's one group. Empty when the code has no linked-tooth rows.
QString linkedToothGroupFor(db::Database &db, const QString &code, int position);

// The linked-tooth rows of a group on a list ("0" NHS, "1" private); on the
// private list, for positions 6 and above, only those whose code ends like
// the item's code.
std::vector<FeeRow> linkedToothRows(db::Database &db, const QString &group, const QString &listType, int position,
                                    const QString &code);

// The row that prices every tooth of a group when the course has n teeth in
// it: one tooth the "A" row; 2, 3, 4 and 5 or more teeth the band rows "B1" to
// "B4". Falls back to the "A" row, then the first row, when a band is missing.
std::optional<FeeRow> linkedToothRowForCount(const std::vector<FeeRow> &rows, int teethInGroup);

// ---- Unit price -------------------------------------------------------------

struct UnitFee {
    Money dentist;
    Money patient;
};
// The fee and charge of one unit of a code when the item counts `count`:
//  - a code with count or open bands (or a "<"/">" rule list) from the band
//    that prices the count (0 when none does);
//  - a numbered or "d" rule list: the sum of the rows the rule selects;
//  - otherwise its own row.
// nullopt when the code has no row. Linked-tooth codes need the course's teeth
// and are priced with linkedToothRowForCount.
std::optional<UnitFee> unitFeeFor(db::Database &db, const QString &code, int count);
// The same from the code's rows already read with feeRowsOf (a rule list still
// reads its parts).
std::optional<UnitFee> unitFeeOf(db::Database &db, const std::vector<FeeRow> &rows, int count);
// The code's own row among its rows (as feeFor finds it); null when it has none.
const FeeRow *ownRowOf(const std::vector<FeeRow> &rows);

} // namespace kest::chart
