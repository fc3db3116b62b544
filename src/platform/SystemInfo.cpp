#include "platform/SystemInfo.h"

#include <QSysInfo>
#include <stdexcept>

namespace kest::platform {

QString HostSystemInfo::computerName() const
{
    const QString name = QSysInfo::machineHostName();
    if (name.isEmpty())
        throw std::runtime_error("A system call returned an error code of " + std::to_string(errno));
    return name;
}

} // namespace kest::platform
