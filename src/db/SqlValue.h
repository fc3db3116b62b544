#pragma once

#include "core/Money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <variant>

namespace kest::db {

struct SqlNull {};
inline constexpr SqlNull Null{};

// One typed value bound to a "?" of a statement. Texts are escaped by the
// connection; nothing is ever pasted into statement text.
class SqlValue {
public:
    SqlValue(SqlNull) {}
    SqlValue(int v) : m_value(qint64(v)) {}
    SqlValue(qint64 v) : m_value(v) {}
    SqlValue(unsigned int v) : m_value(qint64(v)) {}
    SqlValue(double v) : m_value(v) {}
    SqlValue(Money v) : m_value(v) {}
    SqlValue(const QString &v) : m_value(v) {}
    SqlValue(const char *v) : m_value(QString::fromUtf8(v)) {}
    SqlValue(QLatin1StringView v) : m_value(QString(v)) {}
    SqlValue(const QDate &v) : m_value(v) {}
    SqlValue(const QDateTime &v) : m_value(v) {}
    SqlValue(bool) = delete; // use flag(): the system stores true as -1

    // A boolean as the system stores it: -1 true, 0 false.
    static SqlValue flag(bool v) { return SqlValue(v ? -1 : 0); }
    // A text that becomes NULL when empty.
    static SqlValue textOrNull(const QString &v) { return v.isEmpty() ? SqlValue(Null) : SqlValue(v); }
    // A row's id that becomes NULL when 0 (none).
    static SqlValue idOrNull(int id) { return id != 0 ? SqlValue(id) : SqlValue(Null); }
    // A date that becomes NULL when it is not a date.
    static SqlValue dateOrNull(const QDate &v) { return v.isValid() ? SqlValue(v) : SqlValue(Null); }

    using Variant = std::variant<std::monostate, qint64, double, Money, QString, QDate, QDateTime>;
    const Variant &value() const { return m_value; }

private:
    Variant m_value;
};

} // namespace kest::db
