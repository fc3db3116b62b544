#pragma once

#include "chart/FeeLookup.h"
#include "core/Money.h"
#include "db/Database.h"

#include <initializer_list>

// Small fee-year tables for the fee tests.
namespace kest::test {

inline Money pounds(const char *text) { return *Money::parse(QString::fromLatin1(text)); }

struct FeeFixtureRow {
    const char *code;
    const char *dentist;
    const char *patient;
    const char *scaleCode;
    const char *type;
    const char *category;
};

// Adds rows (short code "<code> of <table>") to a table of the fee-scale
// layout, creating it when it is a year table that does not exist yet.
inline void addFeeRows(db::Database &db, const QString &table, std::initializer_list<FeeFixtureRow> rows)
{
    if (table.compare(QLatin1String("FeeScales"), Qt::CaseInsensitive) != 0)
        db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 LIKE FeeScales").arg(db::quoteIdentifier(table)));
    for (const FeeFixtureRow &row : rows)
        db.exec(QStringLiteral("INSERT INTO %1 (Code, `Dentist Fee`, `patient Charges`, ScaleCode, Type, `Cat Code`, "
                               "ShortCode) VALUES (?, ?, ?, ?, ?, ?, ?)")
                    .arg(db::quoteIdentifier(table)),
                {row.code, pounds(row.dentist), pounds(row.patient), row.scaleCode, row.type, row.category,
                 QStringLiteral("%1 of %2").arg(QLatin1String(row.code), table)});
}

// The patient charge of the code's first row; -0.0001 when it has none.
inline Money patientChargeOf(db::Database &db, const char *code)
{
    const auto row = chart::feeFor(db, QLatin1String(code));
    return row ? row->patientCharges : Money::fromUnits(-1);
}

} // namespace kest::test
