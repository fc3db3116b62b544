#pragma once

#include <QString>
#include <map>
#include <optional>

namespace kest::db {

class Database;

// Whether the connection's database has this table, without regard to case.
bool tableExistsQuietly(Database &db, const QString &table);
// The name the database keeps for a table asked for without regard to case;
// statements must use it on a server that compares table names with case.
std::optional<QString> storedTableName(Database &db, const QString &table);
// Whether the table has a column of that name (any case); false on any error.
bool columnExists(Database &db, const QString &table, const QString &column);

// Names compared without regard to case, as MariaDB compares column names.
struct CaseInsensitiveLess {
    bool operator()(const QString &a, const QString &b) const { return a.compare(b, Qt::CaseInsensitive) < 0; }
};
// The most characters each text column of the table holds, by column name.
std::map<QString, int, CaseInsensitiveLess> textColumnWidths(Database &db, const QString &table);

} // namespace kest::db
