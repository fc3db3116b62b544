#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace kest {

// Dates as people see them ("dd/mm/yyyy") and as the database takes them.
QString toDisplayDate(const QDate &date);          // "" for a null date
QString toSqlDate(const QDate &date);              // "yyyy-MM-dd"
// How a two-digit year is read: in this century up to next year, else the last
// (dates of the practice's work); or never as a date after today (dates of birth).
enum class TwoDigitYears { UpToNextYear, NotAfterToday };
// Accepts "d/m/yyyy", "dd/mm/yy" and "yyyy-mm-dd"; nullopt for anything that
// is not a real date.
std::optional<QDate> parseUserDate(const QString &text, const QDate &today = QDate::currentDate(),
                                   TwoDigitYears years = TwoDigitYears::UpToNextYear);

// Date boxes show their date over a mask, with a two- or a four-digit year.
enum class YearDigits { Two, Four };
// "07/03/25" or "07/03/2025"; the empty mask ("__/__/__" or "__/__/____") for a null date.
QString maskedDateText(const QDate &date, YearDigits year);

// What a masked date box holds after typing: nothing, a date, or text that is
// not a date (a box left half filled is not one).
struct DateEntry {
    enum class State { Empty, Valid, Invalid };
    State state = State::Empty;
    QDate date;
};
// A four-digit year box whose last two places are left empty holds a two-digit year.
DateEntry readDateEntry(const QString &typed, const QDate &today, TwoDigitYears years = TwoDigitYears::UpToNextYear);

} // namespace kest
