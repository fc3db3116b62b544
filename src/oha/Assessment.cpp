/*
 * Keeps an oral health assessment as one row of tblPerio, with its fields in maps keyed by column
 * name and described by one static column table. buildColumns lists each column with its kind and
 * tab group. The typed getters and setters check a name against that table, and writeGroup updates
 * one group's columns at a time. Loading goes through assessmentFrom, with the course's claim form
 * and dentist added from Treatment Header. Saves call ensureStored first, which inserts the row
 * while the id is 0, and run in a transaction. Per-tooth surface findings are kept in ToothSurfOHA
 * under the assessment's id.
 */
#include "oha/Assessment.h"

#include "chart/FeeLookup.h"
#include "chart/Perio.h"
#include "chart/ToothNotation.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "practice/Services.h"

#include <algorithm>
#include <stdexcept>

namespace kest::oha {

namespace {

// Every text column of the record is this wide.
constexpr int TextWidth = 255;

std::vector<AssessmentColumn> buildColumns()
{
    using K = ColumnKind;
    using G = ColumnGroup;
    std::vector<AssessmentColumn> columns;
    const auto add = [&columns](const QString &name, K kind, G group) {
        // Only Text and CodeList columns get a width (255). Other kinds get 0, and setText is the
        // only place that reads the width.
        const bool text = kind == K::Text || kind == K::CodeList;
        columns.push_back({name, kind, group, text ? TextWidth : 0});
    };
    const auto addAll = [&add](std::initializer_list<const char *> names, K kind, G group) {
        for (const char *name : names)
            add(QString::fromLatin1(name), kind, group);
    };
    // The assessment tab.
    addAll({"ohatyp", "patatt", "patchoi", "softisass", "plaqcon", "reslev", "toosurlos", "patfactor",
            "periopatfactor", "stpatfactor", "tslpatfactor"},
           K::Number, G::Assessment);
    addAll({"urgcasaca", "urgcasapc", "medhist", "asunca", "sinsep", "edentate", "orthoassess", "declaration",
            "extexam"},
           K::Flag, G::Assessment);
    addAll({"curprodes"}, K::CodeList, G::Assessment);
    addAll({"curprodes_other"}, K::Text, G::Assessment);
    // The risk and screening tab: an override of each domain's rating and of
    // each interval, with its reason.
    for (const char *area : {"ragcar", "ragper", "ragts", "ragst"}) {
        const QString rag = QString::fromLatin1(area);
        add(rag + QStringLiteral("ovri"), K::Flag, G::Risk);
        add(rag + QStringLiteral("ovrirea"), K::Text, G::Risk);
        add(rag + QStringLiteral("ovrireaval"), K::Number, G::Risk);
        add(rag + QStringLiteral("ohr"), K::Number, G::Risk);
    }
    // For example, "recint" gives recintovri, recintovrirea, recintovrireaval and recintovriint.
    for (const char *interval : {"recint", "icmint"}) {
        const QString name = QString::fromLatin1(interval);
        add(name + QStringLiteral("ovri"), K::Flag, G::Risk);
        add(name + QStringLiteral("ovrirea"), K::Text, G::Risk);
        add(name + QStringLiteral("ovrireaval"), K::Number, G::Risk);
        add(name + QStringLiteral("ovriint"), K::Number, G::Risk);
    }
    addAll({"icmreq", "caplgiv", "trplgiv", "adcareq", "adcagdp", "adcaspec", "referral"}, K::Flag, G::Risk);
    addAll({"icmreqreason", "caretreareq", "treaprob", "adcalev", "adcacat", "refreas", "referredto",
            "referralSpecialty"},
           K::Number, G::Risk);
    addAll({"adcacat_other", "adcagdpad", "adcaspecrea", "referredto_txt"}, K::Text, G::Risk);
    addAll({"treadat"}, K::Date, G::Risk);
    // The rating's own.
    addAll({"ragcar", "ragper", "ragts", "ragst", "recint", "icmint"}, K::Number, G::Rating);
    return columns;
}

// Throws std::invalid_argument when the name is not in the table or its kind is not one of those
// allowed. A misspelt name in a getter or setter therefore fails loudly instead of adding a stray
// map key. The returned entry's name is the key the maps use.
const AssessmentColumn &columnOfKind(const QString &name, std::initializer_list<ColumnKind> kinds)
{
    const AssessmentColumn *column = findColumn(name);
    if (!column || std::find(kinds.begin(), kinds.end(), column->kind) == kinds.end())
        throw std::invalid_argument("not an assessment column of that kind: " + name.toStdString());
    return *column;
}

// Sextants run from 0 to 5, and their columns are numbered from 1; sextant 2 maps to "Sector3".
QString sectorColumn(int sextant)
{
    return QStringLiteral("Sector%1").arg(sextant + 1);
}

QString markerColumn(int sextant)
{
    return QStringLiteral("SColor%1").arg(sextant + 1);
}

// The assessment is the course's row that names no tooth: per-tooth perio rows
// share the table.
const QString AssessmentRows = QStringLiteral("(`theTooth` IS NULL OR `theTooth` = '')");

db::SqlValue valueOf(const Assessment &a, const AssessmentColumn &column)
{
    // Number and Flag columns share the numbers map. A key that is absent from its map is written
    // as NULL.
    switch (column.kind) {
    case ColumnKind::Number:
    case ColumnKind::Flag: {
        const auto found = a.numbers.find(column.name);
        return found == a.numbers.end() ? db::SqlValue(db::Null) : db::SqlValue(found->second);
    }
    case ColumnKind::Text:
    case ColumnKind::CodeList: {
        const auto found = a.texts.find(column.name);
        return found == a.texts.end() ? db::SqlValue(db::Null) : db::SqlValue::textOrNull(found->second);
    }
    case ColumnKind::Date: {
        const auto found = a.dates.find(column.name);
        return found == a.dates.end() ? db::SqlValue(db::Null) : db::SqlValue::dateOrNull(found->second);
    }
    }
    // Reached only for a kind value outside the enum.
    return db::Null;
}

void readColumn(Assessment &a, const db::Row &row, const AssessmentColumn &column)
{
    // A NULL column leaves its key absent, so the getters return 0, false, an empty string or a
    // null date, and valueOf writes NULL back.
    if (row.isNull(column.name))
        return;
    switch (column.kind) {
    case ColumnKind::Number:
        a.numbers[column.name] = row.int32(column.name);
        break;
    case ColumnKind::Flag:
        // Any value that row.flag reads as true is kept as StoredYes, so a later write stores
        // StoredYes in its place.
        a.numbers[column.name] = row.flag(column.name) ? StoredYes : 0;
        break;
    case ColumnKind::Text:
    case ColumnKind::CodeList:
        a.texts[column.name] = row.text(column.name);
        break;
    case ColumnKind::Date:
        a.dates[column.name] = row.date(column.name);
        break;
    }
}

Assessment assessmentFrom(const db::Row &row)
{
    // claimForm and careProvider are not set here; loadAssessment and openAssessment fill them
    // from the course.
    Assessment a;
    a.id = row.int32(u"id");
    a.chart = row.int32(u"ChartIndex");
    a.course = row.int32(u"TntHdrIdx");
    a.patient = row.int32(u"Patid");
    a.claimNumber = row.int32(u"clrn");
    a.created = row.dateTime(u"theDateCreated");
    for (int i = 0; i < 6; ++i) {
        // Sextant texts are trimmed on reading.
        a.sextants[size_t(i)] = row.text(sectorColumn(i)).trimmed();
        a.sextantMarkers[size_t(i)] = row.int32(markerColumn(i));
    }
    for (const AssessmentColumn &column : assessmentColumns())
        readColumn(a, row, column);
    return a;
}

struct CourseKeys {
    int form = 0;
    int dentist = 0;
};

std::optional<CourseKeys> courseKeys(db::Database &db, int course)
{
    const db::ResultSet rows = db.query(
        u"SELECT `FP17B HeaderIndex`, `TheDentist` FROM `Treatment Header` WHERE `id` = ?", {course});
    // With no Treatment Header row the caller gets nullopt and leaves claimForm and careProvider
    // at their defaults.
    if (rows.isEmpty())
        return std::nullopt;
    return CourseKeys{rows.first().int32(u"FP17B HeaderIndex"), rows.first().int32(u"TheDentist")};
}

// Writes the columns of a group (and the sextants with the assessment tab).
void writeGroup(db::Database &db, const Assessment &a, ColumnGroup group)
{
    // Builds "UPDATE `tblPerio` SET `a` = ?, `b` = ? … WHERE `id` = ?", pushing values in the same
    // order as the placeholders and the id last. The id must already be stored, so callers run
    // ensureStored first.
    QStringList sets;
    db::Params values;
    for (const AssessmentColumn &column : assessmentColumns()) {
        if (column.group != group)
            continue;
        sets << db::quoteIdentifier(column.name) + QStringLiteral(" = ?");
        values.push_back(valueOf(a, column));
    }
    values.emplace_back(a.id);
    db.exec(QStringLiteral("UPDATE `tblPerio` SET %1 WHERE `id` = ?").arg(sets.join(QStringLiteral(", "))), values);
}

void tellSaveFailed(const practice::Services &services, const db::DbError &error)
{
    services.log.write(QStringLiteral("oha save"), error.message());
    services.prompter.inform(QStringLiteral("Problem saving info. Please check and try again"),
                             QStringLiteral("Error saving"));
}

void tellSaved(const practice::Services &services)
{
    services.prompter.inform(QStringLiteral("Saved successfully"), QStringLiteral("Save information"));
}

// Runs a save in one transaction; a database error says so and leaves the
// record as it was (a new one stays new).
template <typename Work>
SaveOutcome saveWhole(const practice::Services &services, Assessment &assessment, Work work)
{
    // The copy undoes changes made in memory by a failed save, such as the id and creation time
    // that ensureStored sets. The transaction is left uncommitted in that case.
    const Assessment before = assessment;
    try {
        db::Transaction transaction(services.db);
        work();
        transaction.commit();
    } catch (const db::DbError &error) {
        assessment = before;
        tellSaveFailed(services, error);
        return SaveOutcome::Failed;
    }
    // The success message comes only after the commit.
    tellSaved(services);
    return SaveOutcome::Saved;
}

// A code of an option list; 0 is none.
db::SqlValue codeOrNull(int code)
{
    return code != 0 ? db::SqlValue(code) : db::SqlValue(db::Null);
}

QString checkedTooth(const QString &tooth)
{
    // An empty designation means the chart does not recognise the number, and the call throws.
    if (chart::designationFromToothNumber(tooth).isEmpty())
        throw std::invalid_argument("not a tooth number: " + tooth.toStdString());
    return tooth;
}

SurfaceRow surfaceFrom(const db::Row &row)
{
    SurfaceRow s;
    s.id = row.int32(u"id");
    s.assessment = row.int32(u"DummyIndex");
    // The code and tooth are trimmed; the other fields are taken as read.
    s.code = row.text(u"TreatmentCode").trimmed();
    s.tooth = row.text(u"Tooth").trimmed();
    s.section = row.int32(u"SurfNu");
    s.caripres = row.text(u"caripres");
    s.stattoo = row.int32(u"stattoo");
    s.stattoosurf = row.text(u"stattoosurf");
    s.unerupted = row.flag(u"unerup");
    s.restoration = row.int32(u"toores");
    s.notes = row.text(u"Notes");
    s.shortMsg = row.text(u"Short Msg");
    s.created = row.dateTime(u"DateCreated");
    return s;
}

} // namespace

const std::vector<AssessmentColumn> &assessmentColumns()
{
    // Built once on the first call. The vector is never changed afterwards, so the pointers that
    // findColumn hands out stay valid.
    static const std::vector<AssessmentColumn> columns = buildColumns();
    return columns;
}

const AssessmentColumn *findColumn(const QString &name)
{
    // A linear, case-sensitive search by name. It returns nullptr for a name that is not in the
    // table.
    for (const AssessmentColumn &column : assessmentColumns())
        if (column.name == name)
            return &column;
    return nullptr;
}

int Assessment::number(const QString &column) const
{
    // A known Number column with no value reads as 0.
    const auto found = numbers.find(columnOfKind(column, {ColumnKind::Number}).name);
    return found == numbers.end() ? 0 : found->second;
}

void Assessment::setNumber(const QString &column, int value)
{
    numbers[columnOfKind(column, {ColumnKind::Number}).name] = value;
}

bool Assessment::flag(const QString &column) const
{
    const auto found = numbers.find(columnOfKind(column, {ColumnKind::Flag}).name);
    // True only when a value is present and non-zero.
    return found != numbers.end() && found->second != 0;
}

void Assessment::setFlag(const QString &column, bool value)
{
    numbers[columnOfKind(column, {ColumnKind::Flag}).name] = value ? StoredYes : 0;
}

QString Assessment::text(const QString &column) const
{
    const auto found = texts.find(columnOfKind(column, {ColumnKind::Text, ColumnKind::CodeList}).name);
    return found == texts.end() ? QString() : found->second;
}

void Assessment::setText(const QString &column, const QString &value)
{
    const AssessmentColumn &c = columnOfKind(column, {ColumnKind::Text, ColumnKind::CodeList});
    // Cut to the column's width. A 300-character value keeps its first 255 characters.
    texts[c.name] = value.left(c.width);
}

QDate Assessment::date(const QString &column) const
{
    const auto found = dates.find(columnOfKind(column, {ColumnKind::Date}).name);
    return found == dates.end() ? QDate() : found->second;
}

void Assessment::setDate(const QString &column, const QDate &value)
{
    dates[columnOfKind(column, {ColumnKind::Date}).name] = value;
}

std::optional<Assessment> loadAssessment(db::Database &db, int id)
{
    const db::ResultSet rows = db.query(u"SELECT * FROM `tblPerio` WHERE `id` = ?", {id});
    if (rows.isEmpty())
        return std::nullopt;
    Assessment a = assessmentFrom(rows.first());
    // Claim form and care provider come from the course's current header row, not from the
    // assessment row.
    if (const auto keys = courseKeys(db, a.course)) {
        a.claimForm = keys->form;
        a.careProvider = keys->dentist;
    }
    return a;
}

// Returns nullopt when the chart course cannot be loaded. Otherwise it picks the newest row, by
// highest id, that has this ChartIndex and no tooth.
std::optional<Assessment> openAssessment(db::Database &db, int course)
{
    const std::optional<chart::ChartCourse> c = chart::loadChartCourse(db, course);
    if (!c)
        return std::nullopt;
    const db::ResultSet rows = db.query(QStringLiteral("SELECT * FROM `tblPerio` WHERE `ChartIndex` = ? AND %1 "
                                                       "ORDER BY `id` DESC LIMIT 1")
                                            .arg(AssessmentRows),
                                        {course});
    // When the course has no assessment yet, this is a fresh, unstored Assessment. It takes the
    // course's patient and BPE sextants and is inserted on its first save.
    Assessment a = rows.isEmpty() ? Assessment{} : assessmentFrom(rows.first());
    if (rows.isEmpty()) {
        a.patient = c->patient;
        a.sextants = c->bpe;
    }
    // chart and course are both set to the course id, and the claim form and provider always come
    // from the chart course, whatever the stored row held.
    a.chart = course;
    a.course = course;
    a.claimForm = c->form;
    a.careProvider = c->dentist;
    return a;
}

int patientAgeOnCourse(db::Database &db, int course)
{
    const db::ResultSet rows = db.query(
        u"SELECT h.`DateCreated`, f.`PDOB`, p.`Date of Birth` FROM `Treatment Header` h "
        u"LEFT JOIN `FP17B Header` f ON f.`id` = h.`FP17B HeaderIndex` "
        u"LEFT JOIN `Employee Data` p ON p.`Payroll ID` = h.`Patid` WHERE h.`id` = ?",
        {course});
    // -1 means the course row was not found.
    if (rows.isEmpty())
        return -1;
    const db::Row row = rows.first();
    // The claim form's PDOB is used first. It falls back to the patient's Date of Birth when PDOB
    // is NULL, which includes the case where the LEFT JOIN finds no claim form.
    const QDate born = row.isNull(u"PDOB") ? row.date(u"Date of Birth") : row.date(u"PDOB");
    return chart::ageOn(born, row.date(u"DateCreated"));
}

void ensureStored(db::Database &db, Assessment &a, const QDateTime &now)
{
    // A stored assessment is left alone, so calling this on every save is harmless.
    if (a.id != 0)
        return;
    // The course id fills both ChartIndex and TntHdrIdx, and the six sextants follow the four
    // leading values, matching the ten placeholders.
    db::Params values{a.course, a.course, a.patient, now};
    for (int i = 0; i < 6; ++i)
        values.push_back(db::SqlValue::textOrNull(a.sextants[size_t(i)]));
    db.exec(u"INSERT INTO `tblPerio` (`ChartIndex`, `TntHdrIdx`, `Type`, `Patid`, `theDateCreated`, "
            u"`Sector1`, `Sector2`, `Sector3`, `Sector4`, `Sector5`, `Sector6`) "
            u"VALUES (?, ?, 'BPE', ?, ?, ?, ?, ?, ?, ?, ?)",
            values);
    // The new id is taken from the insert, so this must run on the same connection, inside the
    // caller's transaction.
    a.id = int(db.lastInsertId());
    a.chart = a.course;
    a.created = now;
}

SaveOutcome saveAssessmentTab(const practice::Services &services, Assessment &assessment)
{
    platform::Prompter &prompter = services.prompter;
    // The checks run in this order, and each refusal returns before anything is written. They
    // cover a care provider, a confirmed answer when the declaration is unticked, and a patient
    // factor.
    if (assessment.careProvider == 0) {
        prompter.inform(QStringLiteral("Please select a Care provider"), QStringLiteral("Care provider needed"));
        return SaveOutcome::Refused;
    }
    if (!assessment.flag(QStringLiteral("declaration"))
        && !prompter.askYesNo(QStringLiteral("You have not checked the Declaration box, Was that your intention"),
                              QStringLiteral("Declaration not given")))
        return SaveOutcome::Refused;
    if (assessment.number(QStringLiteral("patfactor")) == 0) {
        prompter.inform(QStringLiteral("Please select a Patient factor. Record not saved"),
                        QStringLiteral("Unable to save information"));
        return SaveOutcome::Refused;
    }
    db::Database &db = services.db;
    return saveWhole(services, assessment, [&] {
        ensureStored(db, assessment, services.clock.now());
        writeGroup(db, assessment, ColumnGroup::Assessment);
        // The chosen care provider also becomes the course's dentist, in the same transaction as
        // the assessment columns.
        db.exec(u"UPDATE `Treatment Header` SET `TheDentist` = ? WHERE `id` = ?",
                {assessment.careProvider, assessment.course});
    });
}

bool overrideReasonsGiven(const practice::Services &services, const Assessment &a)
{
    // Only the caries override is checked. It needs either a coded reason (non-zero) or a reason
    // text that is not blank.
    if (a.flag(QStringLiteral("ragcarovri")) && a.number(QStringLiteral("ragcarovrireaval")) == 0
        && a.text(QStringLiteral("ragcarovrirea")).trimmed().isEmpty()) {
        services.prompter.inform(QStringLiteral("You must provide a RAG caries override reason"),
                                 QStringLiteral("Give reason"));
        return false;
    }
    return true;
}

SaveOutcome saveRiskTab(const practice::Services &services, Assessment &assessment)
{
    if (!overrideReasonsGiven(services, assessment))
        return SaveOutcome::Refused;
    return saveWhole(services, assessment, [&] {
        ensureStored(services.db, assessment, services.clock.now());
        writeGroup(services.db, assessment, ColumnGroup::Risk);
    });
}

// Unlike the tab saves, this asks nothing and catches nothing, so a DbError reaches the caller
// with the transaction uncommitted.
void saveSextants(db::Database &db, Assessment &assessment, const QDateTime &now)
{
    db::Transaction transaction(db);
    ensureStored(db, assessment, now);
    db::Params values;
    // Parameter order is six sector texts, then six markers, then the id.
    for (int i = 0; i < 6; ++i)
        values.push_back(db::SqlValue::textOrNull(assessment.sextants[size_t(i)]));
    for (int marker : assessment.sextantMarkers)
        values.emplace_back(marker);
    values.emplace_back(assessment.id);
    db.exec(u"UPDATE `tblPerio` SET `Sector1` = ?, `Sector2` = ?, `Sector3` = ?, `Sector4` = ?, `Sector5` = ?, "
            u"`Sector6` = ?, `SColor1` = ?, `SColor2` = ?, `SColor3` = ?, `SColor4` = ?, `SColor5` = ?, "
            u"`SColor6` = ? WHERE `id` = ?",
            values);
    // The course's own BPE is rewritten in the same transaction, so the two stay in step.
    chart::writeCourseBpe(db, assessment.course, assessment.sextants);
    transaction.commit();
}

bool deleteAssessment(const practice::Services &services, int assessmentId, DeleteQuestion question)
{
    // An id of 0 returns false without asking.
    if (assessmentId == 0)
        return false;
    platform::Prompter &prompter = services.prompter;
    // The question chosen changes only the wording of the prompt and of the closing message; the
    // deletion is the same.
    const bool complete = question == DeleteQuestion::CompleteRecord;
    const bool yes = complete
        ? prompter.askBeforeRemoving(QStringLiteral("Are you sure you wish to delete the complete record?"),
                                     QStringLiteral("Delete record"))
        : prompter.askBeforeRemoving(QStringLiteral("Are you sure? This will also delete data recorded in the perio "
                                                    "and Risk/Screening section.")
                                         + QStringLiteral(" click Yes to continue"),
                                     QStringLiteral("Delete this record"));
    if (!yes)
        return false;
    db::Database &db = services.db;
    db::Transaction transaction(db);
    // Surface rows and tbl_tmptstcode rows tied to the assessment are deleted before the
    // assessment row, all in one transaction.
    db.exec(u"DELETE FROM `ToothSurfOHA` WHERE `DummyIndex` = ?", {assessmentId});
    db.exec(u"DELETE FROM `tbl_tmptstcode` WHERE `perioid` = ?", {assessmentId});
    db.exec(u"DELETE FROM `tblPerio` WHERE `id` = ?", {assessmentId});
    transaction.commit();
    if (complete)
        prompter.inform(QStringLiteral("Information Deleted Successfully"), QStringLiteral("Delete Record"));
    else
        prompter.inform(QStringLiteral("Record delete successfully"));
    // True only after the commit and the message. A database error propagates without either.
    return true;
}

int saveToothSurface(const practice::Services &services, Assessment &assessment, const SurfaceEntry &entry)
{
    // The tooth and section are checked before any database work. The section must lie between 1
    // and SurfaceSections, and a bad value throws std::invalid_argument with the assessment
    // unchanged.
    const QString tooth = checkedTooth(entry.tooth);
    if (entry.section < 1 || entry.section > SurfaceSections)
        throw std::invalid_argument("not a tooth section: " + std::to_string(entry.section));
    const QString code = entry.code.trimmed();
    db::Database &db = services.db;
    const QDateTime now = services.clock.now();
    db::Transaction transaction(db);
    ensureStored(db, assessment, now);
    // Looks for an existing row with the same assessment, tooth, section and trimmed code, locking
    // it with FOR UPDATE. Saving the same finding twice therefore updates one row.
    const db::ResultSet existing = db.query(u"SELECT `id` FROM `ToothSurfOHA` WHERE `DummyIndex` = ? AND `Tooth` = ? "
                                            u"AND `SurfNu` = ? AND `TreatmentCode` = ? ORDER BY `id` LIMIT 1 FOR UPDATE",
                                            {assessment.id, tooth, entry.section, code});
    int id = existing.isEmpty() ? 0 : existing.first().int32(u"id");
    if (id == 0) {
        // A new row gets its short message from the code lookup, except for FindingCode rows,
        // whose short message is stored as NULL.
        const QString shortMsg = code == FindingCode ? QString() : chart::shortCodeFor(db, code);
        db.exec(u"INSERT INTO `ToothSurfOHA` (`DummyIndex`, `FP17B HeaderIndex`, `TreatmentCode`, `Type`, `Tooth`, "
                u"`SurfNu`, `TeethNotationCount`, `Short Msg`, `DateCreated`) VALUES (?, ?, ?, ?, ?, ?, 1, ?, ?)",
                {assessment.id, db::SqlValue::idOrNull(assessment.claimForm), code, SurfaceRowType, tooth,
                 entry.section, db::SqlValue::textOrNull(shortMsg), now});
        id = int(db.lastInsertId());
    }
    // Only FindingCode rows carry details. Each save overwrites all six detail fields, and a
    // stattoo or restoration of 0 is written as NULL.
    if (code == FindingCode)
        db.exec(u"UPDATE `ToothSurfOHA` SET `caripres` = ?, `stattoo` = ?, `stattoosurf` = ?, `unerup` = ?, "
                u"`toores` = ?, `Notes` = ? WHERE `id` = ?",
                {db::SqlValue::textOrNull(entry.caripres), codeOrNull(entry.stattoo),
                 db::SqlValue::textOrNull(entry.stattoosurf), db::SqlValue::flag(entry.unerupted),
                 codeOrNull(entry.restoration), db::SqlValue::textOrNull(entry.notes), id});
    transaction.commit();
    return id;
}

std::vector<SurfaceRow> surfaceRows(db::Database &db, int assessmentId)
{
    std::vector<SurfaceRow> rows;
    // Ordered by tooth, then section, then id.
    for (const db::Row row : db.query(u"SELECT * FROM `ToothSurfOHA` WHERE `DummyIndex` = ? "
                                      u"ORDER BY `Tooth`, `SurfNu`, `id`",
                                      {assessmentId}))
        rows.push_back(surfaceFrom(row));
    return rows;
}

bool removeSurfaceRow(db::Database &db, int assessmentId, int rowId)
{
    // Matching on the assessment id as well means a row belonging to another assessment is never
    // removed. The result is true only when a row was deleted.
    return db.exec(u"DELETE FROM `ToothSurfOHA` WHERE `id` = ? AND `DummyIndex` = ?", {rowId, assessmentId}) > 0;
}

} // namespace kest::oha
