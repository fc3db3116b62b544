/*
 * Reads a code's fee-scale rows from whichever `FeeScales` the connection resolves, turns them
 * into FeeRow values and prices one unit of a code from them. Small private helpers convert result
 * sets, fetch one column of a code's first row and find count bands; most public lookups build on
 * feeRowsOf, which returns a code's rows in id order. unitFeeOf chooses between band pricing, a
 * rule-list sum and the code's own row. Linked-tooth pricing runs in three steps:
 * linkedToothGroupFor picks the group, linkedToothRows reads that group's rows, and
 * linkedToothRowForCount picks one row by the number of teeth. setFee is the only function here
 * that writes.
 */
#include "chart/FeeLookup.h"

#include "db/Database.h"

#include <algorithm>

namespace kest::chart {

namespace {

// Keeps the result order, so rows read with `ORDER BY id` stay in id order; reserving up front
// avoids regrowing the vector.
std::vector<FeeRow> rowsOf(const db::ResultSet &set)
{
    std::vector<FeeRow> rows;
    rows.reserve(size_t(set.rowCount()));
    for (const db::Row row : set)
        rows.push_back(FeeRow::fromRow(row));
    return rows;
}

// The column name is quoted as an identifier because names such as "Cat Code" contain a space,
// while the code goes in as a bound parameter. Unlike feeFor, "additional" rows are not skipped.
// The answer is an empty string when scalar yields no value.
QString firstColumnOf(db::Database &db, const char *column, const QString &code)
{
    return db.scalar(QStringLiteral("SELECT %1 FROM FeeScales WHERE Code = ? ORDER BY id LIMIT 1")
                         .arg(db::quoteIdentifier(QLatin1String(column))),
                     {code})
        .value_or(QString());
}

// When any row has a count or open band form, unitFeeOf prices by band instead of from a rule list
// or the own row.
bool hasCountBands(const std::vector<FeeRow> &rows)
{
    return std::any_of(rows.begin(), rows.end(), [](const FeeRow &r) {
        return r.scaleCode.form() == ScaleCode::Form::CountBand || r.scaleCode.form() == ScaleCode::Form::OpenBand;
    });
}

// Takes the first row in vector order whose scale code applies to the count, so with id-ordered
// rows the earliest matching band wins if bands overlap; null when no band covers the count.
const FeeRow *bandRowFor(const std::vector<FeeRow> &rows, int count)
{
    const auto found = std::find_if(rows.begin(), rows.end(),
                                    [count](const FeeRow &r) { return r.scaleCode.appliesToCount(count); });
    return found == rows.end() ? nullptr : &*found;
}

} // namespace

FeeRow FeeRow::fromRow(const db::Row &row)
{
    FeeRow fee;
    fee.id = row.int32(u"id");
    fee.code = row.text(u"Code");
    fee.dentistFee = row.money(u"Dentist Fee");
    fee.patientCharges = row.money(u"Patient Charges");
    fee.scaleCode = ScaleCode(row.text(u"ScaleCode"));
    fee.dentistMax = row.money(u"DentistMax");
    fee.patientMax = row.money(u"PatientMax");
    fee.shortCode = row.text(u"ShortCode");
    fee.sectionCode = row.text(u"SectionCode");
    // A null Enable counts as enabled; only a stored false flag disables the row.
    fee.enabled = row.isNull(u"Enable") || row.flag(u"Enable");
    fee.type = row.text(u"Type");
    fee.catCode = row.text(u"Cat Code");
    fee.requiresPriorApproval = row.flag(u"RPA");
    fee.instructionText = row.text(u"Instruction Text");
    return fee;
}

std::optional<FeeRow> feeFor(db::Database &db, const QString &code)
{
    // The `IS NULL` test is needed because `NULL <> 'additional'` is not true in SQL, so rows
    // without a scale code would otherwise be dropped.
    const db::ResultSet rows = db.query(QStringLiteral("SELECT * FROM FeeScales WHERE Code = ? "
                                                       "AND (ScaleCode IS NULL OR ScaleCode <> 'additional') "
                                                       "ORDER BY id LIMIT 1"),
                                        {code});
    if (rows.isEmpty())
        return std::nullopt;
    return FeeRow::fromRow(rows.first());
}

std::vector<FeeRow> feeRowsOf(db::Database &db, const QString &code)
{
    return rowsOf(db.query(QStringLiteral("SELECT * FROM FeeScales WHERE Code = ? ORDER BY id"), {code}));
}

// Reads all of the code's rows again on every call; a count that no band covers gives a default
// Money rather than an error.
Money bandedFeeFor(db::Database &db, const QString &code, int count, FeeSide side)
{
    const std::vector<FeeRow> rows = feeRowsOf(db, code);
    const FeeRow *band = bandRowFor(rows, count);
    if (!band)
        return {};
    return side == FeeSide::Dentist ? band->dentistFee : band->patientCharges;
}

QString shortCodeFor(db::Database &db, const QString &code)
{
    return firstColumnOf(db, "ShortCode", code);
}

QString categoryFor(db::Database &db, const QString &code)
{
    return firstColumnOf(db, "Cat Code", code);
}

QString typeFor(db::Database &db, const QString &code)
{
    return firstColumnOf(db, "Type", code);
}

qint64 setFee(db::Database &db, const QString &code, Money dentistFee, Money patientCharges)
{
    // No ScaleCode filter, so every band, rule-list part and additional row of the code ends up
    // with the same fee and charge.
    return db.exec(QStringLiteral("UPDATE FeeScales SET `Dentist Fee` = ?, `Patient Charges` = ? WHERE Code = ?"),
                   {dentistFee, patientCharges, code});
}

bool hasRecallRule(db::Database &db, const QString &code)
{
    return db.scalarInteger(QStringLiteral("SELECT COUNT(*) FROM FeeScales WHERE Code = ? AND ScaleCode = 'LK-01'"),
                            {code})
        > 0;
}

// For a numbered rule the rule number is sent as text and compared with the first character of
// ScaleCode, e.g. rule 3 selects the rows whose scale code starts with "3".
std::vector<FeeRow> ruleListRows(db::Database &db, const FeeRow &row)
{
    // Upper- and lower-case categories are different rules: compare them binary.
    switch (row.scaleCode.rule()) {
    case ScaleCode::Rule::Numbered:
        return rowsOf(db.query(QStringLiteral("SELECT * FROM FeeScales WHERE Code = ? "
                                              "AND BINARY `Cat Code` BETWEEN 'E' AND 'J' AND LEFT(ScaleCode, 1) = ? "
                                              "ORDER BY id"),
                               {row.code, QString::number(row.scaleCode.ruleNumber())}));
    case ScaleCode::Rule::LowerCategories:
        return rowsOf(db.query(QStringLiteral("SELECT * FROM FeeScales WHERE Code = ? "
                                              "AND BINARY `Cat Code` BETWEEN 'e' AND 'j' ORDER BY id"),
                               {row.code}));
    default:
        return {};
    }
}

// Only groups "14" and "58" count. The position's own group returns at once; otherwise the first
// such group seen in id order is kept, e.g. rows of "58" then "14" for a position in neither group
// give "58".
QString linkedToothGroupFor(db::Database &db, const QString &code, int position)
{
    QString onlyGroup;
    for (const FeeRow &row : feeRowsOf(db, code)) {
        const QString group = row.scaleCode.linkedGroup();
        if (group != QLatin1String("14") && group != QLatin1String("58"))
            continue;
        if (group == linkedToothGroupOfPosition(position))
            return group;
        if (onlyGroup.isEmpty())
            onlyGroup = group;
    }
    return onlyGroup;
}

std::vector<FeeRow> linkedToothRows(db::Database &db, const QString &group, const QString &listType, int position,
                                    const QString &code)
{
    // The filter does not name the code: it returns rows of every code whose ScaleCode starts with
    // "LK" and whose 4th and 5th characters equal the group, e.g. "LK-14…" for group "14".
    QString sql = QStringLiteral("SELECT * FROM FeeScales WHERE LEFT(ScaleCode, 2) = 'LK' AND MID(ScaleCode, 4, 2) = ? "
                                 "AND Type = ?");
    db::Params params{group, listType};
    // On the NHS list, or below position 6, the whole group is returned; otherwise a row's code
    // must end in the same character as the item's code.
    if (listType != QLatin1String("0") && position >= 6) {
        sql += QStringLiteral(" AND RIGHT(Code, 1) = ?");
        params.push_back(code.right(1));
    }
    return rowsOf(db.query(sql + QStringLiteral(" ORDER BY id"), params));
}

std::optional<FeeRow> linkedToothRowForCount(const std::vector<FeeRow> &rows, int teethInGroup)
{
    if (rows.empty())
        return std::nullopt;
    auto variant = [&rows](const QString &name) {
        return std::find_if(rows.begin(), rows.end(),
                            [&name](const FeeRow &r) { return r.scaleCode.linkedVariant() == name; });
    };
    // Worked values: 0 or 1 tooth gives "A", 3 teeth give "B2", and 7 teeth give min(6, 4) = 4, so
    // "B4".
    const QString wanted = teethInGroup <= 1 ? QStringLiteral("A")
                                             : QStringLiteral("B%1").arg(std::min(teethInGroup - 1, 4));
    if (auto found = variant(wanted); found != rows.end())
        return *found;
    if (auto single = variant(QStringLiteral("A")); single != rows.end())
        return *single;
    return rows.front();
}

const FeeRow *ownRowOf(const std::vector<FeeRow> &rows)
{
    // Skips rows whose scale code has the Additional form and answers the first other row in
    // vector order.
    const auto own = std::find_if(rows.begin(), rows.end(),
                                  [](const FeeRow &r) { return r.scaleCode.form() != ScaleCode::Form::Additional; });
    return own == rows.end() ? nullptr : &*own;
}

std::optional<UnitFee> unitFeeFor(db::Database &db, const QString &code, int count)
{
    return unitFeeOf(db, feeRowsOf(db, code), count);
}

std::optional<UnitFee> unitFeeOf(db::Database &db, const std::vector<FeeRow> &rows, int count)
{
    const FeeRow *row = ownRowOf(rows);
    if (!row)
        return std::nullopt;
    // The ByCount rule uses band pricing even when no row has a band form; a missing band then
    // gives a zero UnitFee, not nullopt.
    if (hasCountBands(rows) || row->scaleCode.rule() == ScaleCode::Rule::ByCount) {
        const FeeRow *band = bandRowFor(rows, count);
        return band ? UnitFee{band->dentistFee, band->patientCharges} : UnitFee{};
    }
    // Runs a further query; when it selects nothing, the own row prices the unit.
    const std::vector<FeeRow> parts = ruleListRows(db, *row);
    if (parts.empty())
        return UnitFee{row->dentistFee, row->patientCharges};
    // Each part's fee and charge are for one unit, so the sum is the unit price of the rule-list
    // code.
    UnitFee sum;
    for (const FeeRow &part : parts) {
        sum.dentist += part.dentistFee;
        sum.patient += part.patientCharges;
    }
    return sum;
}

} // namespace kest::chart
