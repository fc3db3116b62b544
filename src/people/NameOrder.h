#pragma once

#include "db/Database.h"

#include <QString>

namespace kest::people {

// Lists of people in name order read a page at a time: each page starts
// after the last row of the one before (never at an offset, so that a page
// costs the same deep in a long list as at its start).
inline constexpr const char *ByName = " ORDER BY `Surname`, `Forenames`, `Payroll ID`";

// Where a row stands in name order, nulls first as the server sorts them.
struct NamePlace {
    QString surname;
    bool surnameNull = false;
    QString forenames;
    bool forenamesNull = false;
    int payrollId = 0;

    // From a row that selected `Surname`, `Forenames` and `Payroll ID`.
    static NamePlace of(const db::Row &row);
};

// A condition, in brackets, for the rows after `place` in name order; its
// values are added to `params` in the order of its "?".
QString afterInNameOrder(const NamePlace &place, db::Params &params);

} // namespace kest::people
