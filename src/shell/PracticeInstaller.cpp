/*
 * Sets up a workstation's practice database on first use. openWorkstationPractice opens the
 * database. When it is embedded and lacks tblSetupApplied, it installs the schema and then loads
 * the demo practice. It writes the settings file from the default table when none exists and links
 * an embedded workstation. loadDemoPractice runs the demo folder's built-in files in two passes
 * around the generated accounts and patients, and records each file so it runs once per database.
 * Demo response files are placed only when the demo was loaded in this call, and only after the
 * settings file has been handled.
 */
#include "shell/PracticeInstaller.h"

#include "claims/ClinicalDataDerivation.h"
#include "db/Database.h"
#include "db/Schema.h"
#include "shell/DemoPractice.h"
#include "practice/PracticeConnection.h"
#include "practice/WorkstationSettings.h"
#include "transmission/Receive.h"
#include "shell/SchemaMigrations.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

namespace kest::shell {

// Lists only regular files, not subfolders, sorted by name, so numeric prefixes fix the run order;
// an empty or missing folder gives an empty list.
QStringList builtInFiles(const QString &folder)
{
    QStringList files;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
        files << dir.filePath(name);
    return files;
}

bool loadDemoPractice(db::Database &db)
{
    // An Employee Data row of type Practice means a practice already exists, so answering false
    // here keeps the demo from loading twice or over real data.
    if (db.scalarInteger(QStringLiteral("SELECT COUNT(*) FROM `Employee Data` WHERE Type = 'Practice'")) > 0)
        return false;
    // Files numbered below 20 set up the practice itself; the generated patients
    // (Payroll ID 100 to 299, always the same) come next, so that later files
    // can give them courses, charts and accounts.
    const QStringList files = builtInFiles(QStringLiteral(":/data/demo"));
    // Reads the first two characters of the file name as a number: 05-x.sql gives 5 and goes in
    // the first pass, 20-x.sql gives 20 and goes in the second; a name with no leading digits
    // gives 0 and so falls in the first pass.
    auto setsUpThePractice = [](const QString &file) { return QFileInfo(file).fileName().left(2).toInt() < 20; };
    for (const QString &file : files)
        if (setsUpThePractice(file))
            applyBuiltInFileOnce(db, file);
    addDemoAccounts(db);
    addDemoPatients(db, DemoPatientCount, DemoPatientSeed);
    for (const QString &file : files)
        if (!setsUpThePractice(file))
            applyBuiltInFileOnce(db, file);
    addDemoFeeYears(db);
    claims::deriveClinicalDataOfNhsCourses(db, QDate::currentDate());
    return true;
}

bool createWorkstationSettings(db::Database &db, practice::WorkstationSettings &settings)
{
    std::vector<practice::WorkstationItem> rows;
    for (const db::Row row : db.query(QStringLiteral("SELECT * FROM `tblSysConfig_default` ORDER BY id"))) {
        practice::WorkstationItem item;
        item.item = row.text(u"Item");
        item.textValue = row.text(u"textvalue");
        if (!row.isNull(u"NumberValue"))
            item.numberValue = row.integer(u"NumberValue");
        item.local = row.integer(u"local");
        item.dateCreated = row.dateTime(u"theDateCreated");
        rows.push_back(item);
    }
    return settings.replaceAll(rows);
}

std::unique_ptr<db::Database> openWorkstationPractice(practice::WorkstationSettings &settings, const QString &dataFolder)
{
    const bool embedded = practice::connectionOptions(settings, dataFolder).mode == db::ConnectionOptions::Mode::Embedded;
    std::unique_ptr<db::Database> db = practice::openPracticeDatabase(settings, dataFolder, embedded);
    bool demoLoaded = false;
    // A missing marker table means this embedded database was never installed; a server database
    // is never installed here.
    if (embedded && !db::tableExistsQuietly(*db, QStringLiteral("tblSetupApplied"))) {
        installPracticeDatabase(*db);
        demoLoaded = loadDemoPractice(*db);
    }
    if (!settings.fileExists()) {
        createWorkstationSettings(*db, settings);
        if (embedded)
            practice::linkEmbedded(settings);
    }
    if (demoLoaded)
        transmission::placeDemoResponseFiles(settings);
    return db;
}

} // namespace kest::shell
