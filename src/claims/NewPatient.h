#pragma once

#include "claims/ClaimForm.h"

#include <optional>

namespace kest::practice { struct Services; }

namespace kest::claims {

// Enters a new NHS patient from the details typed on the claim form's patient
// details screen (`details` holds them under the form's column names): a new
// `Employee Data` row numbered from PatNo, then the patient's claim form with
// everything typed. Asks first when the patient may already exist. nullopt
// when the surname or forename is missing (the user is told) or the user stops.
std::optional<ClaimForm> addPatientFromDetails(practice::Services &services, const ClaimForm &details);

} // namespace kest::claims
