/*
 * Runs work and catches only db::DbError. Each one is logged under where and shown as a warning
 * unless its code is db::ConnectionRestored. Any other exception passes to the caller.
 */
#include "shell/ui/DatabaseErrors.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/DiagnosticLog.h"
#include "platform/Prompter.h"
#include "shell/Services.h"

namespace kest::shell {

void guarded(Services &services, const QString &where, const std::function<void()> &work)
{
    try {
        work();
    } catch (const db::DbError &e) {
        services.log.write(where, e.message());
        if (e.code() != db::ConnectionRestored) // the connection's notice has told the user
            services.prompter.inform(e.message(), QStringLiteral("Kest Dental"), platform::PromptIcon::Warning);
    }
}

} // namespace kest::shell
