#pragma once

#include "chart/ChartCourse.h"
#include "oha/SurfaceSections.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <array>
#include <map>
#include <optional>
#include <vector>

namespace kest::db { class Database; }
namespace kest::practice { struct Services; }

// The oral health assessment of a course: one `tblPerio` row (the course's BPE
// row, which the chart's BPE boxes share) with the answers of the assessment
// and its ratings, and `ToothSurfOHA` rows with the findings per tooth section.
namespace kest::oha {

// How the record stores a yes: its flags, a section's restoration.
inline constexpr int StoredYes = -1;
// The marker of a sextant that bled: the colour (red) the marker columns hold.
inline constexpr int MarkedSextant = 255;

// Where a column of the record is entered and saved.
enum class ColumnGroup {
    Assessment,  // the assessment tab: history, findings, patient factors
    Risk,        // the risk and screening tab: overrides, intervals, care plan, referral
    Rating       // written by the rating only
};

enum class ColumnKind {
    Number,   // a code of an option list, an interval or a rating; 0 when not given
    Flag,     // yes/no, stored StoredYes and 0
    Text,     // free text, at most `width` characters
    CodeList, // several codes, each followed by "+"
    Date
};

struct AssessmentColumn {
    QString name;
    ColumnKind kind;
    ColumnGroup group;
    int width = 0; // Text and CodeList: the column's width
};

// Every answer column of the record, the program's fixed list.
const std::vector<AssessmentColumn> &assessmentColumns();
// nullptr when the name is not an answer column.
const AssessmentColumn *findColumn(const QString &name);

// The record as the screen edits it. The answers are kept by column name;
// reading or setting a name that is not in assessmentColumns(), or of another
// kind, throws std::invalid_argument.
struct Assessment {
    int id = 0;            // 0: not stored yet
    int chart = 0;         // ChartIndex: the course the assessment belongs to
    int course = 0;        // TntHdrIdx
    int claimForm = 0;     // the course's claim form
    int patient = 0;
    int claimNumber = 0;   // clrn, the claim it is sent under
    QDateTime created;
    // The care provider: the course's dentist (a Payroll ID; 0 for none).
    int careProvider = 0;
    chart::BpeScores sextants;
    std::array<int, 6> sextantMarkers{};

    int number(const QString &column) const;   // Number columns; 0 when not given
    void setNumber(const QString &column, int value);
    bool flag(const QString &column) const;
    void setFlag(const QString &column, bool value);
    QString text(const QString &column) const; // Text and CodeList columns
    void setText(const QString &column, const QString &value);
    QDate date(const QString &column) const;
    void setDate(const QString &column, const QDate &value);

    std::map<QString, int> numbers;     // Number and Flag columns with a value
    std::map<QString, QString> texts;
    std::map<QString, QDate> dates;
};

// The course's latest assessment (its latest `tblPerio` row that names no
// tooth), or a new one for the course's patient with the course's BPE and
// dentist. nullopt when there is no such course.
std::optional<Assessment> openAssessment(db::Database &db, int course);
// The stored assessment of this id; nullopt when there is none.
std::optional<Assessment> loadAssessment(db::Database &db, int id);

// The patient's age in whole years on the course date (the date of birth of
// the claim form, else of the patient's record); -1 when unknown.
int patientAgeOnCourse(db::Database &db, int course);

enum class SaveOutcome {
    Saved,    // told "Saved successfully"
    Refused,  // a check failed and said why, or the user chose not to go on; nothing written
    Failed    // the database refused; told "Problem saving info. ..."; nothing written
};

// SaveData: the assessment tab. A care provider is needed; an unticked
// declaration is asked about (No stops); the caries patient factor is needed.
// Writes the Assessment columns, the sextants and the course's dentist;
// stores a new record first.
SaveOutcome saveAssessmentTab(const practice::Services &services, Assessment &assessment);

// The risk and screening tab: the Risk columns (overrides, intervals, care
// plan, referral). A caries override needs a reason.
SaveOutcome saveRiskTab(const practice::Services &services, Assessment &assessment);

// Whether an override of the caries rating has its reason (a reason code or
// text); when not, the user is told "You must provide a RAG caries override
// reason" (title "Give reason"). Override switches without the caries one
// pass.
bool overrideReasonsGiven(const practice::Services &services, const Assessment &assessment);

// Stores a new record (keys, sextants and the answers given so far) without
// any check, so that surface rows can refer to it. Nothing for a stored one.
void ensureStored(db::Database &db, Assessment &assessment, const QDateTime &now);

// The BPE tab: the sextants and their markers on the record, and the course's
// BPE boxes, in one transaction; a new record is stored first.
void saveSextants(db::Database &db, Assessment &assessment, const QDateTime &now);

// The two questions before an assessment goes.
enum class DeleteQuestion {
    CompleteRecord,    // "Delete record": the assessment tab's delete
    WithPerioAndRisk   // "Delete this record": warns that the BPE and risk data go too
};
// Asks the question; on Yes deletes the record, its surface rows and its
// care codes in one transaction and says so. False when declined or not stored.
bool deleteAssessment(const practice::Services &services, int assessmentId, DeleteQuestion question);

// ---- Surface rows ---------------------------------------------------------------

// The code of a finding row; any other code on a section is proposed treatment.
inline const QString FindingCode = QStringLiteral("F550");
// The Type of the rows this program writes.
inline const QString SurfaceRowType = QStringLiteral("99");

struct SurfaceRow {
    int id = 0;
    int assessment = 0;      // DummyIndex
    QString code;            // TreatmentCode
    QString tooth;           // the two-digit tooth number ("36" is LL6: see chart/ToothNotation.h)
    int section = 0;         // SurfNu, 1..9
    QString caripres;        // "1+3+"
    int stattoo = 0;
    QString stattoosurf;     // "2+"
    bool unerupted = false;
    int restoration = 0;     // toores: StoredYes or 0
    QString notes;
    QString shortMsg;
    QDateTime created;
};

// What the surface tab writes for one tooth section.
struct SurfaceEntry {
    QString tooth;           // the two-digit tooth number
    int section = 0;         // 1..9
    QString code = FindingCode;
    // Findings (FindingCode only):
    QString caripres;
    int stattoo = 0;
    QString stattoosurf;
    bool unerupted = false;
    int restoration = 0;
    QString notes;
};

// Save_ToothSurf. A finding replaces the section's finding row (one per tooth
// and section); another code adds a proposed-treatment row (once per tooth,
// section and code) whose Short Msg is the code's description in the working
// fee scale. The assessment is stored first when new. Answers the row's id.
// A tooth that is not a two-digit tooth number, or a section outside 1..9,
// throws std::invalid_argument.
int saveToothSurface(const practice::Services &services, Assessment &assessment, const SurfaceEntry &entry);

// The assessment's rows, by tooth, section and id.
std::vector<SurfaceRow> surfaceRows(db::Database &db, int assessmentId);
// Removes one row of the assessment; false when there was none.
bool removeSurfaceRow(db::Database &db, int assessmentId, int rowId);

} // namespace kest::oha
