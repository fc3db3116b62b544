#pragma once

#include <QString>

namespace kest::platform {

class SystemInfo {
public:
    virtual ~SystemInfo() = default;
    virtual QString computerName() const = 0;
};

class HostSystemInfo final : public SystemInfo {
public:
    QString computerName() const override;
};

} // namespace kest::platform
