/*
 * Takes a lock file in the data folder, creating the folder first, and records whether it was won
 * at once.
 */
#include "shell/InstanceLock.h"

#include <QDir>

namespace kest::shell {

InstanceLock::InstanceLock(const QString &dataFolder)
    : m_lock((QDir().mkpath(dataFolder), QDir(dataFolder).absoluteFilePath(QStringLiteral("kest-program.lock"))))
{
    m_lock.setStaleLockTime(0);
    m_acquired = m_lock.tryLock(0);
}

} // namespace kest::shell
