#pragma once

#include "claims/ClaimFormColumns.h"
#include "core/Money.h"
#include "db/SqlValue.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <map>
#include <set>
#include <optional>

namespace kest::db {
class Database;
class Row;
}

namespace kest::claims {

// A patient's claim form (`FP17B Header` row) as the screens edit it. Values
// are held by column name; the form remembers which ones were changed so that a
// save writes those and leaves what another workstation wrote to the rest.
class ClaimForm {
public:
    ClaimForm() = default;
    static ClaimForm fromRow(const db::Row &row);

    int id() const { return m_id; }
    int patientNo() const { return int(number(QStringLiteral("PatientNu"))); }

    const db::SqlValue &value(const QString &column) const;
    bool isNull(const QString &column) const;
    QString text(const QString &column) const;       // "" for null
    qint64 number(const QString &column) const;      // 0 for null
    QDate date(const QString &column) const;         // null QDate for null
    Money money(const QString &column) const;        // 0 for null
    bool isTicked(const QString &column) const;      // holds "X"

    void setText(const QString &column, const QString &text);
    void setNumber(const QString &column, std::optional<qint64> number);
    void setDate(const QString &column, const QDate &date); // a null date empties it
    void setMoney(const QString &column, std::optional<Money> amount);
    void setTicked(const QString &column, bool ticked);
    void toggle(const QString &column) { setTicked(column, !isTicked(column)); }

    // Takes a value the database already holds (written by another routine):
    // shown on the form, not written again by the next save.
    void acceptStored(const QString &column, db::SqlValue value);

    // The columns changed since the form was read or last saved.
    QStringList changedColumns() const;
    void markSaved() { m_changed.clear(); }

private:
    void assign(const QString &column, db::SqlValue value);

    int m_id = 0;
    std::map<QString, db::SqlValue> m_values;
    std::set<QString> m_changed;
};

// A completion date before the acceptance date, which processing refuses with
// CompletionBeforeAcceptance: the form says so as soon as the dates are entered.
inline const QString CompletionBeforeAcceptance =
    QStringLiteral("Completion date cannot be less then Acceptance Date. Form will not be processed.");
bool completionBeforeAcceptance(const ClaimForm &form);

// The patient's title, forename and surname as the form holds them, the
// empty ones left out: "Mrs Siân O'Neil".
QString patientName(const ClaimForm &form);

// The patient's form ("select * from `FP17B Header` where PatientNu = ..."); nullopt when the patient has none.
std::optional<ClaimForm> loadClaimForm(db::Database &db, int patientNo);
std::optional<ClaimForm> loadClaimFormById(db::Database &db, int formId);

// The patient's form, made from the patient's record, dentist and the practice
// when the patient has none yet. nullopt when there is no such patient.
std::optional<ClaimForm> openClaimForm(db::Database &db, int patientNo, const QDate &today);

// Copies the patient's name, address, birth date, numbers, contact and history
// details from `Employee Data` into the form (marked as changed). False when the patient has no row.
bool fillPatientDetails(db::Database &db, ClaimForm &form);

// Brings the form's patient part up to date from the patient's record and saves it.
void bringPatientDetailsUpToDate(db::Database &db, ClaimForm &form);

// Writes the changed fields to the patient's row (found by PatientNu; dates as
// dates, empty numbers and dates as Null), then the national insurance number to
// the patient's `Employee Data` row, as one piece of work.
void saveClaimForm(db::Database &db, ClaimForm &form);

// Region 4 claims on the FP17B form whatever the form held: `FormUsed` "FP17B" on opening.
void setFormKindOnOpening(ClaimForm &form, int region);

// The treatment screen was opened from the form: `Treatment Datails` True on the patient's form (and in `form`).
void markTreatmentDetailsShown(db::Database &db, ClaimForm &form);

} // namespace kest::claims
