/*
 * Checks how a practice database is created and brought up to the program's schema version.
 * Built-in migrations must be numbered from 2 upward without gaps, the baseline SQL files must
 * match their SHA-256 manifest, and every table must have a primary key. installAsOlderBuild
 * recreates the state an older program left behind, so the test can show that
 * installPracticeDatabase brings it to the same structure and row counts as a new install while
 * keeping its existing rows. requireCurrentSchema is exercised through schemaNotCurrentMessage on
 * databases that are current, one version behind, newer, or not practices at all.
 */
#include "db/DbError.h"
#include "db/Schema.h"
#include "db/SqlScript.h"
#include "shell/PracticeInstaller.h"
#include "shell/SchemaMigrations.h"
#include "support/TestDatabase.h"
#include "support/TestRegistry.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

using namespace kest;
using kest::test::TestDatabase;

namespace {

// Where an older build left a practice: the baseline files it knew, each
// remembered by path, and the state of the files edited after it ran them.
enum class OlderBuild { First, LastBeforeMigrations };

// Creates the tblSetupApplied record table by hand, then applies baseline files through
// applyBuiltInFileOnce: only the four listed files for First, every built-in file for
// LastBeforeMigrations. The surname indexes are then reshaped to their early form. For the later
// build, two switchboard access levels and two config items are also reverted, so the migrations
// have work to do on each kind of change.
void installAsOlderBuild(db::Database &db, OlderBuild build)
{
    db.exec(u"CREATE TABLE `tblSetupApplied` (`File` VARCHAR(200) NOT NULL, `AppliedAt` DATETIME NULL DEFAULT NULL, "
            u"PRIMARY KEY (`File`)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4");
    const QStringList firstBuild{QStringLiteral(":/schema/10-shell.sql"), QStringLiteral(":/schema/20-people.sql"),
                                 QStringLiteral(":/data/reference/10-settings.sql"),
                                 QStringLiteral(":/data/reference/20-people.sql")};
    for (const QString &folder : {QStringLiteral(":/schema"), QStringLiteral(":/data/reference")})
        for (const QString &file : shell::builtInFiles(folder))
            if (build == OlderBuild::LastBeforeMigrations || firstBuild.contains(file))
                shell::applyBuiltInFileOnce(db, file);
    // The surname indexes as the first builds made them.
    db.exec(u"ALTER TABLE `Employee Data` DROP INDEX `TypeSurname`, ADD INDEX `TypeSurname` (`Type`, `Surname`, "
            u"`Forenames`), DROP INDEX `Surname`, ADD INDEX `Surname` (`Surname`)");
    if (build == OlderBuild::LastBeforeMigrations) {
        // AccessLevel becomes 4 in both switchboard copies; after the install, the test expects 3
        // again.
        db.exec(u"UPDATE `tblSwitchboardItemsFull` SET `AccessLevel` = 4 WHERE `Argument` = 'frmUndeleteClaims'");
        db.exec(u"UPDATE `tblSwitchboardItemsFullBK` SET `AccessLevel` = 4 WHERE `Argument` = 'frmUndeleteClaims'");
        // The later row-count comparison expects the install to put these two items back.
        db.exec(u"DELETE FROM `tblGlobalSysConfig` WHERE `Item` IN ('Perio', 'additionalFillings')");
    }
}

// The tables, columns, indexes and triggers of a database, one line each.
QStringList structureOf(db::Database &db)
{
    // Each column, index column and trigger becomes one pipe-joined line. Table names are
    // lower-cased and every query is ordered, so two databases with the same structure give equal
    // lists whatever the case of their names or the order in which their objects were created.
    QStringList lines;
    for (const db::Row row : db.query(u"SELECT LOWER(TABLE_NAME) AS t, COLUMN_NAME, COLUMN_TYPE, IS_NULLABLE, "
                                      u"COLUMN_DEFAULT FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                                      u"ORDER BY t, ORDINAL_POSITION"))
        lines << QStringList{row.text(0), row.text(1), row.text(2), row.text(3), row.text(4)}.join(u'|');
    for (const db::Row row : db.query(u"SELECT LOWER(TABLE_NAME) AS t, INDEX_NAME, SEQ_IN_INDEX, COLUMN_NAME, "
                                      u"NON_UNIQUE FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() "
                                      u"ORDER BY t, INDEX_NAME, SEQ_IN_INDEX"))
        lines << QStringList{row.text(0), row.text(1), row.text(2), row.text(3), row.text(4)}.join(u'|');
    for (const db::Row row : db.query(u"SELECT TRIGGER_NAME, LOWER(EVENT_OBJECT_TABLE), ACTION_TIMING, "
                                      u"EVENT_MANIPULATION, ACTION_ORDER FROM information_schema.TRIGGERS "
                                      u"WHERE TRIGGER_SCHEMA = DATABASE() ORDER BY TRIGGER_NAME"))
        lines << QStringList{row.text(0), row.text(1), row.text(2), row.text(3), row.text(4)}.join(u'|');
    return lines;
}

// The number of rows of every table.
QMap<QString, qint64> rowCounts(db::Database &db)
{
    // Keys are lower-cased table names so maps from two databases match when names differ only in
    // case. Each table gets its own COUNT(*), with the name quoted by quoteIdentifier because
    // names such as Employee Data contain spaces.
    QMap<QString, qint64> counts;
    for (const db::Row row : db.query(u"SELECT TABLE_NAME FROM information_schema.TABLES "
                                      u"WHERE TABLE_SCHEMA = DATABASE() AND TABLE_TYPE = 'BASE TABLE'"))
        counts.insert(row.text(0).toLower(),
                      db.scalarInteger(QStringLiteral("SELECT COUNT(*) FROM ") + db::quoteIdentifier(row.text(0))));
    return counts;
}

// Returns an empty string when requireCurrentSchema passes and the error message when it throws
// SchemaNotCurrent. Any other DbError comes back prefixed with "other error: ", so a failure of
// the wrong kind shows up as a mismatch in the assertions that search the text.
QString schemaNotCurrentMessage(db::Database &db)
{
    try {
        shell::requireCurrentSchema(db);
    } catch (const db::DbError &e) {
        return e.code() == db::SchemaNotCurrent ? e.message() : QStringLiteral("other error: ") + e.message();
    }
    return {};
}

} // namespace

// The practice database reaches every practice, however old, through numbered migrations.
class SchemaMigrationsTest : public QObject {
    Q_OBJECT

private slots:
    // Each migration file name must begin with four digits equal to its version. Versions start at
    // 2 and each is one more than the last. The program's version must equal the last migration's,
    // and must be at least 2, so the list cannot be empty.
    void migrationsAreNumberedOneAfterAnother()
    {
        static const QRegularExpression name(QStringLiteral("^(\\d{4})-[a-z0-9-]+\\.sql$"));
        int expected = 2; // 1 is the baseline
        for (const shell::Migration &migration : shell::builtInMigrations()) {
            const QRegularExpressionMatch m = name.match(QFileInfo(migration.path).fileName());
            QVERIFY2(m.hasMatch(), qPrintable(migration.path));
            QCOMPARE(m.captured(1).toInt(), expected);
            QCOMPARE(migration.version, expected++);
        }
        QCOMPARE(shell::programSchemaVersion(), expected - 1);
        QVERIFY(shell::programSchemaVersion() >= 2);
    }

    // A practice may have run any baseline file already: a change is a new migration, never an edit.
    void baselineFilesAreNeverEdited()
    {
        // Each manifest line holds a 64-character hex SHA-256 followed by two separator characters
        // and a path under the resource root; mid(66) skips both. For example, a line with hash h
        // and path schema/10-shell.sql becomes the key :/schema/10-shell.sql with the value h.
        QFile manifest(QStringLiteral(KEST_SOURCE_DIR "/schema/baseline.sha256"));
        QVERIFY(manifest.open(QIODevice::ReadOnly));
        QMap<QString, QString> frozen;
        for (const QByteArray &line : manifest.readAll().split('\n'))
            if (!line.trimmed().isEmpty())
                frozen.insert(QStringLiteral(":/") + QString::fromLatin1(line.mid(66).trimmed()),
                              QString::fromLatin1(line.left(64)));
        QStringList baseline;
        for (const QString &folder : {QStringLiteral(":/schema"), QStringLiteral(":/data/reference")})
            baseline << shell::builtInFiles(folder);
        // Sorted so it can be compared with the QMap's keys, which come in sorted order. The
        // comparison fails on any baseline file added or removed without a matching manifest line.
        baseline.sort();
        QCOMPARE(baseline, frozen.keys());
        for (const QString &file : baseline) {
            QFile built(file);
            QVERIFY(built.open(QIODevice::ReadOnly));
            const QString hash = QString::fromLatin1(QCryptographicHash::hash(built.readAll(), QCryptographicHash::Sha256).toHex());
            QVERIFY2(hash == frozen.value(file),
                     qPrintable(file + QStringLiteral(" was edited: put the change in a new file of schema/migrations")));
        }
    }

    // A fresh TestDatabase is recorded at the program's version and passes the check. A further
    // install applies nothing, so it returns an empty list.
    void newPracticeIsAtTheProgramsVersion()
    {
        TestDatabase test;
        QCOMPARE(shell::recordedSchemaVersion(test.db()), shell::programSchemaVersion());
        QCOMPARE(schemaNotCurrentMessage(test.db()), QString());
        QVERIFY(shell::installPracticeDatabase(test.db()).isEmpty());
    }

    // A cluster of servers replicates rows by their key.
    void everyTableHasAPrimaryKey()
    {
        TestDatabase test;
        const db::ResultSet tables = test.db().query(
            u"SELECT t.TABLE_NAME FROM information_schema.TABLES t WHERE t.TABLE_SCHEMA = DATABASE() "
            u"AND t.TABLE_TYPE = 'BASE TABLE'");
        QVERIFY(tables.rowCount() > 50); // the practice's tables, not an empty schema
        // Base tables with no PRIMARY KEY constraint; their names go into the failure message.
        const db::ResultSet withoutKey = test.db().query(
            u"SELECT t.TABLE_NAME FROM information_schema.TABLES t WHERE t.TABLE_SCHEMA = DATABASE() "
            u"AND t.TABLE_TYPE = 'BASE TABLE' AND NOT EXISTS (SELECT 1 FROM information_schema.TABLE_CONSTRAINTS c "
            u"WHERE c.TABLE_SCHEMA = t.TABLE_SCHEMA AND c.TABLE_NAME = t.TABLE_NAME "
            u"AND c.CONSTRAINT_TYPE = 'PRIMARY KEY')");
        QStringList names;
        for (const db::Row row : withoutKey)
            names << row.text(0);
        QVERIFY2(names.isEmpty(), qPrintable(names.join(u", ")));
    }

    void olderBuildsPracticeIsBroughtForwardWithItsRows_data()
    {
        QTest::addColumn<OlderBuild>("build");
        QTest::newRow("first build") << OlderBuild::First;
        QTest::newRow("last build before migrations") << OlderBuild::LastBeforeMigrations;
    }
    void olderBuildsPracticeIsBroughtForwardWithItsRows()
    {
        // The older practice is given a patient whose surname contains a quote, and a changed
        // PatNo; both must survive the install. Before the install, the check must advise the init
        // command.
        QFETCH(OlderBuild, build);
        TestDatabase old(TestDatabase::Content::Empty);
        db::Database &db = old.db();
        installAsOlderBuild(db, build);
        db.exec(u"INSERT INTO `Employee Data` (`Payroll ID`, Type, Surname, Forenames) VALUES (500, 'Patient', ?, 'Ann')",
                {QStringLiteral("O'Neil")});
        db.exec(u"UPDATE `tblGlobalSysConfig` SET NumberValue = 777 WHERE Item = 'PatNo'");
        QVERIFY(schemaNotCurrentMessage(db).contains(QLatin1String("kest-admin init")));

        // A non-empty list means at least one file or migration was applied.
        QVERIFY(!shell::installPracticeDatabase(db).isEmpty());

        QCOMPARE(shell::recordedSchemaVersion(db), shell::programSchemaVersion());
        QCOMPARE(schemaNotCurrentMessage(db), QString());
        QCOMPARE(db.scalar(u"SELECT Surname FROM `Employee Data` WHERE `Payroll ID` = 500").value_or(QString()),
                 QStringLiteral("O'Neil"));
        QCOMPARE(db.scalarInteger(u"SELECT NumberValue FROM `tblGlobalSysConfig` WHERE Item = 'PatNo'"), qint64(777));
        // The same tables, columns, indexes and reference rows as a practice set up today.
        TestDatabase today;
        QCOMPARE(structureOf(db), structureOf(today.db()));
        // Row counts of a practice installed today, plus the one employee row this test inserted.
        // A reference row that the migrations fail to add, or add twice, changes a count and fails
        // the comparison.
        QMap<QString, qint64> expected = rowCounts(today.db());
        expected[QStringLiteral("employee data")] += 1;
        expected[QStringLiteral("tblsurnames")] += 1; // her surname, counted from the rows already there
        QCOMPARE(rowCounts(db), expected);
        // The AccessLevel that installAsOlderBuild set to 4 must be back to 3.
        QCOMPARE(db.scalarInteger(u"SELECT AccessLevel FROM `tblSwitchboardItemsFull` WHERE Argument = 'frmUndeleteClaims'"),
                 qint64(3));
    }

    // Recording a version one above the program's makes the database newer than the program. The
    // check must then name a newer program, installPracticeDatabase must throw SchemaNotCurrent
    // instead of changing anything, and the recorded version must stay at the newer value.
    void databaseOfANewerProgramIsRefused()
    {
        TestDatabase test;
        db::Database &db = test.db();
        const int newer = shell::programSchemaVersion() + 1;
        db.exec(u"INSERT INTO `tblSchemaMigrations` (`Version`, `Name`) VALUES (?, '9999-from-a-newer-program.sql')",
                {newer});
        QVERIFY(schemaNotCurrentMessage(db).contains(QLatin1String("newer Kest Dental program")));
        try {
            shell::installPracticeDatabase(db);
            QFAIL("a newer database was changed");
        } catch (const db::DbError &e) {
            QCOMPARE(e.code(), db::SchemaNotCurrent);
        }
        QCOMPARE(shell::recordedSchemaVersion(db), newer);
    }

    // Deleting the record of the newest migration leaves the practice one version behind. The
    // install must then apply exactly that last migration, after which the check passes.
    void practiceBehindTheProgramMustBeUpgradedFirst()
    {
        TestDatabase test;
        db::Database &db = test.db();
        db.exec(u"DELETE FROM `tblSchemaMigrations` WHERE `Version` = ?", {shell::programSchemaVersion()});
        QVERIFY(schemaNotCurrentMessage(db).contains(QLatin1String("kest-admin init")));
        QCOMPARE(shell::installPracticeDatabase(db), QStringList{shell::builtInMigrations().back().path});
        QCOMPARE(schemaNotCurrentMessage(db), QString());
    }

    // An empty schema is no practice, and the check raises nothing for it. Once a
    // tblGlobalSysConfig exists without any schema records, the install must throw and leave that
    // table as the only one in the schema.
    void unrecordedPracticeTablesAreLeftAlone()
    {
        TestDatabase test(TestDatabase::Content::Empty);
        db::Database &db = test.db();
        QCOMPARE(schemaNotCurrentMessage(db), QString()); // no practice here: the link checks say so
        db.exec(u"CREATE TABLE `tblGlobalSysConfig` (`id` INT NOT NULL, `Item` VARCHAR(100) NOT NULL)");
        QVERIFY_THROWS_EXCEPTION(db::DbError, shell::installPracticeDatabase(db));
        QCOMPARE(db.scalarInteger(u"SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()"),
                 qint64(1));
    }
};

KEST_TEST(SchemaMigrationsTest)
#include "SchemaMigrationsTest.moc"
