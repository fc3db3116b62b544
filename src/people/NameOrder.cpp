/*
 * Builds a WHERE condition that keeps the rows after a given row in Surname, Forenames and Payroll
 * ID order, with NULL names coming before any value. The values are appended to the caller's
 * params, so the condition must follow any earlier "?" in the statement. For example, surname
 * "Smith", NULL forenames and id 40 give "(`Surname` > ? OR (`Surname` = ? AND `Forenames` IS NOT
 * NULL) OR (`Surname` = ? AND `Forenames` IS NULL AND `Payroll ID` > ?))", bound as Smith, Smith,
 * Smith, 40.
 */
#include "people/NameOrder.h"

#include "db/ResultSet.h"

namespace kest::people {

NamePlace NamePlace::of(const db::Row &row)
{
    // Nullness is kept apart from the text, so a NULL name is tested with IS NULL rather than
    // compared as a value.
    return {row.text(u"Surname"), row.isNull(u"Surname"), row.text(u"Forenames"), row.isNull(u"Forenames"),
            row.int32(u"Payroll ID")};
}

QString afterInNameOrder(const NamePlace &place, db::Params &params)
{
    // Each piece is added in its own statement so that the values are bound
    // in the order their "?" appear.
    auto after = [&params](const QString &column, const QString &value, bool isNull) {
        if (isNull)
            return column + QStringLiteral(" IS NOT NULL");
        params.emplace_back(value);
        return column + QStringLiteral(" > ?");
    };
    auto same = [&params](const QString &column, const QString &value, bool isNull) {
        if (isNull)
            return column + QStringLiteral(" IS NULL");
        params.emplace_back(value);
        return column + QStringLiteral(" = ?");
    };
    const QString surname = QStringLiteral("`Surname`");
    const QString forenames = QStringLiteral("`Forenames`");
    QString test = QStringLiteral("(") + after(surname, place.surname, place.surnameNull);
    test += QStringLiteral(" OR (") + same(surname, place.surname, place.surnameNull);
    test += QStringLiteral(" AND ") + after(forenames, place.forenames, place.forenamesNull) + QStringLiteral(")");
    test += QStringLiteral(" OR (") + same(surname, place.surname, place.surnameNull);
    test += QStringLiteral(" AND ") + same(forenames, place.forenames, place.forenamesNull);
    test += QStringLiteral(" AND `Payroll ID` > ?))");
    params.emplace_back(place.payrollId);
    return test;
}

} // namespace kest::people
