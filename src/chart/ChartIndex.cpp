/*
 * Maps chart graphics to fee-scale codes through a per-connection temporary table, `ChartIndex`.
 * loadChartSet fills that table from the adult or child master table, and seedChartIndex adds the
 * two fixed rows to both master tables. The lookups (chartIndexEntry, chartCodeFor, chartIndexHas,
 * graphicForCode) query only the temporary copy, so they rely on loadChartSet having run on the
 * same connection. chartCodeKind and itemCount interpret a row's code and `Type` text.
 */
#include "chart/ChartIndex.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/DiagnosticLog.h"
#include "db/TempTables.h"
#include "practice/PracticeSettings.h"

namespace kest::chart {

namespace {

// Copies one `ChartIndex` row; graphic and material come from `GraphicNu` and `Materal`.
ChartIndexEntry entryFrom(const db::Row &row)
{
    ChartIndexEntry entry;
    entry.id = row.int32(u"id");
    entry.index = {row.int32(u"GraphicNu"), row.int32(u"Materal")};
    entry.privateCode = row.text(u"PrivateCode");
    entry.nhsCode = row.text(u"NHSCode");
    entry.surface = row.int32(u"Surface");
    entry.chartNu = row.int32(u"ChartNu");
    entry.instructions = row.text(u"Instructions");
    entry.type = row.text(u"Type");
    return entry;
}

} // namespace

ChartMode chartModeFrom(bool nhsOption, bool privateOption)
{
    // Private only when the private option is set and NHS is not; both set, or neither, gives Nhs.
    return !nhsOption && privateOption ? ChartMode::Private : ChartMode::Nhs;
}

ChartCodeKind chartCodeKind(const QString &code)
{
    // The code is trimmed first, so " -1 " is NoItem. Any other non-empty text, other negative
    // numbers included, counts as an Item.
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty())
        return ChartCodeKind::NoRow;
    if (trimmed == QLatin1String("-1"))
        return ChartCodeKind::NoItem;
    if (trimmed == QLatin1String("-2"))
        return ChartCodeKind::Refused;
    return ChartCodeKind::Item;
}

ChartItemCount ChartIndexEntry::itemCount() const
{
    // Case and surrounding spaces are ignored. Any other Type, empty included, counts by tooth.
    const QString t = type.trimmed().toUpper();
    if (t == QLatin1String("Q"))
        return ChartItemCount::ByQuantity;
    if (t == QLatin1String("N"))
        return ChartItemCount::Single;
    return ChartItemCount::ByTooth;
}

void loadChartSet(db::Database &db, const db::DiagnosticLog &log, bool child)
{
    // The source table is ChartIndexChild for a child and ChartIndexBK otherwise. A database error
    // is caught here, so a failed rebuild never reaches the caller.
    try {
        // Read on every chart click, by graphic and by code: a memory table with those indexes.
        db::recreateTemporary(db, db::TempTable::ChartIndex,
                              QStringLiteral("CREATE TEMPORARY TABLE IF NOT EXISTS ChartIndex "
                                             "(INDEX `GraphicMaterial` (`GraphicNu`, `Materal`), "
                                             "INDEX `NHSCode` (`NHSCode`), INDEX `PrivateCode` (`PrivateCode`)) "
                                             "ENGINE=MEMORY AS (SELECT * FROM %1)")
                                  .arg(child ? QStringLiteral("ChartIndexChild") : QStringLiteral("ChartIndexBK")));
    } catch (const db::DbError &e) {
        log.write(QStringLiteral("LoadChartSet"), e.message());
    }
}

void seedChartIndex(db::Database &db)
{
    // Only the adult set's graphic-34, material-1 row is tested. When it is present, the child set
    // is not checked either.
    if (db.scalarInteger(QStringLiteral("SELECT COUNT(*) FROM ChartIndexBK WHERE GraphicNu = 34 AND Materal = 1")) > 0)
        return;
    // The same ChartNu value is bound to both rows of each insert.
    const qint64 chartNu = practice::getGlobalNumber(db, QStringLiteral("ChartNu"));
    // IGNORE: the unique key on graphic and material keeps two workstations
    // seeding at the same moment from adding the pair twice.
    for (const char *table : {"ChartIndexBK", "ChartIndexChild"})
        db.exec(QStringLiteral("INSERT IGNORE INTO %1 (`GraphicNu`, `Materal`, `PrivateCode`, `NHSCode`, `Surface`, "
                               "`ChartNu`, `Type`) VALUES (34, 1, 'PM11', 'M101', 0, ?, 'T'), "
                               "(86, 1, 'PM12', 'D101', 0, ?, 'T')")
                    .arg(QLatin1String(table)),
                {chartNu, chartNu});
}

std::optional<ChartIndexEntry> chartIndexEntry(db::Database &db, TreatmentIndex index)
{
    // When several rows share a graphic and material, the lowest id wins.
    const db::ResultSet rows = db.query(
        QStringLiteral("SELECT * FROM ChartIndex WHERE GraphicNu = ? AND Materal = ? ORDER BY id LIMIT 1"),
        {index.graphic, index.material});
    if (rows.isEmpty())
        return std::nullopt;
    return entryFrom(rows.first());
}

QString chartCodeFor(db::Database &db, TreatmentIndex index, ChartMode mode)
{
    const auto entry = chartIndexEntry(db, index);
    // No row gives an empty code, which chartCodeKind reads as NoRow.
    return entry ? entry->codeFor(mode) : QString();
}

bool chartIndexHas(db::Database &db, TreatmentIndex index, const QString &nhsCode)
{
    return db.scalarInteger(QStringLiteral("SELECT COUNT(*) FROM ChartIndex WHERE GraphicNu = ? AND Materal = ? "
                                           "AND NHSCode = ?"),
                            {index.graphic, index.material, nhsCode})
        > 0;
}

std::optional<TreatmentIndex> graphicForCode(db::Database &db, const QString &code)
{
    // Either code column may match; the lowest-id matching row is taken.
    const db::ResultSet rows = db.query(QStringLiteral("SELECT GraphicNu, Materal FROM ChartIndex "
                                                       "WHERE NHSCode = ? OR PrivateCode = ? ORDER BY id LIMIT 1"),
                                        {code, code});
    if (rows.isEmpty())
        return std::nullopt;
    return TreatmentIndex{rows.first().int32(u"GraphicNu"), rows.first().int32(u"Materal")};
}

} // namespace kest::chart
