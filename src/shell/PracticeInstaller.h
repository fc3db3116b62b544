#pragma once

#include "shell/SchemaMigrations.h" // installPracticeDatabase

#include <QString>
#include <QStringList>
#include <memory>

namespace kest::db { class Database; }

namespace kest::practice { class WorkstationSettings; }

namespace kest::shell {


// Loads the demo practice (data/demo/*.sql, its login accounts and its patients)
// unless the database already has a practice. Answers whether it loaded.
bool loadDemoPractice(db::Database &db);

// Writes the workstation settings file from `tblSysConfig_default`.
bool createWorkstationSettings(db::Database &db, practice::WorkstationSettings &settings);

// Opens the practice database this workstation is linked to. When the
// workstation uses the embedded database and has never been set up, creates it
// first: tables, reference data, the demo practice and the settings file.
std::unique_ptr<db::Database> openWorkstationPractice(practice::WorkstationSettings &settings, const QString &dataFolder);

// The built-in files of one folder (":/schema", ":/data/reference", ...) in name order.
QStringList builtInFiles(const QString &folder);

} // namespace kest::shell
