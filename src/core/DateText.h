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

} // namespace kest
