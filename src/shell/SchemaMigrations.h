#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace kest::db { class Database; }

namespace kest::shell {

// The practice database's schema, by version. Version 1 is the baseline: the
// files of schema/ and data/reference/ as they stood when numbered migrations
// began (frozen: schema/baseline.sha256). Every later change is one file
// schema/migrations/NNNN-what.sql, version NNNN, never edited once released.
// The versions a database has are recorded in `tblSchemaMigrations`.
struct Migration {
    int version = 0;
    QString path; // the built-in file
};

// The built-in migrations after the baseline, in version order.
const std::vector<Migration> &builtInMigrations();
// The version this program brings a practice database to.
int programSchemaVersion();
// The highest version recorded in the database; 0 when none is (a new
// database, or one installed by a build from before numbered migrations).
int recordedSchemaVersion(db::Database &db);

// Brings the practice database to programSchemaVersion(): creates it when
// empty, recognises one installed by an older build (which remembered the
// baseline files it ran in `tblSetupApplied`) and runs what it lacks, then
// every migration it has not had, in order, recording each. Refuses a
// database newer than the program, and one with practice tables but no record
// of how they were made. Answers the files it ran.
QStringList installPracticeDatabase(db::Database &db);

// For the workstation program: throws db::DbError (code db::SchemaNotCurrent)
// with a message for the user when the database was made by a newer program,
// or must be brought up to date by `kest-admin init` first. A database with no
// sign of a practice passes (the link checks deal with it).
void requireCurrentSchema(db::Database &db);

// Runs a built-in file once per database, remembered by path in
// `tblSetupApplied` (the demo practice's files). Answers whether it ran.
bool applyBuiltInFileOnce(db::Database &db, const QString &path);

} // namespace kest::shell
