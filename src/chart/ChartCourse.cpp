/*
 * Loads, creates and steps through a claim form's courses (`Treatment Header` rows) for the chart.
 * Each course carries six BPE scores and 32 position labels, stored in columns named
 * "<designation>LBL". Those names come from chartDesignations, so a label's slot, its designation
 * and its column always line up. insertCourse creates rows, saveLabels rewrites every label column
 * at once, and stepChartRecord walks the id-descending list from chartRecords. addChartRecord
 * combines these, inserting a course and optionally copying its labels inside one transaction.
 */
#include "chart/ChartCourse.h"

#include "db/Database.h"
#include "db/Transaction.h"
#include "people/People.h"
#include "platform/Prompter.h"

namespace kest::chart {

namespace {

// Title shared by every chart-record message below.
const QString RecordsTitle = QStringLiteral("Clinical Charting");

QString labelColumn(int slot)
{
    // Slot 0 gives "UR1LBL". The slot must be 0..31, because std::array indexing here is
    // unchecked.
    return chartDesignations()[size_t(slot)] + QStringLiteral("LBL");
}

QString joinedLabelColumns()
{
    QStringList columns;
    for (int slot = 0; slot < 32; ++slot)
        columns << db::quoteIdentifier(labelColumn(slot));
    return columns.join(QStringLiteral(", "));
}

} // namespace

int labelSlot(Quadrant quadrant, int position)
{
    // Position runs 1..8, so a quadrant value of 1 with position 3 gives slot 10. A position
    // outside 1..8 would land in a neighbouring quadrant's slot.
    return int(quadrant) * 8 + position - 1;
}

const std::array<QString, 32> &chartDesignations()
{
    // Built once, on the first call, as a static local. Each quadrantCode plus position is placed
    // at that tooth's labelSlot, so the array follows labelSlot order, not loop order.
    static const std::array<QString, 32> designations = [] {
        std::array<QString, 32> all;
        for (Quadrant q : {Quadrant::UpperRight, Quadrant::UpperLeft, Quadrant::LowerLeft, Quadrant::LowerRight})
            for (int position = 1; position <= 8; ++position)
                all[size_t(labelSlot(q, position))] = quadrantCode(q) + QString::number(position);
        return all;
    }();
    return designations;
}

int insertCourse(db::Database &db, const NewCourse &course, const QDateTime &now)
{
    // The order must match the column list: six fixed values, then the six BPE scores, filling the
    // twelve placeholders. A dentist of 0 and empty scores go in as Null. DateCreated takes only
    // the date, theDateCreated the full timestamp.
    db::Params params{course.patient, course.form, db::SqlValue::idOrNull(course.dentist),
                      db::SqlValue::flag(course.part7), now.date(), now};
    for (const QString &score : course.bpe)
        params.push_back(db::SqlValue::textOrNull(score));
    db.exec(QStringLiteral("INSERT INTO `Treatment Header` (`Patid`, `FP17B HeaderIndex`, `TheDentist`, "
                           "`Part7BCExist`, `DateCreated`, `theDateCreated`, `BPE1`, `BPE2`, `BPE3`, `BPE4`, `BPE5`, "
                           "`BPE6`) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            params);
    return int(db.lastInsertId());
}

std::optional<ChartCourse> loadChartCourse(db::Database &db, int course)
{
    const db::ResultSet rows = db.query(
        QStringLiteral("SELECT `id`, `FP17B HeaderIndex`, `Patid`, `TheDentist`, `Part7BCExist`, `DateCreated`, "
                       "`BPE1`, `BPE2`, `BPE3`, `BPE4`, `BPE5`, `BPE6`, %1 FROM `Treatment Header` WHERE `id` = ?")
            .arg(joinedLabelColumns()),
        {course});
    // An unknown course id gives nullopt.
    if (rows.isEmpty())
        return std::nullopt;
    const db::Row row = rows.first();
    ChartCourse c;
    c.id = row.int32(u"id");
    c.form = row.int32(u"FP17B HeaderIndex");
    c.patient = row.int32(u"Patid");
    c.dentist = row.int32(u"TheDentist");
    c.part7 = row.flag(u"Part7BCExist");
    c.created = row.date(u"DateCreated");
    // BPE and label text are trimmed, so surrounding spaces never reach the caller.
    for (int i = 0; i < 6; ++i)
        c.bpe[size_t(i)] = row.text(QStringLiteral("BPE%1").arg(i + 1)).trimmed();
    for (int slot = 0; slot < 32; ++slot)
        c.labels[size_t(slot)] = row.text(labelColumn(slot)).trimmed();
    return c;
}

// Every label column is written, so an empty label clears its column to Null.
void saveLabels(db::Database &db, int course, const PositionLabels &labels)
{
    QStringList assignments;
    db::Params params;
    for (int slot = 0; slot < 32; ++slot) {
        assignments << db::quoteIdentifier(labelColumn(slot)) + QStringLiteral(" = ?");
        params.push_back(db::SqlValue::textOrNull(labels[size_t(slot)]));
    }
    // The course id goes last, matching the WHERE placeholder that follows the 32 SET
    // placeholders.
    params.emplace_back(course);
    db.exec(QStringLiteral("UPDATE `Treatment Header` SET %1 WHERE `id` = ?").arg(assignments.join(QStringLiteral(", "))),
            params);
}

QString chartHeading(db::Database &db, const ChartCourse &course)
{
    const db::ResultSet form = db.query(
        QStringLiteral("SELECT `PTitle`, `PFirst Forename`, `PSurname` FROM `FP17B Header` WHERE `id` = ?"), {course.form});
    QStringList patient;
    // A missing form, or empty name parts, leave those parts out. The rest are joined with single
    // spaces, so a title and surname with no forename give just those two words.
    if (!form.isEmpty())
        for (const char16_t *column : {u"PTitle", u"PFirst Forename", u"PSurname"}) {
            const QString part = form.first().text(column).trimmed();
            if (!part.isEmpty())
                patient << part;
        }
    return QStringLiteral("Dentist: ") + people::dentistName(db, course.dentist) + QStringLiteral("  Patient: ")
        + patient.join(QLatin1Char(' '));
}

QDate dateOfBirthOnForm(db::Database &db, int form)
{
    const db::ResultSet rows = db.query(QStringLiteral("SELECT `PDOB` FROM `FP17B Header` WHERE `id` = ?"), {form});
    return rows.isEmpty() ? QDate() : rows.first().date(u"PDOB");
}

std::vector<ChartRecord> chartRecords(db::Database &db, int form)
{
    std::vector<ChartRecord> records;
    for (const db::Row row : db.query(QStringLiteral("SELECT `DateCreated`, `id` FROM `Treatment Header` "
                                                     "WHERE `FP17B HeaderIndex` = ? ORDER BY `id` DESC"),
                                      {form}))
        records.push_back({row.int32(u"id"), row.date(u"DateCreated")});
    return records;
}

void tellNoRecord(platform::Prompter &prompter)
{
    prompter.inform(QStringLiteral("Either you have not selected a Patient or there is no further record for this "
                                   "patient go back to previous record and select new treatment if you wish to "
                                   "record new treatment"),
                    RecordsTitle);
}

std::optional<int> stepChartRecord(db::Database &db, platform::Prompter &prompter, int form, int course,
                                   RecordStep step)
{
    const std::vector<ChartRecord> records = chartRecords(db, form); // newest first
    const auto at = std::find_if(records.begin(), records.end(), [&](const ChartRecord &r) { return r.course == course; });
    // A course that is not on this form is reported the same way as having no record.
    if (at == records.end()) {
        tellNoRecord(prompter);
        return std::nullopt;
    }
    // Records run newest first, so Previous moves to at+1, the older course. With ids 12, 9 and 5,
    // course 9 steps Previous to 5 and Next to 12. From 5, Previous reports the first record
    // instead.
    if (step == RecordStep::Previous) {
        if (at + 1 == records.end()) {
            prompter.inform(QStringLiteral("This is the first record for this patient"), RecordsTitle);
            return std::nullopt;
        }
        return (at + 1)->course;
    }
    if (at == records.begin()) {
        prompter.inform(QStringLiteral("This is the last record for this patient"), RecordsTitle);
        return std::nullopt;
    }
    return (at - 1)->course;
}

int addChartRecord(db::Database &db, platform::Prompter &prompter, const ChartCourse &current, const BpeScores &bpe,
                   const QDateTime &now)
{
    // The question is asked before the transaction opens, so no transaction stays open while
    // waiting on the user.
    const bool keepLabels = prompter.askYesNo(QStringLiteral("Do you wish to keep current Teeth Labeling"));
    db::Transaction transaction(db);
    // Patient, form, dentist and Part 7 flag are copied from the current course; only the BPE
    // scores come from the caller.
    const int course = insertCourse(db, {current.patient, current.form, current.dentist, current.part7, bpe}, now);
    if (keepLabels)
        saveLabels(db, course, current.labels);
    // The insert and the label copy commit together.
    transaction.commit();
    return course;
}

} // namespace kest::chart
