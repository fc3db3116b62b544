#pragma once

#include "people/PostalAddress.h"

namespace kest::db { class Database; }
namespace kest::practice { struct Services; }

namespace kest::people {

// A patient's previous address lives in an `Employee Data` row of its own,
// with no `Type`, named by the patient's `Verify New Pin`. A link that names a
// person's row (any row with a type) is treated as no address, so that this
// window can neither overwrite nor delete a person.
struct PreviousAddress {
    int addressId = 0; // 0: not saved yet
    PostalAddress address;
};

// The address the patient's link names; all empty (id 0) when the patient has
// none or the row it named was deleted.
PreviousAddress previousAddressOf(db::Database &db, int patientId);

// Writes the address row (adding it under a new payroll id when the address
// has none, or under its id when that row is gone), links the patient to it
// and says "Saved successfully". Answers the address row's id.
int savePreviousAddress(practice::Services &services, int patientId, const PreviousAddress &address);

// Removes the address row (never a person's row); the patient's link is left
// as it is.
void deletePreviousAddress(db::Database &db, int addressId);

} // namespace kest::people
