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

} // namespace kest
