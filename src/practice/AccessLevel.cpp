#include "practice/AccessLevel.h"

#include "practice/WorkstationSettings.h"

namespace kest::practice {

int getAccessLevel(const WorkstationSettings &settings)
{
    return int(settings.getLocalNumber(QStringLiteral("UserName"), access::Workstation));
}

} // namespace kest::practice
