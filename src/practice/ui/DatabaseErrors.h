#pragma once

#include <QString>
#include <functional>

namespace kest::db { class DiagnosticLog; }
namespace kest::platform { class Prompter; }

namespace kest::practice {

struct Services;

// Runs what a window does on a user's action and answers whether it ran to
// its end. Whatever it throws (a database failure: the server gone, a table
// missing; or anything else) is written to the diagnostic log and shown to
// the user, and the answer is false; the window stays usable.
bool tryAction(Services &services, const QString &where, const std::function<void()> &work);

// Inside a catch block: writes what was thrown to the log and tells the user.
void reportCaught(const db::DiagnosticLog &log, platform::Prompter &prompter, const QString &where);

} // namespace kest::practice
