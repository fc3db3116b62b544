#pragma once

#include <QString>

namespace kest {

// The number at the start of a text, as the system has always read numbers
// typed or fetched as text: leading spaces skipped, then an optional sign,
// digits and one decimal point; 0 when the text does not start with a number
// ("5.60abc" gives 5.6, "abc" gives 0).
double leadingNumber(const QString &text);

} // namespace kest
