#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace kest {

// Dates as people see them ("dd/mm/yyyy") and as the database takes them.
QString toDisplayDate(const QDate &date);          // "" for a null date
QString toSqlDate(const QDate &date);              // "yyyy-MM-dd"
// Accepts "d/m/yyyy", "dd/mm/yy" (2000-2099 up to this year + 1, else 1900s)
// and "yyyy-mm-dd"; nullopt for anything that is not a real date.
std::optional<QDate> parseUserDate(const QString &text, const QDate &today = QDate::currentDate());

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
DateEntry readDateEntry(const QString &typed, const QDate &today);

} // namespace kest
