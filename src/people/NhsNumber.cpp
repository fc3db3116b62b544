/*
 * Checks NHS numbers: the check digit is derived from the first nine digits, and a ten-digit text
 * passes only when its last digit equals that check digit.
 */
#include "people/NhsNumber.h"

#include <QRegularExpression>

namespace kest::people {

namespace {

constexpr int Modulus = 11;

} // namespace

std::optional<int> nhsCheckDigit(QStringView nineDigits)
{
    int sum = 0;
    for (int i = 0; i < 9; ++i)
        sum += nineDigits[i].digitValue() * (10 - i);
    // The outer % turns a remainder of 0 into check 0 rather than 11. For example, "943 476 5919"
    // gives a sum of 299, remainder 2, so check 9.
    const int check = (Modulus - sum % Modulus) % Modulus;
    if (check == 10)
        return std::nullopt;
    return check;
}

bool isNhsNumber(const QString &text)
{
    static const QRegularExpression tenDigits(QStringLiteral("^\\d{3} ?\\d{3} ?\\d{4}$"));
    if (!tenDigits.match(text.trimmed()).hasMatch())
        return false;
    const QString digits = QString(text).remove(u' ');
    const std::optional<int> check = nhsCheckDigit(QStringView(digits).left(9));
    return check && *check == digits.at(9).digitValue();
}

} // namespace kest::people
