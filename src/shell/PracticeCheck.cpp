/*
 * Finds and mends two kinds of inconsistency from two fixed tables: rows whose parent row is gone,
 * and counters in tblGlobalSysConfig behind the numbers already used. Each RowCheck is a set of
 * SQL fragments spliced around a shared FROM clause, so the count, the examples and the removal
 * all select the same rows; each CounterCheck pairs a counter item with a query for the highest
 * number used. checkPractice runs the row checks, then the counter checks, and returns only what
 * it found. repairPractice reruns the counter checks inside its transaction, raises lagging
 * counters, writes out and deletes RemoveRows rows, and finally rechecks everything.
 */
#include "shell/PracticeCheck.h"

#include "db/Backup.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "practice/PracticeSettings.h"

#include <QSaveFile>

namespace kest::shell {

namespace {

// Caps the examples fetched per finding; the count still covers every matching row.
constexpr int ExamplesShown = 10;

// Rows that point at a row that is gone. `lost` is a condition on the row
// (alias r) naming what is missing; `example` says which row it is.
struct RowCheck {
    // Also used, lower-cased, in the repair summary.
    const char *fault;
    const char *table;
    // An integer column: it orders the examples, and removeRows reads it as a number to name the
    // rows it deletes.
    const char *key;
    // Spliced into statement text unquoted, like example, so only fixed fragments belong here.
    const char *lost;
    const char *example;
    Mend mend;
};

// Findings come out in this order. The claim check has no IS NOT NULL guard, so a claim whose `id`
// is null also counts as lost, which is why its example spells out '(none)'.
const RowCheck RowChecks[] = {
    {"Treatment items (Treatment) whose course is gone", "Treatment", "id",
     "r.`DummyIndex` IS NOT NULL AND NOT EXISTS (SELECT 1 FROM `Treatment Header` h WHERE h.`id` = r.`DummyIndex`)",
     "CONCAT('item ', r.`id`, ' of course ', r.`DummyIndex`)", Mend::RemoveRows},
    {"Treatment items (TreatmentNew) whose course is gone", "TreatmentNew", "id",
     "r.`DummyIndex` IS NOT NULL AND NOT EXISTS (SELECT 1 FROM `Treatment Header` h WHERE h.`id` = r.`DummyIndex`)",
     "CONCAT('item ', r.`id`, ' of course ', r.`DummyIndex`)", Mend::RemoveRows},
    {"Approval charting whose course is gone", "Approval Charting", "id",
     "r.`TreatmentIndexHeader` IS NOT NULL AND NOT EXISTS (SELECT 1 FROM `Treatment Header` h "
     "WHERE h.`id` = r.`TreatmentIndexHeader`)",
     "CONCAT('row ', r.`id`, ' of course ', r.`TreatmentIndexHeader`)", Mend::RemoveRows},
    {"Tooth surface findings whose assessment is gone", "ToothSurfOHA", "id",
     "r.`DummyIndex` IS NOT NULL AND NOT EXISTS (SELECT 1 FROM `tblPerio` a WHERE a.`id` = r.`DummyIndex`)",
     "CONCAT('row ', r.`id`, ' of assessment ', r.`DummyIndex`)", Mend::RemoveRows},
    {"Care codes whose assessment is gone", "tbl_tmptstcode", "id",
     "r.`perioid` IS NOT NULL AND NOT EXISTS (SELECT 1 FROM `tblPerio` a WHERE a.`id` = r.`perioid`)",
     "CONCAT('row ', r.`id`, ' of assessment ', r.`perioid`)", Mend::RemoveRows},
    {"Claims whose claim form is gone", "Claim Header", "Myid",
     "NOT EXISTS (SELECT 1 FROM `FP17B Header` f WHERE f.`id` = r.`id`)",
     "CONCAT('claim ', COALESCE(r.`Claim id`, '(none)'), ' of form ', COALESCE(r.`id`, '(none)'))", Mend::ReportOnly},
    {"Postings whose account holder is gone", "Transaction", "id",
     "r.`AccountHolder` IS NOT NULL AND NOT EXISTS (SELECT 1 FROM `Employee Data` p "
     "WHERE p.`Payroll ID` = r.`AccountHolder`)",
     "CONCAT('posting ', r.`id`, ' of patient ', r.`AccountHolder`)", Mend::ReportOnly},
    {"Courses whose patient is gone", "Treatment Header", "id",
     "r.`Patid` IS NOT NULL AND NOT EXISTS (SELECT 1 FROM `Employee Data` p WHERE p.`Payroll ID` = r.`Patid`)",
     "CONCAT('course ', r.`id`, ' of patient ', r.`Patid`)", Mend::ReportOnly},
    {"Clinical notes whose patient is gone", "tblPatientNotes", "id",
     "r.`PatientIndex` IS NOT NULL AND NOT EXISTS (SELECT 1 FROM `Employee Data` p "
     "WHERE p.`Payroll ID` = r.`PatientIndex`)",
     "CONCAT('note ', r.`id`, ' of patient ', r.`PatientIndex`)", Mend::ReportOnly},
    {"Medical histories whose patient is gone", "tblMedicalHistory", "id",
     "r.`Patid` IS NOT NULL AND NOT EXISTS (SELECT 1 FROM `Employee Data` p WHERE p.`Payroll ID` = r.`Patid`)",
     "CONCAT('history ', r.`id`, ' of patient ', r.`Patid`)", Mend::ReportOnly},
};

// A practice counter and the highest number its tables hold. A counter
// holds either the next number it hands out or the last one it handed out.
struct CounterCheck {
    const char *item;
    const char *what;
    // A query answering one value; only the ClaimNo query turns an empty table into 0.
    const char *highestUsed;
    // True when the counter holds the next number to hand out, so it must be above the highest
    // used; false when it holds the last one.
    bool holdsNext;
};

const CounterCheck CounterChecks[] = {
    {"PatNo", "patient numbers", "SELECT MAX(`Payroll ID`) FROM `Employee Data`", true},
    {"ClaimNo", "claim numbers",
     "SELECT GREATEST(COALESCE((SELECT MAX(`Claim id`) FROM `Claim Header`), 0), "
     "COALESCE((SELECT MAX(`ClaimNo`) FROM `FP17B Header`), 0))",
     true},
    {"A0DPBx", "interchange file numbers", "SELECT MAX(`FileNo`) FROM `ClaimBuild`", true},
    {"ClaimBuildSerialNo", "claim build serial numbers", "SELECT MAX(`SerialNo`) FROM `ClaimBuild`", false},
};

QString text(const char *fixed)
{
    return QString::fromLatin1(fixed);
}

// Shared by the count, example and removal queries so all three select the same rows through alias
// r.
QString fromClause(const RowCheck &check)
{
    return QStringLiteral(" FROM %1 r WHERE %2").arg(db::quoteIdentifier(text(check.table)),
                                                     text(check.lost));
}

std::optional<CheckFinding> checkRows(db::Database &db, const RowCheck &check)
{
    const qint64 count = db.scalarInteger(QStringLiteral("SELECT COUNT(*)") + fromClause(check));
    // No matching rows means no finding and no example query.
    if (count == 0)
        return std::nullopt;
    CheckFinding finding{text(check.fault), count, {}, check.mend};
    for (const db::Row row : db.query(QStringLiteral("SELECT %1 AS example").arg(text(check.example))
                                      + fromClause(check)
                                      + QStringLiteral(" ORDER BY r.%1 LIMIT %2")
                                            .arg(db::quoteIdentifier(text(check.key)))
                                            .arg(ExamplesShown)))
        finding.examples << row.text(u"example");
    return finding;
}

// The lowest value the counter may hold, given the numbers already used.
qint64 lowestSafeValue(db::Database &db, const CounterCheck &check)
{
    const qint64 highest = db.scalarInteger(text(check.highestUsed));
    // E.g. highest patient number 500: PatNo must be at least 501, while ClaimBuildSerialNo,
    // holding the last number, needs only 500.
    return check.holdsNext ? highest + 1 : highest;
}

std::optional<CheckFinding> checkCounter(db::Database &db, const CounterCheck &check)
{
    const QString item = text(check.item);
    // Only the row with the lowest id is read when the item occurs more than once.
    const db::ResultSet rows = db.query(u"SELECT `NumberValue` FROM `tblGlobalSysConfig` WHERE `Item` = ? ORDER BY `id` LIMIT 1",
                                        {item});
    // A missing counter is reported with count 1 and is never created by a repair.
    if (rows.isEmpty())
        return CheckFinding{QStringLiteral("The counter %1 (%2) is missing").arg(item, text(check.what)), 1,
                            {}, Mend::ReportOnly};
    const qint64 value = rows.first().integer(u"NumberValue");
    const qint64 lowest = lowestSafeValue(db, check);
    if (value >= lowest)
        return std::nullopt;
    // The count is the shortfall, e.g. value 495 against lowest 501 gives 6.
    return CheckFinding{QStringLiteral("The counter %1 (%2) is behind the numbers already used").arg(item, text(check.what)),
                        lowest - value,
                        {QStringLiteral("counter %1, lowest safe value %2").arg(value).arg(lowest)},
                        Mend::RaiseCounter};
}

// Raised, never lowered: a workstation may take a number meanwhile.
QString raiseCounter(db::Database &db, const CounterCheck &check)
{
    // Recomputed inside the repair's transaction rather than taken from the finding.
    const qint64 lowest = lowestSafeValue(db, check);
    // A null value counts as 0, the value only rises, and every row with the item is updated, not
    // only the one checkCounter read.
    db.exec(u"UPDATE `tblGlobalSysConfig` SET `NumberValue` = GREATEST(COALESCE(`NumberValue`, 0), ?) WHERE `Item` = ?",
            {lowest, text(check.item)});
    return QStringLiteral("raised the counter %1 to %2").arg(text(check.item)).arg(lowest);
}

// The rows are locked and named by key first, so exactly the rows written out are removed.
QString removeRows(db::Database &db, const RowCheck &check, QSaveFile &removed)
{
    const QString key = db::quoteIdentifier(text(check.key));
    db::Params keys;
    QStringList marks;
    // FOR UPDATE locks the selected rows for the rest of the transaction; the delete then names
    // them by key, so rows that start matching later are not touched.
    for (const db::Row row : db.query(QStringLiteral("SELECT r.%1 AS k").arg(key) + fromClause(check)
                                      + QStringLiteral(" FOR UPDATE"))) {
        keys.emplace_back(row.integer(u"k"));
        marks << QStringLiteral("?");
    }
    if (keys.empty())
        return {};
    // One placeholder per key, e.g. three rows give `id` IN (?,?,?).
    const QString named = QStringLiteral("%1 IN (%2)").arg(key, marks.join(u','));
    db::writeRowsAsSql(db, removed, text(check.table), named, keys);
    const qint64 gone = db.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(db::quoteIdentifier(text(check.table)), named),
                                keys);
    // E.g. "removed 3 treatment items (treatment) whose course is gone"; the empty result above
    // tells the caller nothing was removed.
    return QStringLiteral("removed %1 %2").arg(gone).arg(QString::fromLatin1(check.fault).toLower());
}

} // namespace

