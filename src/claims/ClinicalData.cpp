/*
 * Reads and writes the data items of a course on the two item tables. Hand entry from the clinical
 * data screen goes through courseOpenForEntry, which loads the course with its claim form and
 * refuses when the acceptance date is missing. The setters then call putDataItem or
 * removeDataItem. putDataItem always removes the matching items before inserting, so a code, or a
 * code and position, ends with one item per table.
 */
#include "claims/ClinicalData.h"

#include "chart/FeeLookup.h"
#include "claims/ClinicalDataCodes.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "practice/Services.h"

#include <stdexcept>

namespace kest::claims {

namespace {

// Every write and delete repeats over both tables, so they stay matched item for item.
const QString ItemTables[] = {QStringLiteral("Treatment"), QStringLiteral("TreatmentNew")};

// Built once, on first call, from clinicalDataCodes() as a quoted, comma-separated list such as
// '9301','9302'. It is put into the query text of an IN clause rather than bound.
QString codeListForSql()
{
    static const QString list = [] {
        QStringList quoted;
        for (const ClinicalDataCode &code : clinicalDataCodes())
            quoted << QLatin1Char('\'') + code.code + QLatin1Char('\'');
        return quoted.join(QLatin1Char(','));
    }();
    return list;
}

bool acceptanceDateRecorded(const practice::Services &services, const CourseForData &course)
{
    if (course.acceptance.isValid())
        return true;
    services.prompter.inform(QStringLiteral("Please check Acceptance date"), QStringLiteral("Information not recorded"));
    return false;
}

// The course when hand entry may write to it.
std::optional<CourseForData> courseOpenForEntry(const practice::Services &services, int course)
{
    // A course that does not exist gives nullopt without any prompt; only an existing course
    // lacking its acceptance date shows the message.
    std::optional<CourseForData> found = courseForData(services.db, course);
    if (found && !acceptanceDateRecorded(services, *found))
        return std::nullopt;
    return found;
}

} // namespace

std::vector<ClinicalDataItem> clinicalDataItems(db::Database &db, int course)
{
    // Only codes from this program's list are read, and only from TreatmentNew; Treatment is not
    // consulted.
    const db::ResultSet rows = db.query(
        QStringLiteral("SELECT id, TreatmentCode, Tooth, qty, AddTst FROM TreatmentNew "
                       "WHERE DummyIndex = ? AND TreatmentCode IN (%1) ORDER BY id")
            .arg(codeListForSql()),
        {course});
    std::vector<ClinicalDataItem> items;
    // Tooth is trimmed, so a position stored as "11 " comes back as "11" and compares equal to an
    // entry of positionsOf.
    for (const db::Row row : rows)
        items.push_back({row.int32(u"id"), row.text(u"TreatmentCode"), row.text(u"Tooth").trimmed(),
                         row.int32(u"qty"), row.text(u"AddTst")});
    return items;
}

std::optional<CourseForData> courseForData(db::Database &db, int course)
{
    const db::ResultSet rows = db.query(
        u"SELECT h.`FP17B HeaderIndex`, h.Patid, h.DateCreated, f.`Acceptance Date`, f.PDOB FROM `Treatment Header` h "
        u"LEFT JOIN `FP17B Header` f ON f.id = h.`FP17B HeaderIndex` WHERE h.id = ?",
        {course});
    if (rows.isEmpty())
        return std::nullopt;
    const db::Row row = rows.first();
    return CourseForData{course,
                         row.int32(u"FP17B HeaderIndex"),
                         row.int32(u"Patid"),
                         row.date(u"DateCreated"),
                         row.date(u"Acceptance Date"),
                         row.date(u"PDOB")};
}

void putDataItem(db::Database &db, const QDate &today, const CourseForData &course, const DataItemWrite &item)
{
    // A practice may map its codes to items this program has no caption for.
    const ClinicalDataCode *known = findClinicalDataCode(item.code);
    // A known code's own caption wins; otherwise the fee scale's short code fills both `Short Msg`
    // and `Code Description`.
    const QString caption = known ? known->caption : chart::shortCodeFor(db, item.code);
    db::Transaction transaction(db);
    // Clearing first makes this a replace: writing a count of 3 over an existing count of 2 leaves
    // one item of quantity 3, not two items. For a per-position item only that position's row
    // goes, so writing sextant "12" leaves "11" alone.
    removeDataItem(db, course.course, item.code, item.position);
    for (const QString &table : ItemTables)
        db.exec(QStringLiteral("INSERT INTO %1 (TreatmentCode, Type, DateCreated, qty, `FP17B HeaderIndex`, "
                               "DummyIndex, `Short Msg`, `Code Description`, `Dentist Fee`, `Patient Charges`, "
                               "`Full Dentist Fee`, `Full Patient Charges`, TeethNotationCount, deciduous, Tooth, "
                               "AddTst, FreeBees, `On Sheet`) "
                               "VALUES (?, '0', ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 1, ?, ?, ?, 0, 0)")
                    .arg(table),
                {item.code, today, item.quantity, course.form, course.course, caption, caption,
                 known && known->deciduous ? 1 : 0, item.position, db::SqlValue::textOrNull(item.value)});
    transaction.commit();
}

void removeDataItem(db::Database &db, int course, const QString &code, const QString &position)
{
    db::Transaction transaction(db);
    for (const QString &table : ItemTables)
        db.exec(QStringLiteral("DELETE FROM %1 WHERE TreatmentCode = ? AND DummyIndex = ? AND (? = '' OR Tooth = ?)")
                    .arg(table),
                {code, course, position, position});
    transaction.commit();
}

bool setTickEntry(const practice::Services &services, int course, const QString &code, bool ticked)
{
    const std::optional<CourseForData> open = courseOpenForEntry(services, course);
    if (!open)
        return false;
    // Unticking removes every item of the code, whatever its position.
    if (ticked)
        putDataItem(services.db, services.clock.today(), *open, {code, 1, {}, {}});
    else
        removeDataItem(services.db, course, code);
    return true;
}

bool setCountEntry(const practice::Services &services, int course, const QString &code, int count)
{
    const std::optional<CourseForData> open = courseOpenForEntry(services, course);
    if (!open)
        return false;
    // The count is written as given, zero included; nothing here removes the item for a zero
    // count.
    putDataItem(services.db, services.clock.today(), *open, {code, count, {}, {}});
    return true;
}

bool setPositionTick(const practice::Services &services, int course, const QString &code, const QString &position,
                     bool ticked)
{
    // Checked before the acceptance date, so a bad position throws even for a course that would be
    // refused.
    if (!positionsOf(code).contains(position))
        throw std::invalid_argument("not a position of " + code.toStdString() + ": " + position.toStdString());
    const std::optional<CourseForData> open = courseOpenForEntry(services, course);
    if (!open)
        return false;
    if (ticked)
        putDataItem(services.db, services.clock.today(), *open, {code, 1, position, {}});
    else
        removeDataItem(services.db, course, code, position);
    return true;
}

bool setBpeScore(const practice::Services &services, int course, const QString &sextant, const QString &score)
{
    // The sextant must be one of "11" to "16". An empty score passes so that it can clear the
    // sextant, while a score such as "5" throws.
    if (!positionsOf(BpeCode).contains(sextant) || (!score.isEmpty() && !bpeScores().contains(score)))
        throw std::invalid_argument("not a sextant score: " + sextant.toStdString() + " " + score.toStdString());
    const std::optional<CourseForData> open = courseOpenForEntry(services, course);
    if (!open)
        return false;
    if (score.isEmpty())
        removeDataItem(services.db, course, BpeCode, sextant);
    else
        putDataItem(services.db, services.clock.today(), *open, {BpeCode, 1, sextant, score});
    return true;
}

// Unlike the setters, there is no acceptance date check: the items go even when the claim form has
// no date.
void deleteEntry(db::Database &db, int course, const QString &code)
{
    removeDataItem(db, course, code);
}

} // namespace kest::claims
