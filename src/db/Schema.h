#pragma once

#include <QString>
#include <optional>

namespace kest::platform { class Prompter; }

namespace kest::db {

class Database;

// Whether the connection's database has this table, without regard to case.
// A failure shows "No Database found in current folder ..." and answers false.
bool tableExists(Database &db, platform::Prompter &prompter, const QString &table);
// The same check without a user to tell (set-up tools, tests).
bool tableExistsQuietly(Database &db, const QString &table);
// The name the database keeps for a table asked for without regard to case;
// statements must use it on a server that compares table names with case.
std::optional<QString> storedTableName(Database &db, const QString &table);
// Whether the table has a column of that name (any case); false on any error.
bool columnExists(Database &db, const QString &table, const QString &column);

} // namespace kest::db
