/*
 * Builds a source database from the demo content plus an `Odd Values` table of awkward values,
 * writes one backup of it in initTestCase, and restores that backup into fresh TestDatabase
 * targets. fingerprint turns a database into comparable text lines: table definitions, every row
 * as hex, and the triggers. Restored and source databases are then compared with one QCOMPARE on
 * those lists. Other tests check that a backup holds a single moment while another connection
 * writes, and that damaged copies of the backup throw and leave the target as it was. m_backup is
 * filled once and only read afterwards.
 */
#include "db/Backup.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "support/TestDatabase.h"
#include "support/TestRegistry.h"

#include <QBuffer>
#include <QTest>

using namespace kest;
using kest::test::TestDatabase;

// The demo practice and a table of awkward values, backed up and restored into
// another database: the copy must be the same table for table.
class BackupTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_source;
    // Bytes written by backUp in initTestCase; each damaged-file row is cut from it, and the
    // restore test reuses it.
    QByteArray m_backup;

    // Sorted by name, so lists taken from two databases line up row for row.
    static QStringList tables(db::Database &db)
    {
        QStringList names;
        for (const db::Row row : db.query(u"SELECT `TABLE_NAME` FROM information_schema.`TABLES` "
                                          u"WHERE `TABLE_SCHEMA` = DATABASE() ORDER BY 1"))
            names << row.text(0);
        return names;
    }
    // Naming the database makes SHOW CREATE TABLE and SELECT reach this connection's schema; both
    // parts go through quoteIdentifier, which throws on names it refuses.
    static QString qualified(db::Database &db, const QString &table)
    {
        return db::quoteIdentifier(db.databaseName()) + QLatin1Char('.') + db::quoteIdentifier(table);
    }
    // Every table's definition and rows (generated columns too, binary as
    // hex), and the triggers.
    static QStringList fingerprint(db::Database &db)
    {
        QStringList lines;
        for (const QString &table : tables(db)) {
            const db::ResultSet created = db.query(QStringLiteral("SHOW CREATE TABLE ") + qualified(db, table));
            // Column 1 of SHOW CREATE TABLE is the CREATE statement text.
            lines << created.first().text(1);
            QStringList columns;
            // Wrapping each column in HEX makes binary, floating and text values compare byte for
            // byte, generated columns included.
            for (const db::Row column : db.query(u"SELECT `COLUMN_NAME` FROM information_schema.`COLUMNS` WHERE "
                                                 u"`TABLE_SCHEMA` = DATABASE() AND `TABLE_NAME` = ? ORDER BY `ORDINAL_POSITION`",
                                                 {table}))
                columns << QStringLiteral("HEX(%1)").arg(db::quoteIdentifier(column.text(0)));
            // Ordering by the same hex list gives a row order that does not depend on insertion
            // order or ids.
            const db::ResultSet rows = db.query(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(columns.join(u','), qualified(db, table)));
            for (const db::Row row : rows) {
                QStringList values;
                for (int c = 0; c < rows.columnCount(); ++c)
                    values << (row.isNull(c) ? QStringLiteral("NULL") : row.text(c));
                lines << values.join(u' ');
            }
        }
        // Name, action order and statement are joined, so a changed body or firing order alters
        // the fingerprint.
        for (const db::Row row : db.query(u"SELECT `TRIGGER_NAME`, `ACTION_ORDER`, `ACTION_STATEMENT` FROM information_schema.`TRIGGERS` "
                                          u"WHERE `TRIGGER_SCHEMA` = DATABASE() ORDER BY 1"))
            lines << row.text(0) + row.text(1) + row.text(2);
        return lines;
    }
    static QStringList databases(db::Database &db)
    {
        QStringList names;
        for (const db::Row row : db.query(u"SHOW DATABASES"))
            names << row.text(0);
        return names;
    }
    // Writes into an in-memory QBuffer with one header pair; the default empty progress is passed
    // through unchanged.
    QByteArray backUp(const db::BackupProgress &progress = {})
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        db::writeBackup(m_source->db(), buffer, {{QStringLiteral("schema-version"), QStringLiteral("6")}}, progress);
        return buffer.data();
    }
    // Content is taken by value so the QBuffer wraps its own copy; readBackupContents reads from
    // the buffer first, and restoreBackup then uses the same buffer with what it read.
    static void restore(db::Database &db, QByteArray content)
    {
        QBuffer buffer(&content);
        buffer.open(QIODevice::ReadOnly);
        db::restoreBackup(db, buffer, db::readBackupContents(buffer));
    }

