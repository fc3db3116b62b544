#pragma once

#include <QString>

namespace kest::shell {

// The program's version text, shown in the main menu and stamped into the
// workstation settings at start-up.
QString programVersion();

} // namespace kest::shell
