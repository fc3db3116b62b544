#pragma once

#include <QString>
#include <optional>

namespace kest::platform { class Prompter; }

namespace kest::claims {

enum class Step { First, Previous, Next, Last };

// What the user is told when a step would pass the first or the last record.
struct RecordEnds {
    QString beginning;
    QString end;
};
inline const RecordEnds PatientRecordEnds{QStringLiteral("You are at the beginning of the patient record"),
                                          QStringLiteral("You are at the end of the patient record")};

// Where a step from position `current` of `count` records lands. Stepping past
// either end tells the user so (by default "You are at the beginning (end) of
// the patient record") and answers nullopt; so does any step through an empty list.
std::optional<int> stepThroughRecords(platform::Prompter &prompter, int current, int count, Step step,
                                      const RecordEnds &ends = PatientRecordEnds);

} // namespace kest::claims
