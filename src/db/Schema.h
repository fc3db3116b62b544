#pragma once

#include <QString>
#include <optional>

namespace kest::db {

class Database;

// Whether the connection's database has this table, without regard to case.
bool tableExistsQuietly(Database &db, const QString &table);
// The name the database keeps for a table asked for without regard to case;
// statements must use it on a server that compares table names with case.
std::optional<QString> storedTableName(Database &db, const QString &table);
// Whether the table has a column of that name (any case); false on any error,
// which goes to the connection's diagnostic log.
bool columnExists(Database &db, const QString &table, const QString &column);

} // namespace kest::db
