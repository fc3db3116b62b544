/*
 * Turns a First, Previous, Next or Last step into a record index from 0 to count - 1. When the
 * step would leave that range, it tells the user through the Prompter and answers nullopt.
 */
#include "claims/RecordStepping.h"

#include "platform/Prompter.h"

#include <QString>

namespace kest::claims {

std::optional<int> stepThroughRecords(platform::Prompter &prompter, int current, int count, Step step,
                                      const RecordEnds &ends)
{
    // An empty list answers nullopt without any message.
    if (count == 0)
        return std::nullopt;
    int target = current;
    switch (step) {
    case Step::First: target = 0; break;
    case Step::Previous: target = current - 1; break;
    case Step::Next: target = current + 1; break;
    case Step::Last: target = count - 1; break;
    }
    // For example, Previous from 0 gives -1, so the beginning message shows. Last with count 5
    // gives 4. `current` itself is not checked, so Previous from 7 of 5 gives 6 and the end
    // message shows.
    if (target < 0) {
        prompter.inform(ends.beginning);
        return std::nullopt;
    }
    if (target >= count) {
        prompter.inform(ends.end);
        return std::nullopt;
    }
    return target;
}

} // namespace kest::claims
