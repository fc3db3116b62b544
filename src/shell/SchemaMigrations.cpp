/*
 * Brings a practice database to the schema version this program knows, under a named server lock
 * so that two workstations take turns. installPracticeDatabase reads the recorded version. When
 * none is recorded it runs the baseline: the schema and reference files, each recorded by path in
 * tblSetupApplied, so an earlier partial install only gets what it lacks. It then runs, in order,
 * every numbered migration above the recorded version and records each in tblSchemaMigrations.
 * requireCurrentSchema only compares the two versions and throws a message for the user. The same
 * per-path record lets the demo files run once each.
 */
#include "shell/SchemaMigrations.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Schema.h"
#include "db/SqlScript.h"
#include "shell/PracticeInstaller.h"

#include <QFile>
#include <QFileInfo>

namespace kest::shell {

namespace {

const QString SetupTable = QStringLiteral("tblSetupApplied");
const QString MigrationTable = QStringLiteral("tblSchemaMigrations");
const QString MigrationFolder = QStringLiteral(":/schema/migrations");
constexpr int BaselineVersion = 1;
// How long GET_LOCK waits for another holder before the lock's constructor gives up.
constexpr int SchemaLockSeconds = 60;

QString readBuiltIn(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing built-in file " + path.toStdString());
    return QString::fromUtf8(file.readAll());
}

void ensureSetupTable(db::Database &db)
{
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS `tblSetupApplied` ("
                           "`File` VARCHAR(200) NOT NULL, `AppliedAt` DATETIME NULL DEFAULT NULL, "
                           "PRIMARY KEY (`File`)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4"));
}

// Creates the version table on first use; because Version is the primary key, recording a version
// that is already there makes the INSERT fail.
void record(db::Database &db, int version, const QString &name)
{
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS `tblSchemaMigrations` ("
                           "`Version` INT NOT NULL, `Name` VARCHAR(200) NOT NULL, "
                           "`AppliedAt` DATETIME NULL DEFAULT NULL, PRIMARY KEY (`Version`)) "
                           "ENGINE=InnoDB DEFAULT CHARSET=utf8mb4"));
    db.exec(QStringLiteral("INSERT INTO `tblSchemaMigrations` (`Version`, `Name`, `AppliedAt`) VALUES (?, ?, NOW())"),
            {version, name});
}

// Two workstations running the set-up at once take turns.
class SchemaLock {
public:
    // The lock name includes the database name, so set-ups of different databases on one server do
    // not wait for each other.
    explicit SchemaLock(db::Database &db) : m_db(db), m_name(QStringLiteral("kest schema ") + db.databaseName())
    {
        // GET_LOCK answers 1 only when it gets the lock; any other answer, such as a time-out,
        // ends the set-up before anything is changed.
        if (m_db.scalarInteger(QStringLiteral("SELECT GET_LOCK(?, ?)"), {m_name, SchemaLockSeconds}) != 1)
            throw db::DbError(QStringLiteral("Another workstation is bringing the practice database up to date; "
                                             "try again when it has finished."));
    }
    // Releasing in the destructor frees the lock on every way out of installPracticeDatabase,
    // including an exception; a failure here is swallowed, so the destructor never throws.
    ~SchemaLock()
    {
        try {
            m_db.exec(QStringLiteral("DO RELEASE_LOCK(?)"), {m_name});
        } catch (const db::DbError &) {
            // The lock goes with the connection anyway.
        }
    }
    SchemaLock(const SchemaLock &) = delete;
    SchemaLock &operator=(const SchemaLock &) = delete;

private:
    db::Database &m_db;
    QString m_name;
};

QString newerThanProgram(int version, int program)
{
    return QStringLiteral("This practice database has been brought up to date by a newer Kest Dental program "
                          "(database version %1; this program knows versions up to %2).\n\n"
                          "Please install the newer program on this workstation.")
        .arg(version)
        .arg(program);
}

