#include "db/Schema.h"

#include "db/Database.h"
#include "db/DbError.h"


namespace kest::db {

bool tableExistsQuietly(Database &db, const QString &table)
{
    return db.scalarInteger(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES "
                                           "WHERE TABLE_SCHEMA = DATABASE() AND UPPER(TABLE_NAME) = UPPER(?)"),
                            {table})
        > 0;
}

bool columnExists(Database &db, const QString &table, const QString &column)
{
    try {
        const ResultSet empty = db.query(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(quoteIdentifier(table)));
        return empty.columnIndex(column) >= 0;
    } catch (const DbError &) {
        return false;
    }
}

} // namespace kest::db