private slots:
    void initTestCase()
    {
        m_source = std::make_unique<TestDatabase>(TestDatabase::Content::Demo);
        db::Database &db = m_source->db();
        db.exec(u"CREATE TABLE `Odd Values` (`id` INT AUTO_INCREMENT PRIMARY KEY, `Words` TEXT, `Bytes` VARBINARY(20), "
                u"`Picture` BLOB, `Fee` DECIMAL(19,4), `Ratio` FLOAT, `Big` DOUBLE, `Seen` DATETIME, `Day` DATE, "
                u"`Bits` BIT(3), `Shout` VARCHAR(200) AS (UPPER(`Words`)) PERSISTENT)");
        db.exec(u"SET SESSION sql_mode = CONCAT(@@SESSION.sql_mode, ',NO_AUTO_VALUE_ON_ZERO')");
        db.exec(u"INSERT INTO `Odd Values` (`id`, `Words`, `Bytes`, `Picture`, `Fee`, `Ratio`, `Big`, `Seen`, `Day`, `Bits`) "
                u"VALUES (0, ?, UNHEX('00275C0A22'), UNHEX(''), 12.3456, 0.1, 1e300, '2026-12-13 10:11:12', '1900-01-01', b'101')",
                {QString::fromUtf8("it's a \\ back\nslash; -- not a comment ? \"q\" 😀")});
        // The text 'NULL', the empty string and a real NULL must stay three different values after
        // a restore.
        db.exec(u"INSERT INTO `Odd Values` (`id`, `Words`) VALUES (1, 'NULL'), (2, ''), (3, NULL), (41, 'gone')");
        // Row 41 is deleted, but the table's AUTO_INCREMENT counter has already passed it, and
        // SHOW CREATE TABLE reports that counter, so the fingerprint checks that it survives.
        db.exec(u"DELETE FROM `Odd Values` WHERE `id` = 41");
        db.exec(u"SET SESSION sql_mode = REPLACE(@@SESSION.sql_mode, ',NO_AUTO_VALUE_ON_ZERO', '')");
        m_backup = backUp();
    }
    void cleanupTestCase() { m_source.reset(); }

    void restoresTheSameDatabaseInPlaceOfWhatWasThere()
    {
        // Practice content, an extra table and an emptied config table: the restore must replace
        // all of it, not merge with it.
        TestDatabase target(TestDatabase::Content::Practice);
        target.db().exec(u"CREATE TABLE `Left Over` (`id` INT PRIMARY KEY)");
        target.db().exec(u"DELETE FROM `tblGlobalSysConfig`");

        restore(target.db(), m_backup);

        QCOMPARE(fingerprint(target.db()), fingerprint(m_source->db()));
        // fingerprint sees only hex, so the Words text is also compared as text to catch a change
        // of character set.
        QCOMPARE(target.db().scalar(u"SELECT `Words` FROM `Odd Values` WHERE `id` = 0"),
                 m_source->db().scalar(u"SELECT `Words` FROM `Odd Values` WHERE `id` = 0"));
        // No working databases named with the _restoring or _replaced suffix may be left behind.
        const QStringList left = databases(target.db());
        QVERIFY(!left.contains(target.name() + QStringLiteral("_restoring"), Qt::CaseInsensitive));
        QVERIFY(!left.contains(target.name() + QStringLiteral("_replaced"), Qt::CaseInsensitive));
        // The triggers work again: a new patient's surname is counted.
        target.db().exec(u"INSERT INTO `Employee Data` (`Payroll ID`, `Surname`, `Type`) VALUES (999999, 'Zzyzx', 'Patient')");
        // The triggers are restored in working order: inserting a patient adds one to that
        // surname's count.
        QCOMPARE(target.db().scalarInteger(u"SELECT `People` FROM `tblSurnames` WHERE `Surname` = 'Zzyzx'"), 1);
    }

    // Workstations go on writing while a backup is made: it holds one moment.
    void holdsTheDatabaseAsItWasWhenTheBackupBegan()
    {
        // A second connection to the same database does the writing while the backup runs.
        const std::unique_ptr<db::Database> other = m_source->connectAgain();
        // The name is taken from the server's own list, matched without regard to case.
        const QString table = tables(m_source->db()).filter(QStringLiteral("odd values"), Qt::CaseInsensitive).first();
        const db::TableSummary before = db::summariseTable(m_source->db(), table);
        bool written = false;
        // The callback inserts exactly once, when progress first reports position 2.
        const QByteArray backup = backUp([&](int position, int, const QString &) {
            if (position == 2 && !written) {
                other->exec(u"INSERT INTO `Odd Values` (`Words`) VALUES ('written during the backup')");
                written = true;
            }
        });
        QVERIFY(written);
        // The write did reach the source; it is deleted again so the tests that follow see the
        // original rows.
        QCOMPARE(db::summariseTable(m_source->db(), table).rows, before.rows + 1);
        other->exec(u"DELETE FROM `Odd Values` WHERE `Words` = 'written during the backup'");

        TestDatabase target(TestDatabase::Content::Empty);
        restore(target.db(), backup);
        // The restored table matches the summary taken before the backup, without the row written
        // during it.
        QCOMPARE(db::summariseTable(target.db(), table), before);
    }

    void aDamagedFileChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        // Each row is a derived copy of m_backup; this one keeps only its first half.
        QTest::newRow("cut short") << m_backup.left(m_backup.size() / 2);
        // Stops just before the last "-- end" marker.
        QTest::newRow("without its end") << m_backup.left(m_backup.lastIndexOf("-- end"));
        QTest::newRow("a value altered") << QByteArray(m_backup).replace("'NULL'", "'NUL!'");
        QByteArray rowLost = m_backup;
        // Finds the row with id 1 and the text 'NULL' from initTestCase and removes it through its
        // newline.
        const qsizetype row = rowLost.indexOf("('1','NULL',");
        rowLost.remove(row, rowLost.indexOf('\n', row) + 1 - row);
        QTest::newRow("a row lost") << rowLost;
        QByteArray broken = m_backup;
        // Inserts an invalid statement before a "-- table " marker in the second half of the file.
        broken.insert(broken.indexOf("-- table ", broken.size() / 2), "SELECT FROM WHERE;\n");
        QTest::newRow("a statement broken") << broken;
        QTest::newRow("not a backup") << QByteArray("SELECT 1;\n");
    }
    void aDamagedFileChangesNothing()
    {
        QFETCH(QByteArray, content);
        // Fails the row if a derivation left the bytes unchanged.
        QVERIFY(content != m_backup);
        TestDatabase target(TestDatabase::Content::Empty);
        target.db().exec(u"CREATE TABLE `Kept` (`id` INT PRIMARY KEY, `Words` TEXT)");
        target.db().exec(u"INSERT INTO `Kept` VALUES (1, 'as it was')");
        const QStringList before = fingerprint(target.db());

        // Any std::exception is accepted; what matters is what remains afterwards.
        QVERIFY_THROWS_EXCEPTION(std::exception, restore(target.db(), content));

        // The connection still points at the original database, its table and row unchanged, and
        // no _restoring database is left.
        QCOMPARE(target.db().databaseName(), target.name());
        QCOMPARE(fingerprint(target.db()), before);
        QVERIFY(!databases(target.db()).contains(target.name() + QStringLiteral("_restoring"), Qt::CaseInsensitive));
    }
};
KEST_TEST(BackupTest)

#include "BackupTest.moc"
