/*
 * Writes the whole database to a text file of SQL statements framed by "-- " meta lines, reads
 * those meta lines back, and restores a file. writeBackup reads every table from one read-only
 * snapshot. For each table it writes the definition and the rows as batched INSERTs, then the
 * triggers, then each table's row count and checksum, and then the end mark. restoreBackup takes
 * the summaries that readBackupContents gives and loads the file into a scratch database with
 * checks relaxed. It compares every table with its summary, and only then renames the tables into
 * the target and remakes the triggers.
 */
#include "db/Backup.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/SqlScript.h"
#include "db/Transaction.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace kest::db {

namespace {

// The first line names the format; the last says the file is whole.
const QByteArray Signature = "-- Kest Dental backup 1";
// readBackupContents accepts a file only when this is the last line read; any line after it, even
// a blank one, makes the file count as cut short.
const QByteArray EndMark = "-- end of backup";
const QByteArray MadePrefix = "-- made ";
const QByteArray FactPrefix = "-- fact ";
const QByteArray TablePrefix = "-- table ";
const QByteArray SummaryPrefix = "-- summary ";
// Rows go out in statements of about this size, well under the server's packet limit.
constexpr qsizetype InsertStatementBytes = 1 << 20;

// Both names are the target database's name plus the suffix. Any existing database of either name
// is dropped when a restore starts or swaps.
const QString ScratchSuffix = QStringLiteral("_restoring");
const QString ReplacedSuffix = QStringLiteral("_replaced");

struct Column {
    QString name;
    enum class Kind { Text, Binary, Bit } kind = Kind::Text;
    // summariseTable with SummaryColumns::Content leaves such columns out of the checksum.
    bool isTimeOrGeneratedId = false; // a moment (DATETIME, TIMESTAMP) or an AUTO_INCREMENT id
};

std::vector<Column> storedColumns(Database &db, const QString &table)
{
    static const QSet<QString> binaryTypes{QStringLiteral("binary"), QStringLiteral("varbinary"),
                                           QStringLiteral("tinyblob"), QStringLiteral("blob"),
                                           QStringLiteral("mediumblob"), QStringLiteral("longblob")};
    std::vector<Column> columns;
    // Generated columns are skipped because their values cannot be inserted. The ordinal order
    // keeps the SELECT, INSERT and summary column lists aligned.
    const ResultSet rows = db.query(u"SELECT `COLUMN_NAME`, `DATA_TYPE`, `EXTRA` FROM information_schema.`COLUMNS` "
                                    u"WHERE `TABLE_SCHEMA` = DATABASE() AND `TABLE_NAME` = ? "
                                    u"AND `IS_GENERATED` = 'NEVER' ORDER BY `ORDINAL_POSITION`",
                                    {table});
    for (const Row row : rows) {
        const QString type = row.text(u"DATA_TYPE").toLower();
        columns.push_back({row.text(u"COLUMN_NAME"),
                           binaryTypes.contains(type)        ? Column::Kind::Binary
                           : type == QLatin1String("bit") ? Column::Kind::Bit
                                                          : Column::Kind::Text,
                           type == QLatin1String("datetime") || type == QLatin1String("timestamp")
                               || row.text(u"EXTRA").contains(QLatin1String("auto_increment"), Qt::CaseInsensitive)});
    }
    return columns;
}

// The column as text that round-trips: binary as hex, bits as a number.
QString readableColumn(const Column &column)
{
    const QString name = quoteIdentifier(column.name);
    switch (column.kind) {
    case Column::Kind::Binary:
        // Hex text is turned back into bytes by the UNHEX(?) placeholders in writeTableRows.
        return QStringLiteral("HEX(%1)").arg(name);
    case Column::Kind::Bit:
        // Bit values come out as numbers and go back in as integer parameters.
        return QStringLiteral("CAST(%1 AS UNSIGNED)").arg(name);
    case Column::Kind::Text:
        break;
    }
    return name;
}

// The tables of a database (the connection's own when none is named).
QStringList tableNames(Database &db, const QString &database = {})
{
    QStringList names;
    // COALESCE falls back to DATABASE() when the parameter is NULL.
    for (const Row row : db.query(u"SELECT `TABLE_NAME` FROM information_schema.`TABLES` "
                                  u"WHERE `TABLE_SCHEMA` = COALESCE(?, DATABASE()) "
                                  u"AND `TABLE_TYPE` = 'BASE TABLE' ORDER BY `TABLE_NAME`",
                                  {SqlValue::textOrNull(database)}))
        names << row.text(u"TABLE_NAME");
    return names;
}

// The triggers in the order they must be made (a trigger may follow another).
QStringList triggerNames(Database &db)
{
    QStringList names;
    // Triggers on the same table, timing and event keep their ACTION_ORDER when they are remade in
    // this order.
    for (const Row trigger : db.query(u"SELECT `TRIGGER_NAME` FROM information_schema.`TRIGGERS` WHERE `TRIGGER_SCHEMA` = DATABASE() "
                                      u"ORDER BY `EVENT_OBJECT_TABLE`, `ACTION_TIMING`, `EVENT_MANIPULATION`, `ACTION_ORDER`"))
        names << trigger.text(u"TRIGGER_NAME");
    return names;
}

QStringList triggerDefinitions(Database &db)
{
    // The definer is the account that made it; the restoring account makes it again.
    static const QRegularExpression definer(QStringLiteral(R"(\s+DEFINER\s*=\s*(`[^`]*`|'[^']*'|\S+?)@(`[^`]*`|'[^']*'|\S+))"));
    QStringList definitions;
    for (const QString &name : triggerNames(db)) {
        const ResultSet shown = db.query(QStringLiteral("SHOW CREATE TRIGGER ") + quoteIdentifier(name));
        // Removing the DEFINER clause lets the definition be run again as it stands.
        definitions << shown.first().text(u"SQL Original Statement").replace(definer, QString());
    }
    return definitions;
}

void write(QIODevice &file, const QByteArray &text)
{
    // A short write fails the backup at once, so a partial file never reaches its end mark.
    if (file.write(text) != text.size())
        throw BackupError(QStringLiteral("The backup file cannot be written: %1").arg(file.errorString()));
}

QString summaryExpression(const std::vector<Column> &columns)
{
    // A table with no stored columns gets the constant 0 as its checksum.
    if (columns.empty())
        return QStringLiteral("0");
    QStringList values, nulls;
    for (const Column &column : columns) {
        values << readableColumn(column);
        nulls << QStringLiteral("ISNULL(%1)").arg(quoteIdentifier(column.name));
    }
    // Each row's checksum is the CRC32 of its values joined by '|' plus a string of ISNULL flags.
    // The flags tell NULL from empty text, because CONCAT_WS skips NULLs. Summing makes the
    // checksum independent of row order, and COALESCE gives 0 for an empty table.
    return QStringLiteral("COALESCE(SUM(CRC32(CONCAT_WS('|', %1, CONCAT(%2)))), 0)").arg(values.join(u','), nulls.join(u','));
}

TableSummary summarise(Database &db, const QString &table, const std::vector<Column> &columns)
{
    const ResultSet result = db.query(QStringLiteral("SELECT COUNT(*) AS `n`, %1 AS `sum` FROM %2")
                                          .arg(summaryExpression(columns), quoteIdentifier(table)));
    return {table, result.first().integer(u"n"), result.first().text(u"sum")};
}

// The rows that meet `condition` (all when it is empty) as INSERT statements.
void writeTableRows(Database &db, QIODevice &file, const QString &table, const std::vector<Column> &columns,
                    const QString &spelled, const QString &condition = {}, const Params &conditionValues = {})
{
    QStringList names, selected, placeholders;
    for (const Column &column : columns) {
        names << quoteIdentifier(column.name);
        selected << readableColumn(column);
        placeholders << (column.kind == Column::Kind::Binary ? QStringLiteral("UNHEX(?)") : QStringLiteral("?"));
    }
    // Rows are selected from `table` but inserted under `spelled`, so a table can be written under
    // another spelling of its name.
    const QByteArray head = QStringLiteral("INSERT INTO %1 (%2) VALUES\n").arg(quoteIdentifier(spelled), names.join(u',')).toUtf8();
    const QString rowTemplate = QLatin1Char('(') + placeholders.join(u',') + QLatin1Char(')');
    const QString where = condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition;
    const ResultSet rows = db.query(QStringLiteral("SELECT %1 FROM %2%3").arg(selected.join(u','), quoteIdentifier(table), where),
                                    conditionValues);
    QByteArray statement;
    for (const Row row : rows) {
        Params values;
        for (int c = 0; c < int(columns.size()); ++c) {
            // NULLs stay NULL and bits are passed as integers; everything else is passed as text.
            if (row.isNull(c))
                values.emplace_back(Null);
            else if (columns[size_t(c)].kind == Column::Kind::Bit)
                values.emplace_back(row.text(c).toLongLong());
            else
                values.emplace_back(row.text(c));
        }
        // Each row is rendered as SQL literals by the connection and appended after the INSERT
        // head or a ",\n".
        statement += (statement.isEmpty() ? head : QByteArray(",\n")) + db.render(rowTemplate, values);
        // Once a statement reaches the size limit it is written and a new one starts with the
        // head. The check comes after the append, so one row may take a statement past the limit.
        if (statement.size() >= InsertStatementBytes) {
            write(file, statement + ";\n");
            statement.clear();
        }
    }
    // A table with no rows writes no INSERT at all.
    if (!statement.isEmpty())
        write(file, statement + ";\n");
}

// A meta line "-- summary `table` rows checksum".
TableSummary parseSummary(const QByteArray &line)
{
    const QString text = QString::fromUtf8(line.mid(SummaryPrefix.size()));
    const qsizetype close = text.lastIndexOf(QLatin1Char('`'));
    // The name runs to the last backtick, so a name that itself holds backticks is still read
    // whole.
    const QStringList numbers = text.mid(close + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (!text.startsWith(QLatin1Char('`')) || close <= 0 || numbers.size() != 2)
        throw BackupError(QStringLiteral("The backup file is damaged (a table summary cannot be read)."));
    // Example: "-- summary `a``b` 3 12345" gives table "a`b", 3 rows and checksum "12345".
    return {text.mid(1, close - 1).replace(QStringLiteral("``"), QStringLiteral("`")), numbers[0].toLongLong(), numbers[1]};
}

QByteArray summaryLine(const TableSummary &summary)
{
    // parseSummary reads this line back.
    return SummaryPrefix + quoteIdentifier(summary.table).toUtf8() + ' ' + QByteArray::number(summary.rows) + ' '
        + summary.checksum.toUtf8() + '\n';
}

// Where a restore stands, so that a failure puts the database back.
class ScratchDatabase {
public:
    // Drops any scratch database left behind and makes a fresh one. The connection is then
    // switched to it, so every statement loaded afterwards lands in the scratch database.
    ScratchDatabase(Database &db) : m_db(db), m_target(db.databaseName()), m_name(m_target + ScratchSuffix)
    {
        m_db.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + quoteIdentifier(m_name));
        m_db.exec(QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci").arg(quoteIdentifier(m_name)));
        m_db.useDatabase(m_name);
    }
    // Runs on success and during unwinding alike. Errors are swallowed here because a throw during
    // unwinding would end the program.
    ~ScratchDatabase()
    {
        try {
            m_db.useDatabase(m_target);
            m_db.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + quoteIdentifier(m_name));
        } catch (const DbError &) {
            // Left for the next restore, which drops it first.
        }
    }
    ScratchDatabase(const ScratchDatabase &) = delete;
    ScratchDatabase &operator=(const ScratchDatabase &) = delete;
    const QString &name() const { return m_name; }
    const QString &target() const { return m_target; }

private:
    Database &m_db;
    QString m_target;
    QString m_name;
};

// Session settings for loading rows exactly as they were: an id of 0 stays 0.
class LoadingSession {
public:
    // The current sql_mode is saved before it is changed so the destructor can put it back.
    explicit LoadingSession(Database &db) : m_db(db), m_mode(db.scalar(u"SELECT @@SESSION.sql_mode").value_or(QString()))
    {
        // With NO_AUTO_VALUE_ON_ZERO, a 0 in an AUTO_INCREMENT column is stored as 0 rather than a
        // new id. With foreign key and unique checks off, tables load in name order whatever they
        // reference.
        m_db.exec(u"SET SESSION sql_mode = 'NO_AUTO_VALUE_ON_ZERO,NO_ENGINE_SUBSTITUTION', "
                  u"SESSION foreign_key_checks = 0, SESSION unique_checks = 0");
    }
    ~LoadingSession()
    {
        try {
            // The foreign key and unique checks are set to 1 rather than to their earlier values.
            m_db.exec(u"SET SESSION sql_mode = ?, SESSION foreign_key_checks = 1, SESSION unique_checks = 1", {m_mode});
        } catch (const DbError &) {
            // A connection made again starts with the usual settings anyway.
        }
    }
    LoadingSession(const LoadingSession &) = delete;
    LoadingSession &operator=(const LoadingSession &) = delete;

private:
    Database &m_db;
    QString m_mode;
};

// Runs the file's statements into the current (scratch) database; the
// triggers are kept back for after the swap.
QStringList loadStatements(Database &db, QIODevice &file, int tableCount, const BackupProgress &progress)
{
    SqlStatementSplitter splitter;
    QStringList triggers;
    int position = 0;
    while (!file.atEnd()) {
        // The splitter is fed line by line, so a statement may span lines or batches of rows.
        const QByteArray line = file.readLine();
        if (line.startsWith(TablePrefix) && progress)
            progress(++position, tableCount, QString::fromUtf8(line.mid(TablePrefix.size())).trimmed());
        for (const QString &statement : splitter.feed(QString::fromUtf8(line))) {
            // Trigger statements are held back; swapIn notes that tables with triggers cannot move
            // between databases.
            if (statement.startsWith(QLatin1String("CREATE TRIGGER"), Qt::CaseInsensitive))
                triggers << statement;
            else
                db.exec(statement);
        }
    }
    // Text left in the splitter after the last line means the file ends inside a statement.
    if (!splitter.finish().isEmpty())
        throw BackupError(QStringLiteral("The backup file is damaged (it ends inside a statement)."));
    return triggers;
}

void checkAgainst(Database &db, const BackupContents &contents)
{
    const QStringList loaded = tableNames(db);
    // A count mismatch is reported before any table is compared.
    if (loaded.size() != qsizetype(contents.tables.size()))
        throw BackupError(QStringLiteral("The backup file is damaged: it holds %1 tables, of which %2 were restored.")
                              .arg(contents.tables.size())
                              .arg(loaded.size()));
    for (const TableSummary &expected : contents.tables) {
        const TableSummary restored = summariseTable(db, expected.table);
        // The whole summary must match; the message names only the row counts.
        if (!(restored == expected))
            throw BackupError(QStringLiteral("The restored table \"%1\" does not match the backup (%2 rows restored, %3 backed up); "
                                             "nothing was replaced.")
                                  .arg(expected.table)
                                  .arg(restored.rows)
                                  .arg(expected.rows));
    }
}

// Puts the scratch database's tables in place of the target's in one statement.
void swapIn(Database &db, const ScratchDatabase &scratch, const QStringList &triggers)
{
    db.useDatabase(scratch.target());
    // The target's own triggers are read before being dropped so they can be remade if the rename
    // fails.
    const QStringList oldTriggers = triggerDefinitions(db);
    const QStringList oldTables = tableNames(db);
    const QString replaced = quoteIdentifier(scratch.target() + ReplacedSuffix);
    // This database receives the old tables during the rename.
    db.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + replaced);
    db.exec(QStringLiteral("CREATE DATABASE ") + replaced);
    const QString target = quoteIdentifier(scratch.target());
    QStringList renames;
    for (const QString &table : oldTables)
        renames << QStringLiteral("%1.%2 TO %3.%2").arg(target, quoteIdentifier(table), replaced);
    // The scratch database is listed by name because the connection is now on the target.
    for (const QString &table : tableNames(db, scratch.name()))
        renames << QStringLiteral("%1.%2 TO %3.%2").arg(quoteIdentifier(scratch.name()), quoteIdentifier(table), target);
    // Tables with triggers cannot move between databases.
    for (const QString &name : triggerNames(db))
        db.exec(QStringLiteral("DROP TRIGGER ") + quoteIdentifier(name));
    try {
        // A single RENAME TABLE moves the old tables out and the restored ones in as one
        // operation. If it fails, no table has moved, and the old triggers are remade.
        db.exec(QStringLiteral("RENAME TABLE ") + renames.join(QStringLiteral(", ")));
    } catch (const DbError &) {
        for (const QString &definition : oldTriggers)
            db.exec(definition);
        throw;
    }
    // The restored triggers are made only once their tables are in the target.
    for (const QString &definition : triggers)
        db.exec(definition);
    // Dropping this database discards the old tables. The scratch database, now empty, is dropped
    // by its destructor.
    db.exec(QStringLiteral("DROP DATABASE ") + replaced);
}

} // namespace

