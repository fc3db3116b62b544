#pragma once

namespace kest::shell { class ModuleRegistry; }

// Every window of the program that the main menu and the data-exchange
// commands open, by its system name.
void registerWindows(kest::shell::ModuleRegistry &modules);
