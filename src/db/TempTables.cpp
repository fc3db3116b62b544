/*
 * Names the program's temporary tables and keeps a journal of the statements that built each one,
 * so its contents can be replayed. observe sorts each statement by regular expression. CREATE
 * TEMPORARY adds an entry, DROP TEMPORARY removes it, and writes to a known table are appended;
 * for fp17tmp they are replaced by a snapshot of its rows. rebuildStatements joins the lists in
 * entry order, and isRepeatable tells whether a statement only reads or touches journalled tables.
 */
#include "db/TempTables.h"

#include "db/Database.h"

#include <QRegularExpression>

namespace kest::db {

QString tempTableName(TempTable table)
{
    // The return after the switch covers a value outside the enum and gives an empty name.
    switch (table) {
    case TempTable::CurrentPatientSelected: return QStringLiteral("tblcurrentpatientselected");
    case TempTable::SwitchboardItems: return QStringLiteral("tblSwitchboardItems");
    case TempTable::FeeScales: return QStringLiteral("FeeScales");
    case TempTable::Fp17Tmp: return QStringLiteral("fp17tmp");
    case TempTable::ChartIndex: return QStringLiteral("ChartIndex");
    case TempTable::ApptsTmp: return QStringLiteral("appts_tmp");
    }
    return {};
}

void dropTemporary(Database &db, TempTable table)
{
    db.exec(QStringLiteral("DROP TEMPORARY TABLE IF EXISTS ") + quoteIdentifier(tempTableName(table)));
}

void recreateTemporary(Database &db, TempTable table, const QString &createStatement)
{
    // Dropping first makes the CREATE ... IF NOT EXISTS build an empty table rather than keep
    // earlier rows.
    dropTemporary(db, table);
    db.exec(createStatement);
}

void recreateCurrentPatientSelected(Database &db)
{
    recreateTemporary(db, TempTable::CurrentPatientSelected, QStringLiteral(
        "CREATE TEMPORARY TABLE IF NOT EXISTS `tblcurrentpatientselected` ("
        "`id` INT(11) NULL DEFAULT NULL, "
        "`EmployeeID` INT(11) NULL DEFAULT NULL, "
        "`PayrollID` INT(11) NULL DEFAULT NULL, "
        "`FP17BID` INT(11) NULL DEFAULT NULL, "
        "`FP17BPatientNu` INT(11) NULL DEFAULT NULL, "
        "`TreatmentHeaderid` INT(11) NULL DEFAULT NULL, "
        "`Private` BIT(1) NULL DEFAULT NULL"
        ") COLLATE='latin1_swedish_ci' ENGINE=InnoDB;"));
}

void recreateSwitchboardItems(Database &db)
{
    recreateTemporary(db, TempTable::SwitchboardItems, QStringLiteral(
        "CREATE TEMPORARY TABLE IF NOT EXISTS `tblSwitchboardItems` ("
        "`SwitchboardID` INT(11) NOT NULL, "
        "`ItemNumber` SMALLINT(6) NOT NULL, "
        "`ItemText` VARCHAR(255) NULL DEFAULT NULL, "
        "`Command` SMALLINT(6) NULL DEFAULT NULL, "
        "`Argument` VARCHAR(250) NULL DEFAULT NULL, "
        "`AccessLevel` INT(11) NULL DEFAULT NULL, "
        "`theDateCreated` DATETIME NULL DEFAULT NULL, "
        "PRIMARY KEY (`SwitchboardID`, `ItemNumber`)"
        ") COLLATE='latin1_swedish_ci' ENGINE=InnoDB;"));
}

namespace {

// Captures a backquoted name or a bare word; tableOf removes the backquotes.
const QString TableName = QStringLiteral("\\s*(`[^`]+`|\\w+)");

QRegularExpression statementPattern(const QString &head)
{
    return QRegularExpression(QStringLiteral("^\\s*") + head + TableName,
                              QRegularExpression::CaseInsensitiveOption);
}

QString tableOf(const QRegularExpressionMatch &match)
{
    QString name = match.captured(1);
    // For example, `appts_tmp` becomes appts_tmp.
    if (name.startsWith(QLatin1Char('`')))
        name = name.mid(1, name.size() - 2);
    return name;
}

const QRegularExpression &createPattern()
{
    static const QRegularExpression p = statementPattern(QStringLiteral("CREATE\\s+TEMPORARY\\s+TABLE(?:\\s+IF\\s+NOT\\s+EXISTS)?"));
    return p;
}

const QRegularExpression &dropPattern()
{
    static const QRegularExpression p = statementPattern(QStringLiteral("DROP\\s+TEMPORARY\\s+TABLE(?:\\s+IF\\s+EXISTS)?"));
    return p;
}

const QRegularExpression &writePattern()
{
    static const QRegularExpression p = statementPattern(
        QStringLiteral("(?:INSERT(?:\\s+IGNORE)?\\s+INTO|REPLACE\\s+INTO|UPDATE|DELETE\\s+FROM|TRUNCATE(?:\\s+TABLE)?)"));
    return p;
}

// A write that empties the table: what came before it need not be repeated.
bool emptiesTable(QStringView sql)
{
    // Only TRUNCATE, or a DELETE FROM with nothing after the table name, counts. A DELETE with a
    // WHERE clause fails the end anchor.
    static const QRegularExpression p(QStringLiteral("^\\s*(?:TRUNCATE\\b|DELETE\\s+FROM\\s*(?:`[^`]+`|\\w+)\\s*;?\\s*$)"),
                                      QRegularExpression::CaseInsensitiveOption);
    return p.match(sql).hasMatch();
}

bool reads(QStringView sql)
{
    // The word boundary stops longer words that merely begin with one of these keywords from
    // matching.
    static const QRegularExpression p(
        QStringLiteral("^\\s*(?:SELECT|SHOW|DESCRIBE|EXPLAIN|WITH|SET|DO|START\\s+TRANSACTION|ROLLBACK)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return p.match(sql).hasMatch();
}

} // namespace

TemporaryJournal::Table *TemporaryJournal::find(const QString &name)
{
    // Names are compared with case, so a table created as ChartIndex is not found as chartindex.
    for (Table &table : m_tables)
        if (table.name == name)
            return &table;
    return nullptr;
}

void TemporaryJournal::observe(Database &db, QStringView sql, const QByteArray &statement)
{
    if (const QRegularExpressionMatch m = createPattern().match(sql); m.hasMatch()) {
        const QString name = tableOf(m);
        if (find(name)) // IF NOT EXISTS left the table as it was
            return;
        // Each entry starts with its CREATE statement, which later trimming keeps at index 0. Only
        // fp17tmp is marked for snapshots.
        m_tables.push_back({name, name == tempTableName(TempTable::Fp17Tmp), {statement}});
        // Snapshots at once, so that rows the CREATE itself may have put in are recorded.
        if (m_tables.back().snapshot)
            takeSnapshot(db, m_tables.back());
        return;
    }
    if (const QRegularExpressionMatch m = dropPattern().match(sql); m.hasMatch()) {
        const QString name = tableOf(m);
        // Removes every entry of that name.
        std::erase_if(m_tables, [&](const Table &table) { return table.name == name; });
        return;
    }
    const QRegularExpressionMatch m = writePattern().match(sql);
    Table *table = m.hasMatch() ? find(tableOf(m)) : nullptr;
    if (!table)
        return;
    // Writes to fp17tmp are not replayed; after each one the whole table is captured again.
    if (table->snapshot) {
        takeSnapshot(db, *table);
        return;
    }
    // An emptying write discards earlier writes but keeps the CREATE. CREATE, INSERT, INSERT,
    // TRUNCATE becomes CREATE, TRUNCATE.
    if (emptiesTable(sql))
        table->statements.resize(1);
    table->statements.push_back(statement);
}

void TemporaryJournal::takeSnapshot(Database &db, Table &table)
{
    table.statements.resize(1); // its CREATE gives the columns; the rows are these
    const QString quoted = quoteIdentifier(table.name);
    // On replay, the DELETE empties the table before the snapshot rows go in.
    table.statements.push_back(QByteArrayLiteral("DELETE FROM ") + quoted.toUtf8());
    const ResultSet rows = db.query(QStringLiteral("SELECT * FROM ") + quoted);
    QStringList columns;
    for (const QString &column : rows.columns())
        columns << quoteIdentifier(column);
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(quoted, columns.join(u", "), QStringList(columns.size(), QStringLiteral("?")).join(u", "));
    for (int r = 0; r < rows.rowCount(); ++r) {
        Params values;
        for (int c = 0; c < rows.columnCount(); ++c)
            values.push_back(rows.isNull(r, c) ? SqlValue(Null) : SqlValue(QString::fromUtf8(rows.raw(r, c))));
        // The rendered statement is stored, so the replay needs no parameters.
        table.statements.push_back(db.render(insert, values));
    }
}

bool TemporaryJournal::isRepeatable(QStringView sql) const
{
    // A write is repeatable only when its target table has an entry in the journal.
    if (reads(sql) || createPattern().match(sql).hasMatch() || dropPattern().match(sql).hasMatch())
        return true;
    const QRegularExpressionMatch m = writePattern().match(sql);
    return m.hasMatch() && std::any_of(m_tables.begin(), m_tables.end(), [&](const Table &t) { return t.name == tableOf(m); });
}

std::vector<QByteArray> TemporaryJournal::rebuildStatements() const
{
    std::vector<QByteArray> statements;
    // Tables come out in the order their entries were made, each table's statements kept together.
    for (const Table &table : m_tables)
        statements.insert(statements.end(), table.statements.begin(), table.statements.end());
    return statements;
}

} // namespace kest::db
