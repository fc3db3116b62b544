#include "core/NumberText.h"

namespace kest {

double leadingNumber(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype end = 0;
    if (end < t.size() && (t[end] == QLatin1Char('-') || t[end] == QLatin1Char('+')))
        ++end;
    bool point = false;
    qsizetype digits = 0;
    for (; end < t.size(); ++end) {
        // Only ASCII digits count, so other Unicode digits end the number.
        if (t[end].isDigit() && t[end].unicode() < 128) {
            ++digits;
        } else if (t[end] == QLatin1Char('.') && !point) {
            point = true;
        } else {
            break;
        }
    }
    // A prefix with no digits, such as "-." or "+", gives 0.
    return digits == 0 ? 0.0 : t.left(end).toDouble();
}

} // namespace kest
