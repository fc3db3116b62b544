#include "core/DateText.h"

#include <QRegularExpression>

namespace kest {

QString toDisplayDate(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString toSqlDate(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

std::optional<QDate> parseUserDate(const QString &text, const QDate &today)
{
    static const QRegularExpression dayFirst(QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{2}|\\d{4})$"));
    static const QRegularExpression isoForm(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    const QString t = text.trimmed();
    QDate date;
    if (auto m = isoForm.match(t); m.hasMatch()) {
        date = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    } else if (auto d = dayFirst.match(t); d.hasMatch()) {
        int year = d.captured(3).toInt();
        if (d.captured(3).size() == 2)
            year += (2000 + year <= today.year() + 1) ? 2000 : 1900;
        date = QDate(year, d.captured(2).toInt(), d.captured(1).toInt());
    }
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString maskedDateText(const QDate &date, YearDigits year)
{
    const bool twoDigits = year == YearDigits::Two;
    if (!date.isValid())
        return twoDigits ? QStringLiteral("__/__/__") : QStringLiteral("__/__/____");
    return date.toString(twoDigits ? QStringLiteral("dd/MM/yy") : QStringLiteral("dd/MM/yyyy"));
}

DateEntry readDateEntry(const QString &typed, const QDate &today)
{
    QString digits = typed;
    digits.remove(QLatin1Char('_')).remove(QLatin1Char('/')).remove(QLatin1Char(' '));
    if (digits.isEmpty())
        return {DateEntry::State::Empty, {}};
    if (typed.contains(QLatin1Char('_')))
        return {DateEntry::State::Invalid, {}};
    if (const std::optional<QDate> date = parseUserDate(typed, today))
        return {DateEntry::State::Valid, *date};
    return {DateEntry::State::Invalid, {}};
}

} // namespace kest
