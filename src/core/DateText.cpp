/*
 * Converts dates between QDate and the text used by date boxes and the database. readDateEntry
 * strips a box's mask and passes what is left to parseUserDate, which picks the century of a
 * two-digit year by the given rule.
 */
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

// The ISO form is tried before the day-first form. Text that matches neither leaves `date` null,
// so the function returns nullopt.
std::optional<QDate> parseUserDate(const QString &text, const QDate &today, TwoDigitYears years)
{
    static const QRegularExpression dayFirst(QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{2}|\\d{4})$"));
    static const QRegularExpression isoForm(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    const QString t = text.trimmed();
    QDate date;
    if (auto m = isoForm.match(t); m.hasMatch()) {
        date = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    } else if (auto d = dayFirst.match(t); d.hasMatch()) {
        // Day-first order: the first capture is the day and the second the month.
        const int year = d.captured(3).toInt();
        const int month = d.captured(2).toInt();
        const int day = d.captured(1).toInt();
        // Examples with today 2025-06-01. UpToNextYear: "07/03/26" gives 2026 (2026 <= 2026), and
        // "07/03/27" gives 1927. NotAfterToday: "07/03/25" gives 2025-03-07; "07/08/25" would be
        // after today, so it gives 1925.
        if (d.captured(3).size() == 4)
            date = QDate(year, month, day);
        else if (years == TwoDigitYears::UpToNextYear)
            date = QDate(year + (2000 + year <= today.year() + 1 ? 2000 : 1900), month, day);
        else if (const QDate thisCentury(2000 + year, month, day); thisCentury.isValid() && thisCentury <= today)
            date = thisCentury;
        else
            date = QDate(1900 + year, month, day);
    }
    // QDate rejects impossible days such as 31/02, so a well-formed string can still give nullopt.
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

DateEntry readDateEntry(const QString &typed, const QDate &today, TwoDigitYears years)
{
    // Drops the mask's trailing blanks. "07/03/25__" in a four-digit box becomes "07/03/25" and is
    // read as a two-digit year.
    QString text = typed;
    while (text.endsWith(QLatin1Char('_')))
        text.chop(1);
    QString digits = text;
    digits.remove(QLatin1Char('_')).remove(QLatin1Char('/')).remove(QLatin1Char(' '));
    // A box that holds only mask characters counts as empty, not invalid.
    if (digits.isEmpty())
        return {DateEntry::State::Empty, {}};
    // Underscores left after the trailing ones are chopped mean a blank inside the date.
    if (text.contains(QLatin1Char('_')))
        return {DateEntry::State::Invalid, {}}; // a box left half filled
    if (const std::optional<QDate> date = parseUserDate(text, today, years))
        return {DateEntry::State::Valid, *date};
    return {DateEntry::State::Invalid, {}};
}

} // namespace kest
