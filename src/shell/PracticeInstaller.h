#pragma once

#include "shell/SchemaMigrations.h" // installPracticeDatabase

#include <QString>
#include <QStringList>
#include <memory>

namespace kest::db { class Database; }
namespace kest::platform { class Prompter; }

namespace kest::shell {

class WorkstationSettings;

// Loads the demo practice (data/demo/*.sql, its login accounts and its patients)
// unless the database already has a practice. Answers whether it loaded.
bool loadDemoPractice(db::Database &db);

// Writes the workstation settings file from `tblSysConfig_default`.
bool createWorkstationSettings(db::Database &db, WorkstationSettings &settings);

// When the workstation settings file cannot be read, says so and offers to
// rebuild it from `tblSysConfig_default`; the unreadable file is kept beside
// the new one. Answers whether the file was rebuilt.
bool offerToRebuildWorkstationSettings(db::Database &db, platform::Prompter &prompter, WorkstationSettings &settings);

// Opens the practice database this workstation is linked to. When the
// workstation uses the embedded database and has never been set up, creates it
// first: tables, reference data, the demo practice and the settings file.
// Throws db::DbError (db::SchemaNotCurrent) on a database this program cannot use.
std::unique_ptr<db::Database> openWorkstationPractice(WorkstationSettings &settings, const QString &dataFolder);

// The built-in files of one folder (":/schema", ":/data/reference", ...) in name order.
QStringList builtInFiles(const QString &folder);

} // namespace kest::shell
