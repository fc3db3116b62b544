#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace kest::db { class Database; }
namespace kest::practice { struct Services; }

namespace kest::medical {

// A patient's general medical practitioner: an `Employee Data` row of type
// "Doctor", linked from the patient by `doctornu`.
struct GeneralPractitioner {
    int payrollId = 0;       // 0: not saved yet
    QString surgery;         // `Consult Doctor`: the practice or name line
    QString name;            // `Doctor Name`
    QString address1;
    QString address2;
    QString address3;
    QString telephone;

    // "Consult Doctor  Doctor Name", as the lists show it.
    QString fullName() const;
    // Name, address and telephone on one line each, for the print-out.
    QString printedDetails() const;
};

enum class DoctorOrder { BySurgery, ByName };
std::vector<GeneralPractitioner> generalPractitioners(db::Database &db, DoctorOrder order);
std::optional<GeneralPractitioner> generalPractitioner(db::Database &db, int payrollId);
// The patient's `doctornu`; 0 when none.
int practitionerOf(db::Database &db, int patient);
void linkPractitioner(db::Database &db, int patient, int doctorId);

// The fields marked * (surgery and name) must have text: "Items marked *
// require data" otherwise, and nothing is written. A new practitioner takes
// the next payroll id. Answers the payroll id, nullopt when not saved.
std::optional<int> savePractitioner(practice::Services &services, const GeneralPractitioner &doctor);
// Asks first; answers whether the row was deleted.
bool deletePractitioner(practice::Services &services, int payrollId);

} // namespace kest::medical
