/*
 * Computes the workstation's folders and file paths. The data folder comes from KEST_DATA or the
 * standard data location, and each file path is a fixed name added to whichever folder is passed.
 */
#include "practice/DataFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace kest::practice {

QString dataFolder()
{
    const QString fromEnvironment = qEnvironmentVariable("KEST_DATA");
    // A relative KEST_DATA is made absolute against the current directory.
    if (!fromEnvironment.isEmpty())
        return QDir(fromEnvironment).absolutePath();
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/kest");
}

QString workstationSettingsPath(const QString &folder)
{
    return folder + QStringLiteral("/kestsysconfig.json");
}

QString embeddedDatabaseFolder(const QString &folder)
{
    return folder + QStringLiteral("/db");
}

QString diagnosticLogPath(const QString &folder)
{
    return folder + QStringLiteral("/diagnostic.log");
}

QString serverPasswordPath(const QString &folder)
{
    return folder + QStringLiteral("/server-password");
}

QString programFolder()
{
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
}

} // namespace kest::practice
