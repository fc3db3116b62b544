#pragma once

#include <QString>

namespace kest::db {

class Database;

// Whether the connection's database has this table, without regard to case.
bool tableExistsQuietly(Database &db, const QString &table);
// Whether the table has a column of that name (any case); false on any error.
bool columnExists(Database &db, const QString &table, const QString &column);

} // namespace kest::db
