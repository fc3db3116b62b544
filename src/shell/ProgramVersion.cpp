/*
 * Returns the version text the build defines as a macro.
 */
#include "shell/ProgramVersion.h"

namespace kest::shell {

QString programVersion()
{
    return QStringLiteral(KEST_VERSION_TEXT);
}

} // namespace kest::shell
