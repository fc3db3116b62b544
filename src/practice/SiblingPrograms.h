#pragma once

#include <QString>

namespace kest::platform {
class Desktop;
class Prompter;
}

namespace kest::practice {

class WorkstationSettings;

// Workstation items that name the practice's sibling programs.
inline constexpr const char *SystemUtilitiesItem = "SystemUtils";

// The path of a sibling program in the program folder (Root), from the file
// name the practice suite has always used ("Recall.exe" is "<Root>/Recall").
QString defaultProgramPath(const WorkstationSettings &settings, const QString &windowsFileName);

// Starts System Utilities, the relinking tool. When this workstation has none,
// tells the user the command that links it instead.
void startSystemUtilities(const WorkstationSettings &settings, platform::Desktop &desktop,
                          platform::Prompter &prompter);

// "Please relink to Server via System Utilities", then System Utilities.
void relinkToServer(const WorkstationSettings &settings, platform::Desktop &desktop, platform::Prompter &prompter,
                    const QString &title = {});

} // namespace kest::practice
