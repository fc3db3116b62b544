#pragma once

#include <QString>
#include <QStringList>
#include <memory>

namespace kest::db { class Database; }

namespace kest::practice { class WorkstationSettings; }

namespace kest::shell {


// Creates the practice database's tables and reference data from the files
// built into the program (schema/*.sql, then data/reference/*.sql, each in name
// order). Each file runs once per database; `tblSetupApplied` remembers which
// ran, so running it again adds only what a newer program brought.
// Answers the files it ran.
QStringList installPracticeDatabase(db::Database &db);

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
