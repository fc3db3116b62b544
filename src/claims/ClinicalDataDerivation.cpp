/*
 * Works out a course's data items from its other treatment and its charting, only while the
 * practice switch is on. The per-course entry points also do nothing in Northern Ireland. They
 * open a transaction, load the course through courseToDerive, and run one or both passes.
 * runUpdateClinicalData writes denture items, writes items from the practice's code map, then
 * removes duplicate rows. runUpdateDmf writes decayed, missing and filled tooth counts taken from
 * the chart. A Writing value carries the connection and the day into every step, and all writes go
 * through putDataItem and removeDataItem.
 */
#include "claims/ClinicalDataDerivation.h"

#include "chart/TeethNotation.h"
#include "chart/ToothNotation.h"
#include "claims/AgeChecks.h"
#include "claims/ClinicalData.h"
#include "claims/ClinicalDataCodes.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "platform/Clock.h"
#include "practice/PracticeSettings.h"
#include "practice/Regions.h"
#include "practice/Services.h"
#include "practice/Session.h"

#include <QHash>
#include <QSet>
#include <map>

namespace kest::claims {

namespace {

// A course accepted before this date, or with no acceptance date, gets no DMF items, and any it
// has are removed.
const QDate DmfFirstAcceptance{2016, 4, 1};
const QString FillingsCode = QStringLiteral("9306");
const QString ExtractionsCode = QStringLiteral("9307");
// From this age every filled tooth counts as permanent; below DeciduousUnderAge every one counts
// as deciduous; between the two, each tooth number decides.
constexpr int PermanentFromAge = 12;
constexpr int DeciduousUnderAge = 7;

bool derivesInRegion(const practice::Services &services)
{
    return services.session.region != practice::region::NorthernIreland;
}

// What every step writes with: the connection, and the day the items are made.
struct Writing {
    db::Database &db;
    // Every item written in one run gets this date as its `DateCreated`.
    QDate today;
};

bool isDeciduousNumber(const QString &toothNumber)
{
    // Any first character above '4' makes the number deciduous, so "53" is deciduous and "36"
    // permanent. An empty number counts as permanent.
    return !toothNumber.isEmpty() && toothNumber.at(0) > QLatin1Char('4');
}

// ---- Dentures ------------------------------------------------------------------

struct DentureMaterial {
    QStringList codes;
    QString upper;
    QString lower;
};

// Each material pairs three denture treatment codes with its upper and lower data item codes.
const DentureMaterial DentureMaterials[] = {
    {{"2731", "2732", "2733"}, QStringLiteral("9309"), QStringLiteral("9310")},
    {{"2741", "2742", "2743"}, QStringLiteral("9311"), QStringLiteral("9312")},
};

void deriveDentures(const Writing &writing, const CourseForData &course)
{
    db::Database &db = writing.db;
    for (const DentureMaterial &material : DentureMaterials) {
        // Only the first two characters of Tooth are taken, so several items on one tooth give a
        // single row.
        const db::ResultSet teeth =
            db.query(u"SELECT DISTINCT LEFT(Tooth, 2) AS number FROM TreatmentNew WHERE DummyIndex = ? "
                     u"AND TreatmentCode IN (?, ?, ?) AND Tooth <> ''",
                     {course.course, material.codes[0], material.codes[1], material.codes[2]});
        bool upper = false;
        bool lower = false;
        for (const db::Row row : teeth) {
            const QString designation = chart::designationFromToothNumber(row.text(u"number"));
            upper = upper || designation.startsWith(QLatin1Char('U'));
            lower = lower || designation.startsWith(QLatin1Char('L'));
        }
        // When the material has no tooth at all, its existing upper and lower items stay as they
        // are, even ones entered by hand.
        if (!upper && !lower)
            continue;
        // Both items are cleared before writing. If the teeth now show only the upper arch, a
        // lower item left by an earlier run is removed.
        removeDataItem(db, course.course, material.upper);
        removeDataItem(db, course.course, material.lower);
        if (upper)
            putDataItem(db, writing.today, course, {material.upper, 1, {}, {}});
        if (lower)
            putDataItem(db, writing.today, course, {material.lower, 1, {}, {}});
    }
}

// ---- The code map ----------------------------------------------------------------

struct MappedTotal {
    bool tick = false;
    int total = 0;
};

std::map<QString, MappedTotal> mappedTotals(db::Database &db, int course)
{
    const db::ResultSet rows = db.query(
        u"SELECT tblclinicalcodemap.MapCode, tblclinicalcodemap.MapCatCode, tblclinicalcodemap.`Cat Code` AS CatCode, "
        u"qrySubQ.SumOfTeethNotationCount, qrySubQ.TreatmentCode, qrySubQ.SumQty "
        u"FROM tblclinicalcodemap INNER JOIN (SELECT TreatmentCode, SUM(TeethNotationCount) AS SumOfTeethNotationCount, "
        u"SUM(qty) AS SumQty FROM TreatmentNew WHERE DummyIndex = ? GROUP BY TreatmentCode) qrySubQ "
        u"ON qrySubQ.TreatmentCode = tblclinicalcodemap.Code ORDER BY tblclinicalcodemap.MapCode",
        {course});
    std::map<QString, MappedTotal> totals;
    for (const db::Row row : rows) {
        // Map codes are trimmed and their rows accumulate under one key; std::map then yields them
        // in code order.
        MappedTotal &mapped = totals[row.text(u"MapCode").trimmed()];
        // A single row with category "A" makes the whole map code a tick, whatever its other rows
        // say.
        if (row.text(u"MapCatCode") == u"A")
            mapped.tick = true;
        // Category "B" rows add their summed quantity and other rows their summed teeth count. For
        // example, a "B" code with quantities 2 and 1, plus another code with teeth counts
        // totalling 3, gives a total of 6.
        mapped.total += row.text(u"CatCode") == u"B" ? row.int32(u"SumQty") : row.int32(u"SumOfTeethNotationCount");
    }
    return totals;
}

void deriveMappedItems(const Writing &writing, const CourseForData &course)
{
    db::Database &db = writing.db;
    for (const auto &[code, mapped] : mappedTotals(db, course.course)) {
        if (mapped.tick) {
            // A tick code already on the course, whether entered by hand or written by an earlier
            // run, is left as it is, so its quantity is never reset.
            if (db.scalarInteger(u"SELECT COUNT(*) FROM TreatmentNew WHERE DummyIndex = ? AND TreatmentCode = ?",
                                 {course.course, code})
                == 0)
                putDataItem(db, writing.today, course, {code, 1, {}, {}});
        } else if (mapped.total > 0) {
            // Reached only for a total above zero, which replaces the code's item; a zero total
            // leaves any existing item untouched.
            putDataItem(db, writing.today, course, {code, mapped.total, {}, {}});
        }
    }
}

// Later rows of a code beginning with "9" go; per-position codes keep a row
// per position, and ordinary and free rows are kept apart.
void removeDuplicateCodes(db::Database &db, int course)
{
    // The three per-position codes, quoted for the NOT IN test below.
    const QString perPosition =
        QStringLiteral("'%1','%2','%3'").arg(OrthodonticQuadrantsCode, BpeCode, VisiblePlaqueCode);
    // A row is deleted when an earlier row (lower id) of the same course and code exists with the
    // same free status. For a per-position code the Tooth must match too, and `<=>` treats two
    // NULL Tooth values as equal. So 9301 at ids 10 and 14 keeps only 10, BPE at "11" and "12"
    // keeps both, and a free 9301 next to an ordinary one keeps both. Only codes starting "9" are
    // touched.
    for (const char *table : {"TreatmentNew", "Treatment"})
        db.exec(QStringLiteral("DELETE dup FROM %1 dup INNER JOIN %1 kept ON kept.DummyIndex = dup.DummyIndex "
                               "AND kept.TreatmentCode = dup.TreatmentCode AND kept.id < dup.id "
                               "AND (COALESCE(kept.FreeBees, 0) <> 0) = (COALESCE(dup.FreeBees, 0) <> 0) "
                               "AND (dup.TreatmentCode NOT IN (%2) OR kept.Tooth <=> dup.Tooth) "
                               "WHERE dup.DummyIndex = ? AND dup.TreatmentCode LIKE '9%'")
                    .arg(QLatin1String(table), perPosition),
                {course});
}

// ---- Decayed, missing and filled teeth ------------------------------------------

struct DentitionCounts {
    int permanent = 0;
    int deciduous = 0;
};

DentitionCounts countByTooth(const QSet<QString> &teeth)
{
    DentitionCounts counts;
    for (const QString &tooth : teeth)
        ++(isDeciduousNumber(tooth) ? counts.deciduous : counts.permanent);
    return counts;
}

struct ChartedTeeth {
    QSet<QString> decayed;
    QSet<QString> missing;
    QSet<QString> filled;
};

// The tooth number each charted tooth's item was written under: the
// deciduous numbers of the form's items, by course, graphic and position.
QHash<QString, QString> deciduousItemNumbers(db::Database &db, int form)
{
    QHash<QString, QString> numbers;
    // Reads items on any course of the form whose Tooth begins with 5 to 8. Each is keyed
    // "course/graphic/designation", so chartedTeeth can find the deciduous number an item used
    // from the chart's own course, chart index and tooth column.
    for (const db::Row row : db.query(u"SELECT DummyIndex, graphicidx, LEFT(Tooth, 2) AS number FROM TreatmentNew "
                                      u"WHERE `FP17B HeaderIndex` = ? AND LEFT(Tooth, 1) BETWEEN '5' AND '8'",
                                      {form})) {
        const QString number = row.text(u"number");
        numbers.insert(QStringLiteral("%1/%2/%3")
                           .arg(row.int32(u"DummyIndex"))
                           .arg(row.int32(u"graphicidx"))
                           .arg(chart::designationFromToothNumber(number)),
                       number);
    }
    return numbers;
}

ChartedTeeth chartedTeeth(db::Database &db, const CourseForData &course)
{
    const QHash<QString, QString> deciduous = deciduousItemNumbers(db, course.form);
    // Only chart entries of the form whose NHS code maps to the fillings or extractions data item
    // are read.
    const db::ResultSet rows = db.query(
        u"SELECT c.Tooth, c.TreatmentHdrIndex, c.ChartIndex, c.Completed, m.MapCode FROM ChartTreatment c "
        u"INNER JOIN tblclinicalcodemap m ON m.Code = c.NHSCode WHERE c.FP17Index = ? AND m.MapCode IN (?, ?)",
        {course.form, FillingsCode, ExtractionsCode});
    ChartedTeeth teeth;
    for (const db::Row row : rows) {
        const QString designation = row.text(u"Tooth").trimmed().toUpper();
        // Rows whose Tooth is not a tooth column are dropped before anything is counted.
        if (!chart::isToothColumn(designation))
            continue;
        const int chartCourse = row.int32(u"TreatmentHdrIndex");
        // When no deciduous item matches the chart entry, the number falls back to what
        // chart::toothNumberFromDesignation gives for the designation.
        const QString number = deciduous.value(
            QStringLiteral("%1/%2/%3").arg(chartCourse).arg(row.int32(u"ChartIndex")).arg(designation),
            chart::toothNumberFromDesignation(designation, false));
        // An extraction only ever makes a tooth missing, never decayed or filled.
        if (row.text(u"MapCode").trimmed() == ExtractionsCode) {
            teeth.missing.insert(number);
            continue;
        }
        // A filling charted on this course marks the tooth decayed, done or not; one charted on
        // another course of the form does not.
        if (chartCourse == course.course)
            teeth.decayed.insert(number);
        // Completed fillings from any course of the form count as filled, so one tooth can be both
        // decayed and filled.
        if (row.integer(u"Completed") == 1)
            teeth.filled.insert(number);
    }
    // A tooth that is also missing is not counted as filled: a filling on 36 followed by its
    // extraction leaves 36 in missing only.
    teeth.filled.subtract(teeth.missing);
    return teeth;
}

DentitionCounts filledCounts(const QSet<QString> &filled, int age)
{
    // For example, an age of 14 with five filled teeth gives five permanent and none deciduous,
    // whatever the tooth numbers.
    if (age >= PermanentFromAge)
        return {int(filled.size()), 0};
    if (age >= 0 && age < DeciduousUnderAge)
        return {0, int(filled.size())};
    // Ages 7 to 11, and an unknown age (-1), fall through to the tooth numbers.
    return countByTooth(filled);
}

void removeDmfItems(db::Database &db, int course)
{
    // All six DMF codes are removed, both permanent and deciduous.
    for (const bool deciduous : {false, true})
        for (const DmfCount count : {DmfCount::Decayed, DmfCount::Missing, DmfCount::Filled})
            removeDataItem(db, course, dmfCode(count, deciduous));
}

// The practice's switch; a practice without it gets it, switched on.
bool derivesAutomatically(db::Database &db)
{
    // Only the value 1 counts as switched on.
    return practice::ensureGlobalItem(db, practice::EnsuredItem::AutoClinicalUpdate) == 1;
}

// The course's facts when the practice derives its data sets; nullopt when
// it does not, or the course is gone.
std::optional<CourseForData> courseToDerive(db::Database &db, int course)
{
    if (!derivesAutomatically(db))
        return std::nullopt;
    return courseForData(db, course);
}

void runUpdateClinicalData(const Writing &writing, const CourseForData &facts)
{
    deriveDentures(writing, facts);
    deriveMappedItems(writing, facts);
    removeDuplicateCodes(writing.db, facts.course);
}

void runUpdateDmf(const Writing &writing, const CourseForData &facts)
{
    db::Database &db = writing.db;
    if (!facts.acceptance.isValid() || facts.acceptance < DmfFirstAcceptance) {
        removeDmfItems(db, facts.course);
        return;
    }
    const ChartedTeeth teeth = chartedTeeth(db, facts);
    // An age of -1 stands for no date of birth; it falls in neither of the age bands of
    // filledCounts and keeps the permanent items first.
    const int age = facts.dateOfBirth.isValid()
                        ? ageInYears(facts.dateOfBirth, facts.acceptance, writing.today)
                        : -1;
    const std::map<DmfCount, DentitionCounts> counts{{DmfCount::Decayed, countByTooth(teeth.decayed)},
                                                     {DmfCount::Missing, countByTooth(teeth.missing)},
                                                     {DmfCount::Filled, filledCounts(teeth.filled, age)}};
    // Under-7s get their deciduous items written first. The order decides the item ids, and
    // clinicalDataItems lists items in id order.
    const bool deciduousFirst = age >= 0 && age < DeciduousUnderAge;
    // All six codes are written, a count of 0 included, each replacing the earlier value.
    for (const bool deciduous : {deciduousFirst, !deciduousFirst})
        for (const DmfCount count : {DmfCount::Decayed, DmfCount::Missing, DmfCount::Filled}) {
            const DentitionCounts &n = counts.at(count);
            putDataItem(db, writing.today, facts,
                        {dmfCode(count, deciduous), deciduous ? n.deciduous : n.permanent, {}, {}});
        }
}

} // namespace

void updateClinicalData(const practice::Services &services, int course)
{
    if (!derivesInRegion(services))
        return;
    // The transaction is committed even when the switch is off or the course is gone and nothing
    // was written.
    db::Transaction transaction(services.db);
    if (const std::optional<CourseForData> facts = courseToDerive(services.db, course))
        runUpdateClinicalData({services.db, services.clock.today()}, *facts);
    transaction.commit();
}

void updateDmf(const practice::Services &services, int course)
{
    if (!derivesInRegion(services))
        return;
    db::Transaction transaction(services.db);
    if (const std::optional<CourseForData> facts = courseToDerive(services.db, course))
        runUpdateDmf({services.db, services.clock.today()}, *facts);
    transaction.commit();
}

void deriveClinicalData(const practice::Services &services, int course)
{
    if (!derivesInRegion(services))
        return;
    db::Transaction transaction(services.db);
    if (const std::optional<CourseForData> facts = courseToDerive(services.db, course)) {
        // Both passes share one transaction and one date, with the clinical data pass run before
        // the DMF pass.
        const Writing writing{services.db, services.clock.today()};
        runUpdateClinicalData(writing, *facts);
        runUpdateDmf(writing, *facts);
    }
    transaction.commit();
}

void deriveClinicalDataOfNhsCourses(db::Database &db, const QDate &today)
{
    // There is no region check here, unlike the per-course entry points; only the practice switch
    // stops this run.
    if (!derivesAutomatically(db))
        return;
    const Writing writing{db, today};
    // Only courses whose `PAcceptance Date` is NULL are processed, each in its own transaction, so
    // one course's changes commit before the next course starts.
    for (const db::Row row : db.query(u"SELECT id FROM `Treatment Header` WHERE `PAcceptance Date` IS NULL ORDER BY id")) {
        db::Transaction transaction(db);
        // A course id that no longer loads is skipped, and its empty transaction is still
        // committed.
        if (const std::optional<CourseForData> facts = courseForData(db, row.int32(u"id"))) {
            runUpdateClinicalData(writing, *facts);
            runUpdateDmf(writing, *facts);
        }
        transaction.commit();
    }
}

} // namespace kest::claims
