#pragma once

namespace kest::practice {

class WorkstationSettings;

// The access level every window tests: that of the user logged in on this
// workstation (the number of its `UserName` item), 5 when nobody is.
int getAccessLevel(const WorkstationSettings &settings);

} // namespace kest::practice
