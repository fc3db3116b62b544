#pragma once

#include <QString>

namespace kest::shell {

// The program's version text, shown in the main menu and stamped into the
// workstation settings at start-up.
QString programVersion();

// The number at the start of a text, as the system has always read numbers
// typed or fetched as text: leading spaces skipped, then an optional sign,
// digits and one decimal point; 0 when the text does not start with a number
// ("5.60abc" gives 5.6, "abc" gives 0).
double leadingNumber(const QString &text);

} // namespace kest::shell
