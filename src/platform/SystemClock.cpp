/*
 * Answers the system clock's time as the local date and time.
 */
#include "platform/Clock.h"

namespace kest::platform {

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

} // namespace kest::platform