TableSummary summariseTable(Database &db, const QString &table, SummaryColumns which)
{
    std::vector<Column> columns = storedColumns(db, table);
    // Content leaves out time and generated-id columns, so tables whose data is the same but whose
    // timestamps or ids differ give the same summary.
    if (which == SummaryColumns::Content)
        std::erase_if(columns, [](const Column &column) { return column.isTimeOrGeneratedId; });
    return summarise(db, table, columns);
}

void writeRowsAsSql(Database &db, QIODevice &file, const QString &table, const QString &condition, const Params &values)
{
    // Rows are written under the table's own name.
    writeTableRows(db, file, table, storedColumns(db, table), table, condition, values);
}

BackupContents writeBackup(Database &db, QIODevice &file, const QMap<QString, QString> &facts, const BackupProgress &progress,
                           const TableSpelling &spelling)
{
    BackupContents contents{QDateTime::currentDateTime(), facts, {}};
    Transaction snapshot(db);
    // The consistent snapshot makes every table's rows and summary come from one moment, even
    // while others write.
    db.exec(u"START TRANSACTION WITH CONSISTENT SNAPSHOT, READ ONLY");
    // The signature must be the first line; readBackupContents checks it before reading anything
    // else.
    write(file, Signature + '\n' + MadePrefix + contents.made.toString(Qt::ISODate).toUtf8() + '\n');
    for (auto fact = facts.begin(); fact != facts.end(); ++fact)
        write(file, FactPrefix + fact.key().toUtf8() + ' ' + fact.value().toUtf8() + '\n');
    const QStringList tables = tableNames(db);
    for (int i = 0; i < int(tables.size()); ++i) {
        const QString &table = tables[i];
        if (progress)
            progress(i + 1, int(tables.size()), table);
        const QString spelled = spelling ? spelling(table) : table;
        const ResultSet created = db.query(QStringLiteral("SHOW CREATE TABLE ") + quoteIdentifier(table));
        QString definition = created.first().text(1);
        // Only the first occurrence is replaced, which is the name after CREATE TABLE.
        const qsizetype named = definition.indexOf(quoteIdentifier(table)); // in "CREATE TABLE `name` ("
        definition.replace(named, quoteIdentifier(table).size(), quoteIdentifier(spelled));
        // The table line before each definition drives restore progress.
        write(file, TablePrefix + spelled.toUtf8() + '\n' + definition.toUtf8() + ";\n");
        const std::vector<Column> columns = storedColumns(db, table);
        writeTableRows(db, file, table, columns, spelled);
        // The summary is taken inside the same snapshot, and it is renamed to the spelled name the
        // restored table will carry.
        TableSummary summary = summarise(db, table, columns);
        summary.table = spelled;
        contents.tables.push_back(summary);
    }
    for (const QString &definition : triggerDefinitions(db))
        write(file, definition.toUtf8() + ";\n");
    // The summaries follow the triggers, and the end mark comes last.
    for (const TableSummary &summary : contents.tables)
        write(file, summaryLine(summary));
    write(file, EndMark + '\n');
    return contents;
}

