#pragma once

#include <QString>

namespace kest::practice {

// The workstation's data folder: $KEST_DATA, else $XDG_DATA_HOME/kest
// (~/.local/share/kest). It holds the settings file, the embedded database
// and the working folders.
QString dataFolder();
QString workstationSettingsPath(const QString &folder = dataFolder());
QString embeddedDatabaseFolder(const QString &folder = dataFolder());
QString diagnosticLogPath(const QString &folder = dataFolder());
QString serverPasswordPath(const QString &folder = dataFolder());
// The folder of the installed programs, the default of the Root setting.
QString programFolder();

} // namespace kest::practice
