/*
 * Reads the access level as the number of the local UserName setting, with 5 as the default.
 */
#include "practice/AccessLevel.h"

#include "practice/WorkstationSettings.h"

namespace kest::practice {

namespace {
constexpr int NobodyLoggedOnLevel = 5;
}

int getAccessLevel(const WorkstationSettings &settings)
{
    return int(settings.getLocalNumber(QStringLiteral("UserName"), NobodyLoggedOnLevel));
}

} // namespace kest::practice
