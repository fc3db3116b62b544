#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace kest::db { class Database; }

namespace kest::claims {

class ClaimForm;

// A dentist or hygienist who can be named on a claim form.
struct Practitioner {
    int payrollId = 0;
    QString title;
    QString surname;
    QString forenames;
    QString showDentist;     // "Surname  Forenames", as the dentist list shows it
    QString contractNumber;  // the practitioner's `Health Service Number`
};

// Every dentist and hygienist, in the order the database gives them.
std::vector<Practitioner> practitioners(db::Database &db);
std::optional<Practitioner> findPractitioner(db::Database &db, int payrollId);

// Names the practitioner on the form: `Dentist Name` (the payroll id), title,
// names and the contract number.
void assignDentist(ClaimForm &form, const Practitioner &practitioner);

} // namespace kest::claims
