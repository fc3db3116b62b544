/*
 * Decides which fee year prices a course and builds the connection's temporary `FeeScales` copy
 * from that year's table. The fee year comes from the course's deciding date and the practice's
 * `FeeMonth`; the table name comes from the year and the workstation's region. buildWorkingCopy
 * always drops the previous copy, then either fills a new copy from the year table or, when that
 * table is missing, leaves the standing table in use and warns once per course, region and year.
 * The NHS and private loaders differ only in their row filter and in whether types are rewritten
 * to "1".
 */
#include "chart/FeeScales.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/DiagnosticLog.h"
#include "db/Schema.h"
#include "db/TempTables.h"
#include "platform/Prompter.h"
#include "practice/PracticeSettings.h"
#include "practice/Regions.h"
#include "practice/Services.h"
#include "practice/Session.h"
#include "practice/WorkstationSettings.h"

namespace kest::chart {

namespace {

const QString LogPlace = QStringLiteral("LoadFeeScale");

// The key, e.g. "12/Wales 2024", is remembered in the session, so a later build with the same key
// neither logs nor prompts again.
void tellYearMissing(const practice::Services &services, int feeYear, bool wales, int course)
{
    const QString region = wales ? QStringLiteral("Wales") : QStringLiteral("England");
    const QString key = QStringLiteral("%1/%2 %3").arg(course).arg(region).arg(feeYear);
    if (services.session.missingFeeYearsTold.contains(key))
        return;
    services.session.missingFeeYearsTold.insert(key);
    services.log.write(LogPlace, QStringLiteral("fee year %1 for %2 is not installed: course %3 is priced from the "
                                                "standing FeeScales")
                                     .arg(feeYear)
                                     .arg(region)
                                     .arg(course));
    services.prompter.inform(QStringLiteral("The fees for %1, fee year %2, are not installed, so this course is priced "
                                            "from the standing fee scale.\n\nPlease ask your administrator to install "
                                            "the %2 fees for %1.")
                                 .arg(region)
                                 .arg(feeYear),
                             QStringLiteral("Fee year not installed"), platform::PromptIcon::Warning);
}

// Drops the working copy and builds it again from the year's rows that pass
// the filter; the private copy then names its list "1".
WorkingFeeScale buildWorkingCopy(const practice::Services &services, int feeYear, int course, const QString &filter,
                                 const db::Params &params, bool privateList)
{
    const bool wales = usesWelshFees(services.workstation);
    WorkingFeeScale result{feeYearTable(feeYear, wales)};
    db::Database &db = services.db;
    try {
        // Dropping first matters: `CREATE ... IF NOT EXISTS` would otherwise keep an older copy,
        // and when the year is missing the drop lets lookups fall back to the standing table.
        db::dropTemporary(db, db::TempTable::FeeScales);
        // feeYearTable answers empty for a year that is not four digits, so such a year is handled
        // like a missing table.
        if (result.yearTable.isEmpty() || !db::tableExistsQuietly(db, result.yearTable)) {
            tellYearMissing(services, feeYear, wales, course);
            return result;
        }
        // Lookups go by code in id order: the copy gets the key and that index.
        db.exec(QStringLiteral("CREATE TEMPORARY TABLE IF NOT EXISTS FeeScales (PRIMARY KEY (`id`), INDEX `Code` "
                               "(`Code`)) AS (SELECT * FROM %1 WHERE %2)")
                    .arg(db::quoteIdentifier(result.yearTable), filter),
                params);
        // Set only after the copy exists; if the following type rewrite throws, the result still
        // reports the year table.
        result.fromYearTable = true;
        // Only ever on the copy: without one this would rename the standing list's types.
        if (privateList)
            db.exec(QStringLiteral("UPDATE FeeScales SET Type = '1' WHERE Type <> '0'"));
    } catch (const db::DbError &e) {
        services.log.write(LogPlace, e.message());
    }
    return result;
}

} // namespace

int feeYearFor(const QDate &date, int feeMonth)
{
    // A two-digit year is read as 20xx, e.g. 24 becomes 2024. With feeMonth 4, 15 March 2024 gives
    // 2023 and 1 April 2024 gives 2024.
    int year = date.year();
    if (year >= 0 && year < 100)
        year += 2000;
    return date.month() < feeMonth ? year - 1 : year;
}

int feeYearFor(db::Database &db, const QDate &date)
{
    return feeYearFor(date, int(practice::getGlobalNumber(db, QStringLiteral("FeeMonth"))));
}

QDate feeDateOfCourse(db::Database &db, int course, bool privateCourse)
{
    // The first parameter picks the acceptance column inside `IF`. The join also requires the
    // form's `CurrentTmntHdrIndex` to name this course, so a form now claiming another course
    // gives a null date; the LEFT JOIN keeps courses that have no form.
    const db::ResultSet rows = db.query(
        QStringLiteral("SELECT h.DateCreated, IF(?, h.`PAcceptance Date`, f.`Acceptance Date`) AS accepted "
                       "FROM `Treatment Header` h LEFT JOIN `FP17B Header` f ON f.id = h.`FP17B HeaderIndex` "
                       "AND f.CurrentTmntHdrIndex = h.id WHERE h.id = ?"),
        {privateCourse ? 1 : 0, course});
    if (rows.isEmpty())
        return {};
    const QDate accepted = rows.first().date(u"accepted");
    // An empty QDate when the course id has no row.
    return accepted.isValid() ? accepted : rows.first().date(u"DateCreated");
}

bool usesWelshFees(const practice::WorkstationSettings &workstation)
{
    return workstation.region() == practice::region::Wales;
}

QString feeYearTable(int feeYear, bool wales)
{
    // E.g. 2024 with wales gives "wFeeScales2024"; 999 or 10000 give an empty name.
    if (feeYear < 1000 || feeYear > 9999)
        return {};
    return (wales ? QStringLiteral("wFeeScales") : QStringLiteral("FeeScales")) + QString::number(feeYear);
}

WorkingFeeScale loadFeeScale(const practice::Services &services, int feeYear, int course)
{
    return buildWorkingCopy(services, feeYear, course, QStringLiteral("(Type = '0') OR (Type = '1') OR (Type = '99')"),
                            {}, false);
}

WorkingFeeScale loadCourseFeeScale(const practice::Services &services, int course)
{
    return loadFeeScale(services, feeYearFor(services.db, feeDateOfCourse(services.db, course, false)), course);
}

WorkingFeeScale loadPrivateFeeScale(const practice::Services &services, int feeYear, const QString &listType, int course)
{
    // Type "99" rows are included only if the list type itself is "99"; the `true` rewrites every
    // non-NHS type in the copy to "1".
    return buildWorkingCopy(services, feeYear, course, QStringLiteral("Type = '0' OR Type = ?"), {listType}, true);
}

QString privateListTypeFor(db::Database &db, int patient)
{
    // The patient id is matched against `Payroll ID`; when the contract matches several
    // organisations, the lowest `Organisation ID` is taken.
    const auto organisation = db.scalar(
        QStringLiteral("SELECT o.`Organisation ID` FROM `Employee Data` e "
                       "INNER JOIN tblOrganisation o ON o.`Organisation` = e.`Contract` "
                       "WHERE e.`Payroll ID` = ? ORDER BY o.`Organisation ID` LIMIT 1"),
        {patient});
    return organisation.value_or(QStringLiteral("1"));
}

} // namespace kest::chart
