#pragma once

#include <optional>

namespace kest::platform { class Prompter; }

namespace kest::claims {

enum class Step { First, Previous, Next, Last };

// Where a step from position `current` of `count` records lands. Stepping past
// either end tells the user "You are at the beginning (end) of the patient
// record" and answers nullopt; so does any step through an empty list.
std::optional<int> stepThroughRecords(platform::Prompter &prompter, int current, int count, Step step);

} // namespace kest::claims
