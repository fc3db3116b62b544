#pragma once

#include <QLockFile>
#include <QString>

namespace kest::shell {

// One program per workstation data folder, whether the practice database is
// embedded or on a server. Held for the life of the object; a lock left by a
// program that died is taken over.
class InstanceLock {
public:
    explicit InstanceLock(const QString &dataFolder);
    bool acquired() const { return m_acquired; }

private:
    QLockFile m_lock;
    bool m_acquired = false;
};

} // namespace kest::shell
