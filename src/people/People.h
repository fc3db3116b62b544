#pragma once

#include <QDate>
#include <QString>
#include <vector>

namespace kest::db { class Database; }
namespace kest::practice { struct Services; }

// The one people table, `Employee Data`: patients, clinicians, staff, the
// practice itself and the small rows that hang off a patient (previous
// address, previous dentist). Every row is keyed by its `Payroll ID`.
namespace kest::people {

inline const QString PeopleTable = QStringLiteral("Employee Data");

// The key for a new `Employee Data` row of any kind, from the PatNo counter.
int nextPayrollId(db::Database &db);

// False when there is no dentist yet or PatNo is below 3: nothing that needs
// a practitioner can go on.
bool practitionersSetUp(db::Database &db);
// The same test, telling the user when it fails; callers stop on false.
bool checkPractitionersSetUp(practice::Services &services);

// The patient's `Contract` text: "NHS", a care plan's name or anything else
// (private). Empty when the patient or the contract is missing.
QString contractOf(db::Database &db, int payrollId);
// The `Organisation ID` of the care plan named by the patient's contract; 0
// when the patient has no contract or it names no organisation.
int carePlanOf(db::Database &db, int payrollId);
int carePlanOfCurrentPatient(practice::Services &services);

// Whether another patient has the same date of birth, forenames and surname
// (compared the way the server compares text: without regard to case).
bool possibleDuplicate(db::Database &db, const QDate &dateOfBirth, const QString &forenames,
                       const QString &surname, int payrollId);
// The check before a new patient is saved: true to go on, either because no
// such patient exists or because the user chose to continue anyway.
bool confirmNotDuplicate(practice::Services &services, const QDate &dateOfBirth, const QString &forenames,
                         const QString &surname, int payrollId);

// The letter heading: the practice's name and address, then its numbers.
QString practiceHeading(db::Database &db);
// Name and address for an envelope or letter, one line each, words capitalised.
QString patientAddressBlock(db::Database &db, int payrollId);
// Title, forenames and surname joined ("Dr Helen Ashworth"); empty when there
// is no such row.
QString personName(db::Database &db, int payrollId);
QString dentistName(db::Database &db, int payrollId);

// Capitalises each word (first letter upper case, the rest lower case) but
// keeps words typed in deliberately mixed case ("McKenzie", "O'Neil").
QString capitaliseWords(const QString &text);

// One row of the ethnic-group list the claim form offers, in its own order.
struct EthnicGroup {
    QString code;
    QString caption;
};
std::vector<EthnicGroup> ethnicGroups(db::Database &db);

} // namespace kest::people
