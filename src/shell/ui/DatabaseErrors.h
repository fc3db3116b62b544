#pragma once

#include <QString>
#include <functional>

namespace kest::shell {

struct Services;

// Runs what a window does on a user's action. A database failure (the server
// gone, a table missing) is written to the diagnostic log and shown to the
// user; the window stays usable.
void guarded(Services &services, const QString &where, const std::function<void()> &work);

} // namespace kest::shell
