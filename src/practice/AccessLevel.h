#pragma once

namespace kest::practice {

class WorkstationSettings;

// Access levels: a user reaches what asks for their level or a lower one.
namespace access {
inline constexpr int Everyone = 0;
inline constexpr int Reception = 3;
inline constexpr int ClinicalStaff = 4; // and claims staff
inline constexpr int Dentist = 5;
inline constexpr int PracticeManagement = 7;
inline constexpr int Administrator = 9;
// A workstation with nobody logged in, and a login whose level was never recorded.
inline constexpr int Workstation = Dentist;
} // namespace access

// The access level every window tests: that of the user logged in on this
// workstation (the number of its `UserName` item), access::Workstation when nobody is.
int getAccessLevel(const WorkstationSettings &settings);

} // namespace kest::practice
