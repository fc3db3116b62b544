/*
 * Reads and writes the gum records in `tblPerio`. A course's BPE is kept both in the `Treatment
 * Header` BPE columns and in its newest `tblPerio` row found by `TntHdrIdx`. Per-tooth records are
 * found by `ChartIndex` and `theTooth` and grouped under `ExamNu`. Each multi-statement write runs
 * inside a db::Transaction that is committed only at its end. Examination numbers come from a
 * practice-wide counter through nextExamNumber. duplicatePerio runs its checks and questions
 * through the Prompter, may hand over to the full perio program, and otherwise copies tooth rows
 * in one INSERT ... SELECT.
 */
#include "chart/Perio.h"

#include "db/Database.h"
#include "db/Transaction.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Prompter.h"
#include "practice/PracticeSettings.h"
#include "practice/Services.h"
#include "practice/SiblingPrograms.h"
#include "practice/WorkstationSettings.h"

namespace kest::chart {

namespace {

// Per-tooth rows name a tooth; the course's BPE (and assessment) row does not.
const QString ToothRows = QStringLiteral("`theTooth` IS NOT NULL AND `theTooth` <> ''");

// The six sector columns come first and the six marker columns after; duplicatePerio uses this
// list as both its insert and select lists, so the columns pair up by position.
const QString SiteColumns = QStringLiteral("`Sector1`, `Sector2`, `Sector3`, `Sector4`, `Sector5`, `Sector6`, "
                                           "`SColor1`, `SColor2`, `SColor3`, `SColor4`, `SColor5`, `SColor6`");

// Sites are 0-based and columns 1-based: site 0 is `Sector1`, site 5 is `Sector6`.
QString siteColumn(int site)
{
    return QStringLiteral("Sector%1").arg(site + 1);
}

QString markerColumn(int site)
{
    return QStringLiteral("SColor%1").arg(site + 1);
}

// Expects a row with the columns SelectTooth selects; the tooth is trimmed so it compares with the
// tooth names callers pass.
PerioTooth toothFrom(const db::Row &row)
{
    PerioTooth t;
    t.id = row.int32(u"id");
    t.chart = row.int32(u"ChartIndex");
    t.exam = row.int32(u"ExamNu");
    t.patient = row.int32(u"Patid");
    t.tooth = row.text(u"theTooth").trimmed();
    for (int site = 0; site < 6; ++site) {
        t.sites[size_t(site)] = row.text(siteColumn(site));
        t.markers[size_t(site)] = row.int32(markerColumn(site));
    }
    t.notes = row.text(u"Notes");
    t.created = row.dateTime(u"theDateCreated");
    return t;
}

// The trailing space lets callers append their WHERE clause directly.
const QString SelectTooth = QStringLiteral("SELECT `id`, `ChartIndex`, `ExamNu`, `Patid`, `theTooth`, %1, `Notes`, "
                                           "`theDateCreated` FROM `tblPerio` ")
                                .arg(SiteColumns);

// Counts only rows naming a tooth, so a chart holding just its BPE row has no examination here.
bool chartHasToothRows(db::Database &db, int chart)
{
    return db.scalarInteger(QStringLiteral("SELECT COUNT(*) FROM `tblPerio` WHERE `ChartIndex` = ? AND ") + ToothRows,
                            {chart})
        > 0;
}

// Whether the full perio program recorded more about the chart's examination
// than the rows this program copies.
bool hasFullPerioDetail(db::Database &db, int chart)
{
    // Links the chart's tooth rows to `tblPerioSector` by examination number; a sector row with
    // any of the four columns set is enough.
    return db.scalarInteger(QStringLiteral("SELECT COUNT(*) FROM `tblPerioSector` s WHERE s.`SecExamNu` IN "
                                           "(SELECT `ExamNu` FROM `tblPerio` WHERE `ChartIndex` = ? AND %1) AND "
                                           "(s.`Recession` IS NOT NULL OR s.`Furcation` IS NOT NULL OR "
                                           "s.`Inflammation` IS NOT NULL OR s.`Hygiene` IS NOT NULL)")
                                .arg(ToothRows),
                            {chart})
        > 0;
}

} // namespace

QString nextBpeScore(const QString &score)
{
    const QString s = score.trimmed();
    // "*" is read as 6, so it steps to 7 and wraps to "0"; "4" steps to 5 and becomes "*"; an
    // empty or non-numeric box reads as 0 and becomes "1".
    const int value = (s == QLatin1String("*") ? 6 : s.toInt()) + 1;
    if (value == 5)
        return QStringLiteral("*");
    if (value >= 6 || value < 0)
        return QStringLiteral("0");
    return QString::number(value);
}

BpeScores loadBpe(db::Database &db, const ChartCourse &course)
{
    // Takes the newest row carrying the course in `TntHdrIdx`, whatever its Type.
    const db::ResultSet rows = db.query(
        QStringLiteral("SELECT `Sector1`, `Sector2`, `Sector3`, `Sector4`, `Sector5`, `Sector6` FROM `tblPerio` "
                       "WHERE `TntHdrIdx` = ? ORDER BY `id` DESC LIMIT 1"),
        {course.id});
    // With no such row the scores come from the course's own boxes.
    if (rows.isEmpty())
        return course.bpe;
    BpeScores scores;
    for (int i = 0; i < 6; ++i)
        scores[size_t(i)] = rows.first().text(siteColumn(i)).trimmed();
    return scores;
}

void writeCourseBpe(db::Database &db, int course, const BpeScores &scores)
{
    db::Params values;
    for (const QString &score : scores)
        values.push_back(db::SqlValue::textOrNull(score));
    // The course id goes last to match the `WHERE id = ?` placeholder after the six scores.
    values.emplace_back(course);
    db.exec(QStringLiteral("UPDATE `Treatment Header` SET `BPE1` = ?, `BPE2` = ?, `BPE3` = ?, `BPE4` = ?, `BPE5` = ?, "
                           "`BPE6` = ? WHERE `id` = ?"),
            values);
}

void saveBpe(db::Database &db, const ChartCourse &course, const BpeScores &scores)
{
    // Both the header boxes and the `tblPerio` row change inside one transaction; the FOR UPDATE
    // below locks the existing row until the commit.
    db::Transaction transaction(db);
    writeCourseBpe(db, course.id, scores);
    db::Params values;
    for (const QString &score : scores)
        values.push_back(db::SqlValue::textOrNull(score));
    const db::ResultSet row = db.query(
        QStringLiteral("SELECT `id` FROM `tblPerio` WHERE `TntHdrIdx` = ? ORDER BY `id` DESC LIMIT 1 FOR UPDATE"),
        {course.id});
    if (row.isEmpty()) {
        // A new BPE row takes the course id as both `TntHdrIdx` and `ChartIndex`; its scores are
        // written by the UPDATE below, as for an existing row.
        db.exec(QStringLiteral("INSERT INTO `tblPerio` (`TntHdrIdx`, `ChartIndex`, `Type`, `Patid`) "
                               "VALUES (?, ?, 'BPE', ?)"),
                {course.id, course.id, course.patient});
    }
    // lastInsertId is read before any other statement so that it belongs to the insert just made.
    const int id = row.isEmpty() ? int(db.lastInsertId()) : row.first().int32(u"id");
    // Copied so the row id can be appended after the six scores.
    db::Params perio = values;
    perio.emplace_back(id);
    db.exec(QStringLiteral("UPDATE `tblPerio` SET `Sector1` = ?, `Sector2` = ?, `Sector3` = ?, `Sector4` = ?, "
                           "`Sector5` = ?, `Sector6` = ? WHERE `id` = ?"),
            perio);
    transaction.commit();
}

std::vector<BpeGuide> bpeGuide(db::Database &db)
{
    std::vector<BpeGuide> guide;
    for (const db::Row row : db.query(u"SELECT `ScaleCode`, `Desc` FROM `tblBPE_ScaleCode` ORDER BY `ScaleCode`"))
        guide.push_back({row.text(u"ScaleCode"), row.text(u"Desc")});
    return guide;
}

bool isProbeReading(const QString &site)
{
    // An empty site is accepted as "not read yet". "7" is accepted, while "16", "-1" and "3.5" are
    // rejected (the last fails toInt).
    const QString text = site.trimmed();
    if (text.isEmpty())
        return true;
    bool whole = false;
    const int millimetres = text.toInt(&whole);
    return whole && millimetres >= 0 && millimetres <= DeepestProbeReading;
}

int nextExamNumber(db::Database &db)
{
    const QString item = QStringLiteral("Perio");
    // The setting is made to exist before a block is reserved from it.
    practice::ensureGlobalItem(db, item, QStringLiteral("Last periodontal examination number"));
    // The number is the reservation's value plus one; with no value the result is 1.
    return int(practice::reserveGlobalCounterBlock(db, item, 1).value_or(0) + 1);
}

PerioTooth loadPerioTooth(db::Database &db, const ChartCourse &course, const QString &tooth)
{
    const db::ResultSet rows = db.query(
        SelectTooth + QStringLiteral("WHERE `ChartIndex` = ? AND `theTooth` = ? ORDER BY `id` DESC LIMIT 1"),
        {course.id, tooth});
    // Several rows for the same tooth resolve to the newest by id.
    if (!rows.isEmpty())
        return toothFrom(rows.first());
    // A fresh record keeps id 0 and exam 0, so savePerioTooth treats it as new.
    PerioTooth fresh;
    fresh.chart = course.id;
    fresh.patient = course.patient;
    fresh.tooth = tooth;
    return fresh;
}

std::vector<PerioTooth> perioTeeth(db::Database &db, int chart)
{
    std::vector<PerioTooth> teeth;
    for (const db::Row row : db.query(SelectTooth + QStringLiteral("WHERE `ChartIndex` = ? AND ") + ToothRows
                                          + QStringLiteral(" ORDER BY `id`"),
                                      {chart}))
        teeth.push_back(toothFrom(row));
    return teeth;
}

void savePerioTooth(db::Database &db, PerioTooth &tooth, const QDateTime &now)
{
    db::Transaction transaction(db);
    // A new tooth gets a bare row first so that it has an id; the UPDATE below then writes its
    // sites, markers and notes, the same as for a stored tooth.
    if (tooth.id == 0) {
        // The chart's examination: the number its other teeth carry, else a new one.
        tooth.exam = int(db.scalarInteger(QStringLiteral("SELECT MAX(`ExamNu`) FROM `tblPerio` WHERE `ChartIndex` = ? "
                                                         "AND ")
                                              + ToothRows,
                                          {tooth.chart}));
        // The chart has no tooth rows yet, so the tooth opens a new examination from the counter.
        if (tooth.exam == 0)
            tooth.exam = nextExamNumber(db);
        // The record is updated in place (exam, created and id), so the caller's copy saves as an
        // existing row next time.
        tooth.created = now;
        db.exec(QStringLiteral("INSERT INTO `tblPerio` (`ChartIndex`, `ExamNu`, `Patid`, `theTooth`, `theDateCreated`) "
                               "VALUES (?, ?, ?, ?, ?)"),
                {tooth.chart, tooth.exam, tooth.patient, tooth.tooth, now});
        tooth.id = int(db.lastInsertId());
    }
    db::Params params;
    for (const QString &site : tooth.sites)
        params.push_back(db::SqlValue::textOrNull(site.trimmed()));
    for (int marker : tooth.markers)
        params.emplace_back(marker);
    params.push_back(db::SqlValue::textOrNull(tooth.notes));
    params.emplace_back(tooth.id);
    db.exec(QStringLiteral("UPDATE `tblPerio` SET `Sector1` = ?, `Sector2` = ?, `Sector3` = ?, `Sector4` = ?, "
                           "`Sector5` = ?, `Sector6` = ?, `SColor1` = ?, `SColor2` = ?, `SColor3` = ?, `SColor4` = ?, "
                           "`SColor5` = ?, `SColor6` = ?, `Notes` = ? WHERE `id` = ?"),
            params);
    transaction.commit();
}

int toggledMarker(int marker)
{
    // Anything other than 0 turns into 0, e.g. 2 gives 0.
    return marker == 0 ? 1 : 0;
}

std::vector<PerioChartChoice> perioCharts(db::Database &db)
{
    std::vector<PerioChartChoice> charts;
    // Groups by chart and day, so a chart whose rows were created on two days appears twice; the
    // newest chart index comes first.
    for (const db::Row row :
         db.query(QStringLiteral("SELECT `ChartIndex`, DATE_FORMAT(`theDateCreated`, '%d/%m/%Y') AS `Date` "
                                 "FROM `tblPerio` WHERE ")
                  + ToothRows
                  + QStringLiteral(" GROUP BY `ChartIndex`, DATE_FORMAT(`theDateCreated`, '%d/%m/%Y') "
                                   "ORDER BY `ChartIndex` DESC")))
        charts.push_back({row.int32(u"ChartIndex"), row.text(u"Date")});
    return charts;
}

std::vector<PerioExamChoice> patientExaminations(db::Database &db, int patient)
{
    std::vector<PerioExamChoice> exams;
    // One entry per chart and examination, dated by its earliest row and listed newest examination
    // first.
    for (const db::Row row : db.query(
             QStringLiteral("SELECT `ChartIndex`, `ExamNu`, DATE_FORMAT(MIN(`theDateCreated`), '%d/%m/%Y') AS `Date` "
                            "FROM `tblPerio` WHERE `Patid` = ? AND ")
                 + ToothRows + QStringLiteral(" GROUP BY `ChartIndex`, `ExamNu` ORDER BY `ExamNu` DESC"),
             {patient}))
        exams.push_back({row.int32(u"ChartIndex"), row.int32(u"ExamNu"), row.text(u"Date")});
    return exams;
}

DuplicateOutcome duplicatePerio(const practice::Services &services, int sourceChart, int targetChart, int patient)
{
    db::Database &db = services.db;
    platform::Prompter &prompter = services.prompter;
    // The checks run in order: the source must have tooth rows, the target must have none, and
    // full perio detail triggers the questions.
    if (!chartHasToothRows(db, sourceChart)) {
        prompter.inform(QStringLiteral("Please select the Perio Button before Duplicating"));
        return DuplicateOutcome::NoSource;
    }
    if (chartHasToothRows(db, targetChart)) {
        prompter.inform(QStringLiteral("You cannot Add a Perio Examination to this chart, as one already exists for "
                                       "it. "));
        return DuplicateOutcome::TargetHasPerio;
    }
    if (hasFullPerioDetail(db, sourceChart)) {
        const platform::Answer answer = prompter.askYesNoCancel(
            QStringLiteral("You have selected an examination that contains additional information within Full Perio. "
                           "If you want to preserve this information then you MUST create a duplicate examination "
                           "within Full Perio. Do you wish to perform duplication within Full Perio?"),
            QStringLiteral("WARNING"));
        // Yes hands the work to the full program and copies nothing; Cancel stops; No still needs
        // a second confirmation before a copy without the extra detail.
        if (answer == platform::Answer::Yes) {
            openFullPerio(services, patient);
            return DuplicateOutcome::FullPerioStarted;
        }
        if (answer == platform::Answer::Cancel)
            return DuplicateOutcome::Declined;
        if (!prompter.askYesNo(QStringLiteral("The additional information for this examination will NOT be "
                                              "duplicated. Do you wish to continue?")))
            return DuplicateOutcome::Declined;
    }
    // The new examination number and the copied rows are taken in one transaction.
    db::Transaction transaction(db);
    const int exam = nextExamNumber(db);
    // Copies the sites and markers with the source's patient and tooth names, under the target
    // chart, the new examination number and the current time; notes are not among the copied
    // columns.
    db.exec(QStringLiteral("INSERT INTO `tblPerio` (`ChartIndex`, `ExamNu`, `Patid`, `theTooth`, `theDateCreated`, %1) "
                           "SELECT ?, ?, `Patid`, `theTooth`, ?, %1 FROM `tblPerio` WHERE `ChartIndex` = ? AND %2 "
                           "ORDER BY `id`")
                .arg(SiteColumns, ToothRows),
            {targetChart, exam, services.clock.now(), sourceChart});
    transaction.commit();
    return DuplicateOutcome::Copied;
}

bool openFullPerio(const practice::Services &services, int patient)
{
    return practice::startSiblingProgram(services, QStringLiteral("Full Perio Charting"), QStringLiteral("Perio"), {},
                                         QString::number(patient), platform::WindowState::Maximised);
}

} // namespace kest::chart
