#pragma once

#include "platform/Desktop.h"

#include <QString>

namespace kest::platform {
class Desktop;
class Prompter;
}

namespace kest::practice {

struct Services;
class WorkstationSettings;

// Workstation items that name the practice's sibling programs.
inline constexpr const char *SystemUtilitiesItem = "SystemUtils";

// The path of a sibling program in the program folder (Root), from the file
// name the practice suite has always used ("Recall.exe" is "<Root>/Recall").
QString defaultProgramPath(const WorkstationSettings &settings, const QString &windowsFileName);

// Starts the sibling program that the workstation item names (or, when the
// item is empty, the default path) with the parameters. When it cannot start,
// says so, naming the program as the user knows it ("Appointment Book"), the
// item and how to set it, writes it to the diagnostic log, and answers false.
bool startSiblingProgram(const Services &services, const QString &caption, const QString &item,
                         const QString &defaultPath, const QString &parameters,
                         platform::WindowState state = platform::WindowState::Normal);

// Starts System Utilities, the relinking tool. When this workstation has none,
// tells the user the command that links it instead.
void startSystemUtilities(const WorkstationSettings &settings, platform::Desktop &desktop,
                          platform::Prompter &prompter);

// "Please relink to Server via System Utilities", then System Utilities.
void relinkToServer(const WorkstationSettings &settings, platform::Desktop &desktop, platform::Prompter &prompter,
                    const QString &title = {});

} // namespace kest::practice
