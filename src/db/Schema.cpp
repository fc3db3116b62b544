/*
 * Answers schema questions about the connection's current database, through information_schema
 * queries and an empty SELECT. Each function sends its own statement. Only columnExists catches
 * errors; the others pass a DbError on to the caller.
 */
#include "db/Schema.h"

#include "db/Database.h"
#include "db/DbError.h"

namespace kest::db {

// With Foo and FOO both stored, asking for FOO returns FOO. Asking for foo returns whichever
// variant the server lists first.
std::optional<QString> storedTableName(Database &db, const QString &table)
{
    // The exact spelling first: a server that keeps case may hold both.
    return db.scalar(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES "
                                    "WHERE TABLE_SCHEMA = DATABASE() AND UPPER(TABLE_NAME) = UPPER(?) "
                                    "ORDER BY BINARY TABLE_NAME = BINARY ? DESC LIMIT 1"),
                     {table, table});
}

bool tableExistsQuietly(Database &db, const QString &table)
{
    return storedTableName(db, table).has_value();
}

bool columnExists(Database &db, const QString &table, const QString &column)
{
    try {
        // LIMIT 0 returns the column names with no rows, and columnIndex matches the name without
        // regard to case.
        const ResultSet empty = db.query(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(quoteIdentifier(table)));
        return empty.columnIndex(column) >= 0;
    } catch (const DbError &) {
        return false;
    }
}

std::map<QString, int, CaseInsensitiveLess> textColumnWidths(Database &db, const QString &table)
{
    // A TEXT column's length is in bytes: it holds fewer characters of the widest character set.
    const ResultSet rows = db.query(
        QStringLiteral("SELECT c.COLUMN_NAME AS name, "
                       "LEAST(c.CHARACTER_MAXIMUM_LENGTH, c.CHARACTER_OCTET_LENGTH DIV s.MAXLEN) AS width "
                       "FROM information_schema.COLUMNS c "
                       "JOIN information_schema.CHARACTER_SETS s ON s.CHARACTER_SET_NAME = c.CHARACTER_SET_NAME "
                       "WHERE c.TABLE_SCHEMA = DATABASE() AND c.TABLE_NAME = ?"),
        {table});
    // Example: VARCHAR(100) in utf8mb4 has 400 bytes and MAXLEN 4, which gives 100. Columns
    // without a character set fall out of the inner join, so only text columns appear.
    std::map<QString, int, CaseInsensitiveLess> widths;
    for (const Row row : rows)
        widths[row.text(u"name")] = row.int32(u"width");
    return widths;
}

} // namespace kest::db
