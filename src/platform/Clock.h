/*
 * An abstract source of the current date and time, with today's date taken from it, and a
 * system-clock implementation.
 */
#pragma once

#include <QDateTime>

namespace kest::platform {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override;
};

} // namespace kest::platform
