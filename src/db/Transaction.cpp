/*
 * Sleeps a short random pause before another attempt, with a ceiling that doubles each attempt up
 * to 200 ms.
 */
#include "db/Transaction.h"

#include <QRandomGenerator>
#include <QThread>

namespace kest::db {

void pauseBeforeAnotherAttempt(int attempt)
{
    constexpr int FirstPauseMs = 5;
    constexpr int LongestPauseMs = 200;
    // Attempt 1 gives min(200, 5 << 1) = 10, so 1 to 10 ms; from attempt 6, 5 << 6 = 320 is capped
    // at 200, and clamping the shift keeps large attempt counts from overflowing.
    const int ceiling = std::min(LongestPauseMs, FirstPauseMs << std::min(attempt, 6));
    QThread::msleep(QRandomGenerator::global()->bounded(ceiling) + 1);
}

} // namespace kest::db
