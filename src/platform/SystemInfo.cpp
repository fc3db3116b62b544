/*
 * Supplies the computer name from a host-name function that can be replaced, looked up once and
 * cached. An empty answer is replaced by a name built from the machine's unique id, and the
 * replacement is logged.
 */
#include "platform/SystemInfo.h"

#include <QSysInfo>

namespace kest::platform {

namespace {

QString standInName()
{
    const QByteArray machine = QSysInfo::machineUniqueId();
    // Only the first 12 bytes of the id are used, upper-cased after the prefix.
    return machine.isEmpty() ? QStringLiteral("KEST-WORKSTATION")
                             : QStringLiteral("KEST-") + QString::fromLatin1(machine.left(12)).toUpper();
}

} // namespace

HostSystemInfo::HostSystemInfo(db::DiagnosticLog log, std::function<QString()> hostName)
    : m_log(std::move(log)), m_hostName(hostName ? std::move(hostName) : &QSysInfo::machineHostName)
{
}

QString HostSystemInfo::computerName() const
{
    if (!m_name) {
        m_name = m_hostName();
        if (m_name->isEmpty()) {
            m_name = standInName();
            m_log.write(QStringLiteral("computer name"),
                        QStringLiteral("the system gives no host name; this workstation is known as ") + *m_name);
        }
    }
    return *m_name;
}

} // namespace kest::platform
