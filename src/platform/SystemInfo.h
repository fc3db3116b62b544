#pragma once

#include "db/DiagnosticLog.h"

#include <QString>
#include <functional>
#include <optional>

namespace kest::platform {

class SystemInfo {
public:
    virtual ~SystemInfo() = default;
    virtual QString computerName() const = 0;
};

// The computer's host name. When the system gives none, a name made from this
// machine's own identity stands in (the same at every start), and the log says so.
class HostSystemInfo final : public SystemInfo {
public:
    explicit HostSystemInfo(db::DiagnosticLog log = db::DiagnosticLog(), std::function<QString()> hostName = {});
    QString computerName() const override;

private:
    db::DiagnosticLog m_log;
    std::function<QString()> m_hostName;
    mutable std::optional<QString> m_name;
};

} // namespace kest::platform
