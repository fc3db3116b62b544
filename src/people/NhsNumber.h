#pragma once

#include <QString>
#include <optional>

namespace kest::people {

// The NHS number's check digit for its first nine digits (weights 10 down to
// 2, modulus 11); nullopt when no digit fits, for no NHS number begins so.
std::optional<int> nhsCheckDigit(QStringView nineDigits);

// Ten digits (spaced or not, as printed: "943 476 5919") whose last is the
// check digit of the other nine.
bool isNhsNumber(const QString &text);

} // namespace kest::people
