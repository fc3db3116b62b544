#pragma once

namespace kest::practice { class ModuleRegistry; }

// Every window of the program that the main menu and the data-exchange
// commands open, by its system name.
void registerWindows(kest::practice::ModuleRegistry &modules);
