/*
 * Exercises shell::upgradeSchema, the upgrade run at login, on a fresh test database per slot with
 * faked services. Each slot removes columns or tables from the practice, runs the upgrade, and
 * then checks its boolean result, the prompts recorded by the fake prompter, and how often the
 * fake desktop was asked to start something. A missing claim-form column or sundry table makes the
 * upgrade return false after asking for a relink. Otherwise missing columns, indexes, tables and
 * reference rows are added, and a second run finds nothing more to do.
 */
#include "db/Schema.h"
#include "shell/SchemaUpgrade.h"
#include "ShellFixture.h"
#include "support/TestDatabase.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace kest;
using kest::test::TestDatabase;
using kest::test::TestServices;

// The login brings an older practice database up to date.
class SchemaUpgradeTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_test;
    std::unique_ptr<TestServices> m_env;

    db::Database &db() { return m_test->db(); }
    bool has(const char *table, const char *column)
    {
        return db::columnExists(db(), QString::fromLatin1(table), QString::fromLatin1(column));
    }
    // Table names are compared upper-cased, so the case stored by the server need not match the
    // one passed; index names must match exactly.
    bool hasIndex(const char *table, const char *index)
    {
        return db().scalarInteger(u"SELECT COUNT(*) FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() "
                                  u"AND UPPER(TABLE_NAME) = UPPER(?) AND INDEX_NAME = ?",
                                  {QString::fromLatin1(table), QString::fromLatin1(index)})
            > 0;
    }

