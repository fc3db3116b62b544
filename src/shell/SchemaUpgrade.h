#pragma once

namespace kest::practice { struct Services; }

namespace kest::shell {

// Brings an older practice database up to the tables and columns this program
// uses. False when the workstation must be relinked first (the program ends).
bool upgradeSchema(practice::Services &services);

} // namespace kest::shell
