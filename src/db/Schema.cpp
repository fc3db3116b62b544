#include "db/Schema.h"

#include "db/Database.h"
#include "db/DbError.h"

namespace kest::db {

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
        const ResultSet empty = db.query(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(quoteIdentifier(table)));
        return empty.columnIndex(column) >= 0;
    } catch (const DbError &error) {
        db.diagnosticLog().write(QStringLiteral("column %1.%2 taken as missing").arg(table, column), error.message());
        return false;
    }
}

} // namespace kest::db
