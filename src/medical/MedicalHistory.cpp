/*
 * Stores and edits medical-history questionnaires. Each `tblMedicalHistory` row holds the fixed
 * questions in QuestionCount answer columns, and each answer column has an `r` details column and
 * a `z` custom-text column; `tblMedicalHistorySub` holds one row per extra question, linked by
 * MedicalHistoryIndex. Column names are built from questionColumns by question index, so the
 * generated SQL, loadRecord and keepPreviousDetails all follow that one list. A new record is
 * inserted, optionally filled from the patient's latest non-void record, then given its
 * extra-question rows, all in one transaction. globalExtraQuestionUpdate runs that same extra-row
 * insert over every record in id ranges.
 */
#include "medical/MedicalHistory.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Schema.h"
#include "db/Transaction.h"
#include "medical/MedicalWording.h"
#include "people/People.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "practice/Services.h"

namespace kest::medical {

namespace {

const QString HistoryTable = QStringLiteral("tblMedicalHistory");

// The index must lie in 0..QuestionCount-1, because `at` throws std::out_of_range otherwise. The
// name is quoted because it is spliced into the SQL text rather than bound.
QString column(int question)
{
    return db::quoteIdentifier(questionColumns().at(size_t(question)));
}
// The same column name with an `r` prefix; for example, question 0 gives rExpectant_Mother.
QString detailsColumn(int question)
{
    return db::quoteIdentifier(QLatin1Char('r') + questionColumns().at(size_t(question)));
}
// The same column name with a `z` prefix; for example, question 4 gives zAllergies.
QString customColumn(int question)
{
    return db::quoteIdentifier(QLatin1Char('z') + questionColumns().at(size_t(question)));
}

// Ordering by id returns the extras in the order their rows were inserted.
std::vector<ExtraAnswer> extraAnswers(db::Database &db, int recordId)
{
    std::vector<ExtraAnswer> extras;
    for (const db::Row row : db.query(u"SELECT id, CustomIndex, Description, Result, rDescription, zDescription "
                                      u"FROM tblMedicalHistorySub WHERE MedicalHistoryIndex = ? ORDER BY id",
                                      {recordId}))
        extras.push_back({row.int32(u"id"), row.int32(u"CustomIndex"), row.text(u"Description"), row.text(u"Result"),
                          row.text(u"rDescription"), row.text(u"zDescription")});
    return extras;
}

// Copies the answers, details and custom texts of the latest other non-void record.
void keepPreviousDetails(db::Database &db, int patient, int recordId)
{
    // Builds three assignments per question, 75 for 25 questions, each copying one answer, details
    // or custom-text column from p to n.
    QStringList sets;
    for (int q = 0; q < QuestionCount; ++q)
        for (const QString &c : {column(q), detailsColumn(q), customColumn(q)})
            sets << QStringLiteral("n.%1 = p.%1").arg(c);
    // The derived table p is the patient's newest non-void record other than the new one. If there
    // is none, the join matches nothing and the row stays as inserted. Extra-question answers are
    // not copied.
    db.exec(QStringLiteral("UPDATE tblMedicalHistory n JOIN (SELECT * FROM tblMedicalHistory WHERE id <> ? AND "
                           "`void` = 0 AND Patid = ? ORDER BY id DESC LIMIT 1) p SET %1 WHERE n.id = ?")
                .arg(sets.join(QStringLiteral(", "))),
            {recordId, patient, recordId});
}

// For each record whose id lies in the bound range, adds a row for every practice extra question
// it lacks, copying the question's description. The JOIN has no ON, so every record pairs with
// every question. NOT EXISTS keeps a rerun from adding a pair twice. The values are bound as
// creation time, first id, last id.
const QString AddMissingExtraRows =
    QStringLiteral("INSERT INTO tblMedicalHistorySub (MedicalHistoryIndex, CustomIndex, Description, theDateCreated) "
                   "SELECT h.id, c.id, c.Description, ? FROM tblMedicalHistory h JOIN tblMedicalHistoryCustom c "
                   "WHERE h.id BETWEEN ? AND ? AND NOT EXISTS (SELECT 1 FROM tblMedicalHistorySub s "
                   "WHERE s.MedicalHistoryIndex = h.id AND s.CustomIndex = c.id) ORDER BY h.id, c.id");

} // namespace

// This order defines the question index everywhere: the answers, details and customTexts arrays
// and the wording list used for printing all line up with it.
const std::array<QString, QuestionCount> &questionColumns()
{
    static const std::array<QString, QuestionCount> columns{
        QStringLiteral("Expectant_Mother"),    QStringLiteral("Receiving_Med"),      QStringLiteral("Taking_Medication"),
        QStringLiteral("Steroid_Therapy"),     QStringLiteral("Allergies"),          QStringLiteral("Rheumatic_Fever"),
        QStringLiteral("Jaundice_Hepatitis"),  QStringLiteral("Heart_Disease"),      QStringLiteral("Blood_Tests"),
        QStringLiteral("Blood_Donation"),      QStringLiteral("Reaction_to_LAGA"),   QStringLiteral("Joint_Replacement"),
        QStringLiteral("Hospitalisation"),     QStringLiteral("Arthritis"),          QStringLiteral("Heart_Surgery"),
        QStringLiteral("Hay_Fever_Eczema"),    QStringLiteral("Respiratory_Disease"), QStringLiteral("Epilepsy"),
        QStringLiteral("Diabetes"),            QStringLiteral("Bleeding_Disorders"), QStringLiteral("Carry_Warning_Card"),
        QStringLiteral("Herpes"),              QStringLiteral("Others"),             QStringLiteral("Smoker"),
        QStringLiteral("Suffer_From_CJD")};
    return columns;
}

QString headingFor(db::Database &db, int patient)
{
    return QStringLiteral("Medical History For: ") + people::personName(db, patient);
}

int recordCount(db::Database &db, int patient)
{
    // Voided records are counted too.
    return int(db.scalarInteger(u"SELECT COUNT(id) AS Recordcount FROM tblMedicalHistory WHERE Patid = ?", {patient}));
}

std::vector<int> recordIds(db::Database &db, int patient)
{
    std::vector<int> ids;
    for (const db::Row row : db.query(u"SELECT id FROM tblMedicalHistory WHERE Patid = ? ORDER BY id", {patient}))
        ids.push_back(row.int32(u"id"));
    return ids;
}

std::optional<MedicalRecord> loadRecord(db::Database &db, int recordId)
{
    // SELECT * brings in every question column, and the loop below reads them by name.
    const db::ResultSet rows = db.query(u"SELECT * FROM tblMedicalHistory WHERE id = ?", {recordId});
    if (rows.isEmpty())
        return std::nullopt;
    const db::Row row = rows.first();
    MedicalRecord record;
    record.id = recordId;
    record.patient = row.int32(u"Patid");
    record.templateId = row.int32(u"medIdx");
    record.taken = row.date(u"DateTaken");
    // Only the value 1 marks the record void.
    record.voided = row.integer(u"void") == 1;
    for (int q = 0; q < QuestionCount; ++q) {
        const QString &name = questionColumns().at(size_t(q));
        record.answers.at(size_t(q)) = row.text(name);
        record.details.at(size_t(q)) = row.text(QLatin1Char('r') + name);
        record.customTexts.at(size_t(q)) = row.text(QLatin1Char('z') + name);
    }
    record.extras = extraAnswers(db, recordId);
    return record;
}

std::optional<int> stepRecord(practice::Services &services, int patient, int recordId, Step step)
{
    // Neighbours come from the full id list, voided records included, so stepping can land on a
    // void record.
    const std::vector<int> ids = recordIds(services.db, patient);
    const auto at = std::find(ids.begin(), ids.end(), recordId);
    if (step == Step::Previous) {
        // For example, with ids {4, 9, 12}, record 9 steps back to 4, while record 4 gets the
        // beginning message. A recordId that is not in the list gets the message in either
        // direction.
        if (at != ids.end() && at != ids.begin())
            return *(at - 1);
        services.prompter.inform(QStringLiteral("You are at the beginning of the record"), MedicalHistoryTitle);
    } else {
        if (at != ids.end() && at + 1 != ids.end())
            return *(at + 1);
        services.prompter.inform(QStringLiteral("You are at the end of the record"), MedicalHistoryTitle);
    }
    return std::nullopt;
}

int addNewMedicalHistory(practice::Services &services, int patient)
{
    db::Database &db = services.db;
    // Only non-void records count, so a patient whose records are all void is not asked about
    // keeping details.
    const bool hasEarlier = db.scalarInteger(u"SELECT COUNT(*) FROM tblMedicalHistory WHERE `void` = 0 AND Patid = ?",
                                             {patient})
                            > 0;
    // The && short-circuits, so the user is asked only when there is an earlier record to copy
    // from.
    const bool keep = hasEarlier && services.prompter.askYesNo(QStringLiteral("Would you like to keep previous details"),
                                                               QStringLiteral("Record medical history"));
    // One timestamp serves DateTaken (its date part), Recorded, theDateCreated and the extra rows,
    // so they all agree.
    const QDateTime now = services.clock.now();
    // Read before the transaction. The newest template fixes which wording this record prints
    // with.
    const int templateId = newestTemplate(db);
    db::Transaction transaction(db);
    db.exec(u"INSERT INTO tblMedicalHistory (Patid, medIdx, DateTaken, Recorded, theDateCreated, `void`) "
            u"VALUES (?, ?, ?, ?, ?, 0)",
            {patient, db::SqlValue::idOrNull(templateId), now.date(), now, now});
    // Read straight after the INSERT, before any other statement runs on the connection.
    const int recordId = int(db.lastInsertId());
    if (keep)
        keepPreviousDetails(db, patient, recordId);
    // Runs after the copy, with both range ends set to the new id, so only this record gains extra
    // rows. Those rows start with just their descriptions.
    db.exec(AddMissingExtraRows, {now, recordId, recordId});
    transaction.commit();
    return recordId;
}

void answerNoToAll(db::Database &db, int recordId)
{
    QStringList sets;
    // '2' is the stored No answer. Details and custom texts are left as they are.
    for (int q = 0; q < QuestionCount; ++q)
        sets << QStringLiteral("%1 = '2'").arg(column(q));
    db.exec(QStringLiteral("UPDATE tblMedicalHistory SET %1 WHERE id = ?").arg(sets.join(QStringLiteral(", "))),
            {recordId});
}

void setAnswer(db::Database &db, int recordId, int question, const QString &answer)
{
    // The question index picks the column, which is spliced into the SQL; only the value and id
    // are bound.
    db.exec(QStringLiteral("UPDATE tblMedicalHistory SET %1 = ? WHERE id = ?").arg(column(question)),
            {db::SqlValue::textOrNull(answer), recordId});
}

void setAnswerDetails(db::Database &db, int recordId, int question, const QString &details, const QString &customText)
{
    db.exec(QStringLiteral("UPDATE tblMedicalHistory SET %1 = ?, %2 = ? WHERE id = ?")
                .arg(detailsColumn(question), customColumn(question)),
            {db::SqlValue::textOrNull(details), db::SqlValue::textOrNull(customText), recordId});
}

void setExtraAnswer(db::Database &db, const ExtraAnswer &answer)
{
    db.exec(u"UPDATE tblMedicalHistorySub SET Result = ?, rDescription = ?, zDescription = ? WHERE id = ?",
            {db::SqlValue::textOrNull(answer.result), db::SqlValue::textOrNull(answer.details),
             db::SqlValue::textOrNull(answer.customText), answer.id});
}

std::optional<int> addRecordQuestion(practice::Services &services, int recordId)
{
    const std::optional<QString> typed = services.prompter.askText(QStringLiteral("Please enter Medical Description"),
                                                                   QStringLiteral("New Medical Description"));
    // Both cancelling and blank input give nullopt without any message.
    if (!typed || typed->trimmed().isEmpty())
        return std::nullopt;
    // The length is checked on the trimmed text. With a limit of L, for example, L+1 characters
    // after trimming are refused with a message.
    if (typed->trimmed().size() > QuestionWordingLength) {
        services.prompter.inform(QStringLiteral("Medical Description: please keep it to %1 characters.")
                                     .arg(QuestionWordingLength),
                                 QStringLiteral("New Medical Description"));
        return std::nullopt;
    }
    // A single insert with no transaction; lastInsertId below gives the new row's id.
    services.db.exec(u"INSERT INTO tblMedicalHistorySub (MedicalHistoryIndex, CustomIndex, Description, theDateCreated) "
                     u"VALUES (?, 0, ?, ?)",
                     {recordId, typed->trimmed(), services.clock.now()});
    return int(services.db.lastInsertId());
}

bool deleteExtraQuestion(practice::Services &services, int extraId)
{
    if (!services.prompter.askBeforeRemoving(QStringLiteral("Are you sure?"), QStringLiteral("Delete Row")))
        return false;
    services.db.exec(u"DELETE FROM tblMedicalHistorySub WHERE id = ?", {extraId});
    return true;
}

bool isOk2Exit(practice::Services &services, const MedicalRecord &record)
{
    // A void record may be left with unanswered questions.
    if (record.voided)
        return true;
    // Only the fixed answers are checked; extra questions may stay unanswered.
    for (const QString &answer : record.answers)
        if (answer.isEmpty()) {
            services.prompter.inform(QStringLiteral("You must answer all questions before exiting"), MedicalHistoryTitle);
            return false;
        }
    return true;
}

bool voidRecord(practice::Services &services, int recordId)
{
    // Checked first, so a schema without the column gets the relink message before the user is
    // asked anything.
    if (!db::columnExists(services.db, HistoryTable, QStringLiteral("void"))) {
        services.prompter.inform(QStringLiteral("Please relink to server for this update"),
                                 QStringLiteral("Re-link to server required"));
        return false;
    }
    if (!services.prompter.askBeforeRemoving(QStringLiteral("Are you sure you wish to mark this record null and void?"),
                                             QStringLiteral("Disregard this record")))
        return false;
    services.db.exec(u"UPDATE tblMedicalHistory SET `void` = 1 WHERE id = ?", {recordId});
    return true;
}

bool globalExtraQuestionUpdate(practice::Services &services, const Progress &progress)
{
    const QString title = QStringLiteral("Medical History Global Update");
    if (!services.prompter.askYesNo(
            QStringLiteral("Please note this may take several minutes. Do you wish to continue?"), title))
        return false;
    // For example, 1200 records give index ranges 0-499, 500-999 and 1000-1199, with progress
    // reported as (500,1200), (1000,1200) and (1200,1200).
    constexpr int RecordsPerStep = 500;
    db::Database &db = services.db;
    try {
        const std::vector<int> ids = [&] {
            std::vector<int> all;
            for (const db::Row row : db.query(u"SELECT id FROM tblMedicalHistory ORDER BY id"))
                all.push_back(row.int32(u"id"));
            return all;
        }();
        const int total = int(ids.size());
        const QDateTime now = services.clock.now();
        db::Transaction transaction(db);
        for (int first = 0; first < total; first += RecordsPerStep) {
            const int last = std::min(first + RecordsPerStep, total) - 1;
            // Each range runs BETWEEN the first and last id of its chunk. Because the ids are
            // sorted, the chunks cover every record without overlap, even when there are gaps in
            // the ids.
            db.exec(AddMissingExtraRows, {now, ids.at(size_t(first)), ids.at(size_t(last))});
            if (progress)
                progress(last + 1, total);
        }
        // One commit for all chunks, so an error in any chunk means none of the update is
        // committed.
        transaction.commit();
    } catch (const db::DbError &error) {
        db.diagnosticLog().write(QStringLiteral("global medical history update"), error.message());
        services.prompter.inform(QStringLiteral("Error Medical History Update"), title);
        return false;
    }
    services.prompter.inform(QStringLiteral("Global Medical History Update completed Successfully"), title);
    return true;
}

QDate lastPrinted(db::Database &db, int patient)
{
    const std::optional<QString> text =
        db.scalar(u"SELECT `Reports To` FROM `Employee Data` WHERE `Payroll ID` = ?", {patient});
    // `Reports To` is parsed as an ISO date; NULL, or text that is not an ISO date, gives an
    // invalid QDate.
    return text ? QDate::fromString(*text, Qt::ISODate) : QDate();
}

} // namespace kest::medical
