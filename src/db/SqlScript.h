#pragma once

#include <QString>
#include <QStringList>

namespace kest::db {

class Database;

// Splits a script of statements at the semicolons that end them (not those in
// quotes or comments) and drops comments-only pieces.
QStringList splitSqlScript(const QString &script);

// Runs every statement of a script; the first failure throws.
void runSqlScript(Database &db, const QString &script);

} // namespace kest::db
