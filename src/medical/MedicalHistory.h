#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace kest::db { class Database; }
namespace kest::practice { struct Services; }

// The patient's medical-history questionnaires: one `tblMedicalHistory` row
// per questionnaire taken, answered, then only ever voided.
namespace kest::medical {

inline constexpr int QuestionCount = 25;
// The widest question wording the tables hold.
inline constexpr int ExtraQuestionLength = 250;

// The answer columns, in questionnaire order; each has an `r` (details) and a
// `z` (custom text) companion.
const std::array<QString, QuestionCount> &questionColumns();

// Answers as stored: '1' yes, '2' no, empty (null) not answered.
inline const QString AnswerYes = QStringLiteral("1");
inline const QString AnswerNo = QStringLiteral("2");

inline const QString MedicalHistoryTitle = QStringLiteral("Medical History");

// An answer to one of the practice's extra questions (`tblMedicalHistorySub`).
struct ExtraAnswer {
    int id = 0;
    int customIndex = 0;   // 0: a question typed in for this record only
    QString description;
    QString result;        // '1', '2' or empty
    QString details;       // rDescription
    QString customText;    // zDescription
};

struct MedicalRecord {
    int id = 0;
    int patient = 0;
    int templateId = 0;    // medIdx: the wording in force when it was taken
    QDate taken;
    bool voided = false;
    std::array<QString, QuestionCount> answers;
    std::array<QString, QuestionCount> details;
    std::array<QString, QuestionCount> customTexts;
    std::vector<ExtraAnswer> extras;
};

// "Medical History For: " and the patient's title, forenames and surname.
QString headingFor(db::Database &db, int patient);
int recordCount(db::Database &db, int patient);
// The patient's records in id order (voided ones too); the newest is last.
std::vector<int> recordIds(db::Database &db, int patient);
std::optional<MedicalRecord> loadRecord(db::Database &db, int recordId);

enum class Step { Previous, Next };
// The record before or after this one; past either end the user is told and
// nullopt comes back.
std::optional<int> stepRecord(practice::Services &services, int patient, int recordId, Step step);

// AddNewMedicalHistory: a new record under the newest wording template, with
// the previous details copied when the patient has a non-void record and the
// user wants them, and a row for every extra question. Answers its id.
int addNewMedicalHistory(practice::Services &services, int patient);

// NoToAll: every fixed answer of the record becomes '2'.
void answerNoToAll(db::Database &db, int recordId);
void setAnswer(db::Database &db, int recordId, int question, const QString &answer);
// The details (`r`) and custom text (`z`) given with a fixed answer.
void setAnswerDetails(db::Database &db, int recordId, int question, const QString &details, const QString &customText);
void setExtraAnswer(db::Database &db, const ExtraAnswer &answer);

// Asks for the wording of an extra question for this record alone; answers
// the new row's id, nullopt when the user gives none.
std::optional<int> addRecordQuestion(practice::Services &services, int recordId);
// Asks first; answers whether the row was deleted.
bool deleteExtraQuestion(practice::Services &services, int extraId);

// isOk2Exit: false, after saying so, while a fixed answer is missing.
bool isOk2Exit(practice::Services &services, const MedicalRecord &record);

// Asks, then marks the record void; a database without the column is told to
// relink. Answers whether it was voided.
bool voidRecord(practice::Services &services, int recordId);

// GlobalUpdate: gives every record the extra-question rows it lacks, after
// asking. Progress is reported as (records done, records in all). Answers
// whether it ran to the end; an error is reported and undoes it all.
using Progress = std::function<void(int done, int total)>;
bool globalExtraQuestionUpdate(practice::Services &services, const Progress &progress);

// The "Reports To" date the questionnaire was last printed; null when never.
QDate lastPrinted(db::Database &db, int patient);

} // namespace kest::medical
