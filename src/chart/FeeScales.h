#pragma once

#include <QDate>
#include <QString>

namespace kest::db { class Database; }
namespace kest::practice { struct Services; class WorkstationSettings; }

// Which fee scale prices a course. The practice keeps one table per fee year
// and region, `FeeScales<year>` (England) and `wFeeScales<year>` (Wales); each
// connection prices from its own working copy, a temporary table named
// exactly `FeeScales`, which shadows the standing `FeeScales` for that
// connection only. Build the copy whenever a course is priced, then read fees through
// FeeLookup.h.
namespace kest::chart {

// The fee year of the date that decides a course's fees: its year, one less
// when its month is before the practice's `FeeMonth`.
int feeYearFor(const QDate &date, int feeMonth);
int feeYearFor(db::Database &db, const QDate &date);

// The date that decides a course's fees: an NHS course's is the claim form's
// `Acceptance Date` while the form claims that course, a private course's its
// `PAcceptance Date`; without one, the day the course was started.
QDate feeDateOfCourse(db::Database &db, int course, bool privateCourse);

// Whether this workstation prices from the Welsh scales (`Region` 6).
bool usesWelshFees(const practice::WorkstationSettings &workstation);

// "FeeScales2024" or "wFeeScales2024"; empty for a year that is not four digits.
QString feeYearTable(int feeYear, bool wales);

// What a build left the connection pricing from.
struct WorkingFeeScale {
    QString yearTable;      // the table asked for
    bool fromYearTable = false; // false: the year is not installed, the standing FeeScales prices
};

// The NHS working copy: the NHS rows, the private list in use (type "1") and
// the rows kept in every copy (type "99") of the fee year, for the region.
// When the year is not installed the connection prices from the standing
// list; the user is told so once per course (which year and region) and it is
// written to the diagnostic log. Other database errors are logged and passed
// over, as when the year is missing.
WorkingFeeScale loadFeeScale(const practice::Services &services, int feeYear, int course);

// The NHS working copy for a course, of the fee year of its fee date.
WorkingFeeScale loadCourseFeeScale(const practice::Services &services, int course);

// The private working copy: the NHS rows and the rows of the patient's private
// list, whose type becomes "1" in the copy whatever its number in the year.
WorkingFeeScale loadPrivateFeeScale(const practice::Services &services, int feeYear, const QString &listType,
                                    int course);

// The private list of a patient: the `Organisation ID` of the organisation
// named by the patient's `Contract`; the practice's own list "1" when the
// contract names none.
QString privateListTypeFor(db::Database &db, int patient);

} // namespace kest::chart
