#pragma once

#include "core/Money.h"

#include <QString>
#include <optional>

namespace kest::platform { class Prompter; }

namespace kest::accounts {

// An amount typed in a box of an account window: empty is 0; text that is not
// money is refused with a message that names the box, and nullopt comes back.
std::optional<Money> readAmount(platform::Prompter &prompter, const QString &typed, const QString &field,
                                const QString &title);

} // namespace kest::accounts