BackupContents readBackupContents(QIODevice &file)
{
    BackupContents contents;
    // The file is rewound so the signature check always reads the first line.
    if (!file.seek(0) || file.readLine().trimmed() != Signature)
        throw BackupError(QStringLiteral("This is not a Kest Dental backup file."));
    bool ended = false;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        // Reset on every line, so only a final end mark counts.
        ended = false;
        if (line.startsWith(MadePrefix)) {
            contents.made = QDateTime::fromString(QString::fromUtf8(line.mid(MadePrefix.size())).trimmed(), Qt::ISODate);
        } else if (line.startsWith(FactPrefix)) {
            const QString fact = QString::fromUtf8(line.mid(FactPrefix.size())).trimmed();
            contents.facts.insert(fact.section(QLatin1Char(' '), 0, 0), fact.section(QLatin1Char(' '), 1));
        } else if (line.startsWith(SummaryPrefix)) {
            contents.tables.push_back(parseSummary(line.trimmed()));
        } else if (line.trimmed() == EndMark) {
            ended = true;
        }
    }
    if (!ended)
        throw BackupError(QStringLiteral("The backup file is not whole (it was cut short); it cannot be restored."));
    return contents;
}

void restoreBackup(Database &db, QIODevice &file, const BackupContents &contents, const BackupProgress &progress)
{
    // The file is rewound because reading its contents left it at the end.
    if (!file.seek(0))
        throw BackupError(QStringLiteral("The backup file cannot be read again from its start."));
    ScratchDatabase scratch(db);
    QStringList triggers;
    {
        // The session's scope ends once loading is done, so the normal checks are back before the
        // comparison.
        LoadingSession session(db);
        triggers = loadStatements(db, file, int(contents.tables.size()), progress);
    }
    // The connection is still on the scratch database here. A mismatch throws before swapIn, and
    // the scratch destructor drops the loaded tables, so the target is left as it was.
    checkAgainst(db, contents);
    swapIn(db, scratch, triggers);
}

} // namespace kest::db
