#pragma once

#include "people/PostalAddress.h"

#include <QString>
#include <optional>
#include <vector>

namespace kest::db { class Database; }
namespace kest::practice { struct Services; }

namespace kest::people {

// A dentist the practice's patients were with before: an `Employee Data` row
// of type "PrevDentist", linked from a patient by `prevdentnu`.
struct PreviousDentist {
    int payrollId = 0; // 0: not saved yet
    QString title;
    QString forenames;
    QString surname;
    QString fullName; // `Consult Doctor`: the name line shown in lists
    PostalAddress address;
    QString telephone;
};

// Every previous dentist, by surname and forenames.
std::vector<PreviousDentist> previousDentists(db::Database &db);
std::optional<PreviousDentist> previousDentist(db::Database &db, int payrollId);
// The patient's `prevdentnu`; 0 when none.
int previousDentistOf(db::Database &db, int patientId);

// Links the patient, and the patient's claim forms where the practice has
// them, to the dentist.
void linkPreviousDentist(db::Database &db, int patientId, int dentistId);

// Checks the fields marked * (surname and name line); when one is empty says
// "Items marked * require data" and writes nothing. A new dentist takes the
// next payroll id. Answers the dentist's payroll id, nullopt when not saved.
std::optional<int> savePreviousDentist(practice::Services &services, const PreviousDentist &dentist);

// Asks first; answers whether the row was deleted.
bool deletePreviousDentist(practice::Services &services, int payrollId);

} // namespace kest::people
