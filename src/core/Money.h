#pragma once

#include <QString>
#include <QtGlobal>
#include <compare>
#include <optional>

namespace kest {

// An exact amount of money: ten-thousandths of a pound in a 64-bit integer,
// the scale of the database's DECIMAL(19,4) columns. No floating point.
class Money {
public:
    static constexpr qint64 UnitsPerPound = 10000;
    static constexpr qint64 UnitsPerPenny = 100;

    constexpr Money() = default;
    static constexpr Money fromUnits(qint64 units) { return Money(units); }
    static constexpr Money fromPence(qint64 pence) { return Money(pence * UnitsPerPenny); }
    static constexpr Money fromPounds(qint64 pounds) { return Money(pounds * UnitsPerPound); }

    // "12", "12.5", "-0.0001", "1,234.56", "£3.20": nullopt when it is not money
    // or has more than four decimal places.
    static std::optional<Money> parse(QStringView text);

    constexpr qint64 units() const { return m_units; }
    // Rounded half away from zero, as the interchange files want whole pence.
    qint64 roundedPence() const;
    Money roundedToPence() const { return fromPence(roundedPence()); }
    constexpr bool isZero() const { return m_units == 0; }

    // "1234.5600": the form the database takes.
    QString toSqlText() const;
    // "1,234.56" ("##,##0.00"), rounded to the penny.
    QString toDisplay() const;
    // "1234.56", rounded to the penny, no separators.
    QString toPlain() const;

    constexpr Money operator+(Money o) const { return Money(m_units + o.m_units); }
    constexpr Money operator-(Money o) const { return Money(m_units - o.m_units); }
    constexpr Money operator-() const { return Money(-m_units); }
    constexpr Money operator*(qint64 n) const { return Money(m_units * n); }
    Money &operator+=(Money o) { m_units += o.m_units; return *this; }
    Money &operator-=(Money o) { m_units -= o.m_units; return *this; }
    constexpr auto operator<=>(const Money &) const = default;

private:
    constexpr explicit Money(qint64 units) : m_units(units) {}
    qint64 m_units = 0;
};

} // namespace kest
