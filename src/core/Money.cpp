/*
 * Parses, rounds and formats Money, which holds integer ten-thousandths of a pound. parse builds
 * the unit count from the whole and fraction digit strings. The three text forms share
 * signedFixed, which writes a magnitude at a given scale with an optional sign and thousands
 * commas.
 */
#include "core/Money.h"

namespace kest {

std::optional<Money> Money::parse(QStringView text)
{
    // Commas and the pound sign are removed wherever they occur, so "£1,234.5" is read as
    // "1234.5".
    QString s = text.trimmed().toString();
    s.remove(QLatin1Char(','));
    s.remove(QChar(0x00A3)); // the pound sign
    s = s.trimmed();
    bool negative = false;
    if (s.startsWith(QLatin1Char('-'))) {
        negative = true;
        s.remove(0, 1);
    } else if (s.startsWith(QLatin1Char('+'))) {
        s.remove(0, 1);
    }
    // A lone sign, or a string that is only "£", has no digits and is rejected.
    if (s.isEmpty())
        return std::nullopt;
    const qsizetype dot = s.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? s : s.left(dot);
    QString fraction = dot < 0 ? QString() : s.mid(dot + 1);
    // A lone "." is rejected here.
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    if (fraction.size() > 4) {
        // Trailing zeros beyond the scale are harmless ("1.230000" from a DOUBLE).
        while (fraction.size() > 4 && fraction.endsWith(QLatin1Char('0')))
            fraction.chop(1);
        if (fraction.size() > 4)
            return std::nullopt;
    }
    // QChar::isDigit also accepts non-ASCII digits; the check against '9' keeps only '0' to '9'.
    for (QChar c : whole + fraction)
        if (!c.isDigit() || c.unicode() > '9')
            return std::nullopt;
    // At most 14 whole digits keeps pounds * 10000 within qint64.
    if (whole.size() > 14)
        return std::nullopt;
    const qint64 pounds = whole.isEmpty() ? 0 : whole.toLongLong();
    // The fraction is padded to four places: "12.5" gives "5000", so the total is 12 * 10000 +
    // 5000 = 125000 units.
    const qint64 fractionUnits = fraction.leftJustified(4, QLatin1Char('0')).toLongLong();
    const qint64 units = pounds * UnitsPerPound + fractionUnits;
    return Money(negative ? -units : units);
}

qint64 Money::roundedPence() const
{
    const qint64 half = UnitsPerPenny / 2;
    // Example: 12350 units gives (12350 + 50) / 100 = 124 pence, and -12350 gives -124, so halves
    // round away from zero.
    return m_units >= 0 ? (m_units + half) / UnitsPerPenny : -((-m_units + half) / UnitsPerPenny);
}

static QString signedFixed(qint64 magnitude, qint64 scale, int decimals, bool negative, bool grouped)
{
    // Grouping inserts from the right: "1234567" becomes "1234,567" and then "1,234,567".
    QString whole = QString::number(magnitude / scale);
    if (grouped)
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, QLatin1Char(','));
    // The remainder is padded to the given number of decimals, so 5 pence shows as "05".
    const QString fraction = QString::number(magnitude % scale).rightJustified(decimals, QLatin1Char('0'));
    return (negative ? QStringLiteral("-") : QString()) + whole + QLatin1Char('.') + fraction;
}

QString Money::toSqlText() const
{
    const qint64 magnitude = m_units < 0 ? -m_units : m_units;
    return signedFixed(magnitude, UnitsPerPound, 4, m_units < 0, false);
}

QString Money::toDisplay() const
{
    const qint64 pence = roundedPence();
    return signedFixed(pence < 0 ? -pence : pence, 100, 2, pence < 0, true);
}

QString Money::toPlain() const
{
    const qint64 pence = roundedPence();
    return signedFixed(pence < 0 ? -pence : pence, 100, 2, pence < 0, false);
}

} // namespace kest