std::vector<CheckFinding> checkPractice(db::Database &db)
{
    std::vector<CheckFinding> findings;
    for (const RowCheck &check : RowChecks)
        if (auto finding = checkRows(db, check))
            findings.push_back(*finding);
    for (const CounterCheck &check : CounterChecks)
        if (auto finding = checkCounter(db, check))
            findings.push_back(*finding);
    return findings;
}

RepairOutcome repairPractice(db::Database &db, QSaveFile &removed)
{
    RepairOutcome outcome;
    db::Transaction transaction(db);
    // Missing counters are ReportOnly and are skipped; only counters found behind are raised.
    for (const CounterCheck &check : CounterChecks)
        if (const auto finding = checkCounter(db, check); finding && finding->mend == Mend::RaiseCounter)
            outcome.done << raiseCounter(db, check);
    bool anyRemoved = false;
    for (const RowCheck &check : RowChecks) {
        // Report-only row checks are never touched by a repair.
        if (check.mend != Mend::RemoveRows)
            continue;
        if (const QString done = removeRows(db, check, removed); !done.isEmpty()) {
            outcome.done << done;
            anyRemoved = true;
        }
    }
    // A failed commit throws DbError before transaction.commit is reached, so the deletes are not
    // committed.
    if (anyRemoved && !removed.commit())
        throw db::DbError(QStringLiteral("%1 cannot be written: %2").arg(removed.fileName(), removed.errorString()));
    // With nothing removed the partly made file is discarded.
    if (!anyRemoved)
        removed.cancelWriting();
    transaction.commit();
    if (anyRemoved)
        outcome.done << QStringLiteral("the rows removed are kept in %1").arg(removed.fileName());
    // Rechecked after the commit, so left holds the report-only findings and anything the repair
    // could not mend.
    outcome.left = checkPractice(db);
    return outcome;
}

} // namespace kest::shell
