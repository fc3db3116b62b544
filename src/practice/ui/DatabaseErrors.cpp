/*
 * Turns whatever a user action throws into a log entry and, unless the user has already been told,
 * a warning box. tryAction runs the work and, on any exception, calls reportCaught, which sorts
 * the exception by type in describeCaught and both logs and shows the resulting text.
 */
#include "practice/ui/DatabaseErrors.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/DiagnosticLog.h"
#include "platform/Prompter.h"
#include "practice/Services.h"

namespace kest::practice {

namespace {

struct Caught {
    QString text;
    bool told = false; // a lost connection's notice has said it already
};

Caught describeCaught()
{
    try {
        // Rethrows the exception being handled, so this only works inside a catch block; called
        // with none active, std::terminate runs.
        throw;
    } catch (const db::DbError &e) {
        // Only a ConnectionRestored error sets told, so that error is logged but not shown again.
        return {e.message(), e.code() == db::ConnectionRestored};
    } catch (const std::exception &e) {
        return {QStringLiteral("An unexpected error stopped this action: %1").arg(QString::fromUtf8(e.what()))};
    } catch (...) {
        return {QStringLiteral("An unexpected error stopped this action.")};
    }
}

} // namespace

void reportCaught(const db::DiagnosticLog &log, platform::Prompter &prompter, const QString &where)
{
    const Caught caught = describeCaught();
    log.write(where, caught.text);
    if (!caught.told)
        prompter.inform(caught.text, QStringLiteral("Kest Dental"), platform::PromptIcon::Warning);
}

bool tryAction(Services &services, const QString &where, const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (...) {
        reportCaught(services.log, services.prompter, where);
        return false;
    }
}

} // namespace kest::practice