private slots:
    void init()
    {
        m_test = std::make_unique<TestDatabase>();
        m_env = std::make_unique<TestServices>(db());
        // A SystemUtils path is set for every slot; the relink cases expect the desktop fake to
        // record one start.
        m_env->workstation.putLocalSetting(QStringLiteral("SystemUtils"), QStringLiteral("/opt/kest/SystemUtils"), 0);
    }
    void cleanup()
    {
        m_env.reset();
        m_test.reset();
    }

    void databaseWithoutTheClaimFormMustBeRelinked()
    {
        // Dropping nino alone is enough for a refusal: false is returned, one relink prompt titled
        // Updates found is shown, and tstReceipt is not created, so the upgrade stops before its
        // later steps.
        db().exec(u"ALTER TABLE `FP17B Header` DROP COLUMN nino");
        QVERIFY(!shell::upgradeSchema(m_env->services));
        QCOMPARE(m_env->prompter.texts(), QStringList{QStringLiteral("You will need to Re-Link to server before continuing.")});
        QCOMPARE(m_env->prompter.shown()[0].title, QStringLiteral("Updates found"));
        QCOMPARE(m_env->desktop.started.size(), size_t(1));
        QVERIFY(!db::tableExistsQuietly(db(), QStringLiteral("tstReceipt")));
    }

    void missingSundryTableMustBeRelinked()
    {
        // The claim tables are created first, so the dropped sundry table is the only cause of the
        // single prompt.
        test::arrangeClaimTables(db());
        db().exec(u"DROP TABLE tblsundryhdr");
        QVERIFY(!shell::upgradeSchema(m_env->services));
        QCOMPARE(m_env->prompter.texts().size(), 1);
    }

    void missingColumnsAndTablesAreAdded()
    {
        // The old treatment tables lack receiptno, graphicidx and deciduous. With four more
        // columns dropped as well, one run must add all of them and the two indexes without
        // showing any prompt.
        test::arrangeClaimTables(db());
        test::arrangeOldTreatmentTables(db());
        db().exec(u"ALTER TABLE tblPatientNotes DROP COLUMN `void`");
        db().exec(u"ALTER TABLE tblMedicalHistoryHeader DROP COLUMN medEmail");
        db().exec(u"ALTER TABLE `FP17B Header` DROP COLUMN universalcredit");
        db().exec(u"ALTER TABLE `Claim Header` DROP COLUMN universalcredit");
        QVERIFY(shell::upgradeSchema(m_env->services));
        QVERIFY(m_env->prompter.shown().empty());
        QVERIFY(db::tableExistsQuietly(db(), QStringLiteral("tstReceipt")));
        QVERIFY(has("tblPatientNotes", "void"));
        QVERIFY(has("tblMedicalHistoryHeader", "medEmail"));
        for (const char *table : {"Treatment", "TreatmentNew"}) {
            QVERIFY(has(table, "receiptno"));
            QVERIFY(has(table, "graphicidx") && hasIndex(table, "graphicidx"));
            QVERIFY(has(table, "deciduous") && hasIndex(table, "deciduous"));
        }
        QVERIFY(has("FP17B Header", "universalcredit"));
        QVERIFY(has("Claim Header", "universalcredit"));
        // A second login finds nothing to do.
        QVERIFY(shell::upgradeSchema(m_env->services));
        QVERIFY(m_env->prompter.shown().empty());
    }

    void assessmentColumnsMissingAskForRelinkAndFeesButGoOn()
    {
        test::arrangeClaimTables(db());
        // A missing tblPerio column is handled unlike the claim-form case: the upgrade returns
        // true and carries on, but shows two prompts, relink and then fees, and starts one
        // program.
        db().exec(u"ALTER TABLE tblPerio DROP COLUMN stpatfactor");
        QVERIFY(shell::upgradeSchema(m_env->services));
        QCOMPARE(m_env->prompter.texts(),
                 (QStringList{QStringLiteral("You will need to Re-Link to server before continuing."),
                              QStringLiteral("Once you have re-linked to server also install the latest fees. UK and Wales ONLY")}));
        QCOMPARE(m_env->prompter.shown()[1].title, QStringLiteral("Install New Fees"));
        QCOMPARE(m_env->desktop.started.size(), size_t(1));
    }

    void englishBestPracticeCodeIsAddedInRegionOne_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<int>("rows");
        // The region setting written as 1.0 must be treated as region 1, while Wales (6) must get
        // no row.
        QTest::newRow("region 1") << "1" << 1;
        QTest::newRow("region 1 written as 1.0") << "1.0" << 1;
        QTest::newRow("Wales") << "6" << 0;
    }
    void englishBestPracticeCodeIsAddedInRegionOne()
    {
        QFETCH(QString, region);
        QFETCH(int, rows);
        test::arrangeClaimTables(db());
        // Created if absent, so the upgrade has a FeeScales2011 table to add its row to.
        db().exec(u"CREATE TABLE IF NOT EXISTS `FeeScales2011` (`id` INT NOT NULL AUTO_INCREMENT, `Code` VARCHAR(10), "
                  u"`Dentist Fee` DECIMAL(19,4), `Patient Charges` DECIMAL(19,4), `ScaleCode` VARCHAR(10), "
                  u"`DentistMax` INT, `PatientMax` INT, `ShortCode` VARCHAR(255), `SectionCode` VARCHAR(10), "
                  u"`Enable` INT, `Type` VARCHAR(5), `Cat Code` VARCHAR(5), `ToothMask` VARCHAR(50), "
                  u"`Instruction Text` TEXT, `Date` DATE, `theDateCreated` DATETIME, `RPA` INT, PRIMARY KEY (`id`))");
        m_env->workstation.putLocalSetting(QStringLiteral("Region"), region, 0);
        // Running the upgrade twice checks that the code row is added at most once: the count
        // stays at 1 in region 1 and at 0 elsewhere.
        QVERIFY(shell::upgradeSchema(m_env->services));
        QVERIFY(shell::upgradeSchema(m_env->services));
        QCOMPARE(db().scalarInteger(u"SELECT COUNT(*) FROM FeeScales2011 WHERE Code = '9173' AND `Cat Code` = 'A' "
                                    u"AND `Enable` = -1 AND `Date` = '2011-07-01'"),
                 qint64(rows));
    }
};

KEST_TEST(SchemaUpgradeTest)
#include "SchemaUpgradeTest.moc"