// The baseline on a new database, or what an older build's database lacks of it.
QStringList applyBaseline(db::Database &db)
{
    // A database that has tblGlobalSysConfig but no set-up record was made some other way;
    // refusing leaves it untouched rather than running the baseline over it.
    if (!db::tableExistsQuietly(db, SetupTable) && db::tableExistsQuietly(db, QStringLiteral("tblGlobalSysConfig")))
        throw db::DbError(QStringLiteral("The database %1 holds practice tables that no Kest Dental set-up recorded; "
                                         "it is left as it is.")
                              .arg(db.databaseName()));
    ensureSetupTable(db);
    QStringList applied;
    // Schema files run before reference data, each folder in name order; any file already
    // recorded, such as one run by an older build, is skipped.
    for (const QString &folder : {QStringLiteral(":/schema"), QStringLiteral(":/data/reference")})
        for (const QString &file : builtInFiles(folder))
            if (applyBuiltInFileOnce(db, file))
                applied << file;
    record(db, BaselineVersion, QStringLiteral("baseline"));
    return applied;
}

} // namespace

const std::vector<Migration> &builtInMigrations()
{
    static const std::vector<Migration> migrations = [] {
        std::vector<Migration> list;
        for (const QString &file : builtInFiles(MigrationFolder))
            list.push_back({QFileInfo(file).fileName().section(QLatin1Char('-'), 0, 0).toInt(), file});
        return list;
    }();
    return migrations;
}

int programSchemaVersion()
{
    const std::vector<Migration> &migrations = builtInMigrations();
    // With no migration files the program's version is the baseline; otherwise it is the last
    // file's number, e.g. files 0002 and 0005 give 5.
    return migrations.empty() ? BaselineVersion : migrations.back().version;
}

int recordedSchemaVersion(db::Database &db)
{
    if (!db::tableExistsQuietly(db, MigrationTable))
        return 0;
    // COALESCE makes an empty table answer 0 instead of NULL.
    return int(db.scalarInteger(QStringLiteral("SELECT COALESCE(MAX(`Version`), 0) FROM `tblSchemaMigrations`")));
}

QStringList installPracticeDatabase(db::Database &db)
{
    const SchemaLock lock(db);
    const int program = programSchemaVersion();
    int version = recordedSchemaVersion(db);
    // A newer database is refused before the baseline or any migration runs.
    if (version > program)
        throw db::DbError(newerThanProgram(version, program), db::SchemaNotCurrent);
    QStringList applied;
    if (version < BaselineVersion) {
        applied = applyBaseline(db);
        version = BaselineVersion;
    }
    // DDL commits as it goes: a migration that fails half-way is not recorded
    // and runs again whole next time, so each is written to allow that.
    for (const Migration &migration : builtInMigrations()) {
        // For example, with version 3 recorded and files 2, 3, 4 and 5, only 4 and 5 run.
        if (migration.version <= version)
            continue;
        db::runSqlScript(db, readBuiltIn(migration.path));
        record(db, migration.version, QFileInfo(migration.path).fileName());
        applied << migration.path;
    }
    return applied;
}

void requireCurrentSchema(db::Database &db)
{
    const int program = programSchemaVersion();
    const int version = recordedSchemaVersion(db);
    // Matching versions pass, and so does a database with neither record table. A version of 0
    // with tblSetupApplied present is an older build's install, so it falls through to the error
    // that asks for an update.
    if (version == program || (version == 0 && !db::tableExistsQuietly(db, SetupTable)))
        return;
    if (version > program)
        throw db::DbError(newerThanProgram(version, program), db::SchemaNotCurrent);
    throw db::DbError(QStringLiteral("This practice database must be brought up to date before this program can use it "
                                     "(database version %1; this program needs version %2).\n\n"
                                     "Please run \"kest-admin init\" on this workstation, then start Kest Dental again.")
                          .arg(version)
                          .arg(program),
                      db::SchemaNotCurrent);
}

bool applyBuiltInFileOnce(db::Database &db, const QString &path)
{
    // The path itself is the key, so a renamed file runs again; tblSetupApplied must already
    // exist, and ensureSetupTable makes it during the baseline.
    if (db.scalarInteger(QStringLiteral("SELECT COUNT(*) FROM `tblSetupApplied` WHERE `File` = ?"), {path}) > 0)
        return false;
    db::runSqlScript(db, readBuiltIn(path));
    // The path is recorded only after the script succeeds, so a file that failed runs again next
    // time.
    db.exec(QStringLiteral("INSERT INTO `tblSetupApplied` (`File`, `AppliedAt`) VALUES (?, NOW())"), {path});
    return true;
}

} // namespace kest::shell
