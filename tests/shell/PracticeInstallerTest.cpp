/*
 * Tests practice installation on one demo database shared by the case. A second install must
 * change nothing. The checks cover the demo people and numbering, hashed account passwords,
 * workstation settings built from the template, and names with an apostrophe and an accent stored
 * and found again.
 */
#include "practice/Passwords.h"
#include "shell/PracticeInstaller.h"
#include "practice/PracticeSettings.h"
#include "practice/WorkstationSettings.h"
#include "support/TestDatabase.h"
#include "support/TestRegistry.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kest;
using kest::test::TestDatabase;

class PracticeInstallerTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_demo;

private slots:
    void initTestCase() { m_demo = std::make_unique<TestDatabase>(TestDatabase::Content::Demo); }
    void cleanupTestCase() { m_demo.reset(); }

    // Installing again returns an empty result, loadDemoPractice returns false, and the
    // tblGlobalSysConfig row count is unchanged.
    void installingAgainChangesNothing()
    {
        db::Database &db = m_demo->db();
        const qint64 items = db.scalarInteger(u"SELECT COUNT(*) FROM tblGlobalSysConfig");
        QVERIFY(shell::installPracticeDatabase(db).isEmpty());
        QVERIFY(!shell::loadDemoPractice(db));
        QCOMPARE(db.scalarInteger(u"SELECT COUNT(*) FROM tblGlobalSysConfig"), items);
    }

    void demoPracticeHasItsPeople()
    {
        db::Database &db = m_demo->db();
        // The demo has 200 patients, 2 dentists and one practice row, and some surnames contain an
        // apostrophe or a hyphen.
        QCOMPARE(db.scalarInteger(u"SELECT COUNT(*) FROM `Employee Data` WHERE Type = 'Patient'"), qint64(200));
        QCOMPARE(db.scalarInteger(u"SELECT COUNT(*) FROM `Employee Data` WHERE Type = 'Dentist'"), qint64(2));
        QCOMPARE(db.scalarInteger(u"SELECT COUNT(*) FROM `Employee Data` WHERE Type = 'Practice'"), qint64(1));
        QVERIFY(db.scalarInteger(u"SELECT COUNT(*) FROM `Employee Data` WHERE Surname LIKE '%''%'") > 0);
        QVERIFY(db.scalarInteger(u"SELECT COUNT(*) FROM `Employee Data` WHERE Surname LIKE '%-%'") > 0);
        // Patients are numbered from the counter, which moved past them and
        // past every row the later demo files took from it.
        QCOMPARE(db.scalarInteger(u"SELECT MIN(`Payroll ID`) FROM `Employee Data` WHERE Type = 'Patient'"), qint64(100));
        // Ids 100 to 299 are exactly 200 values, so with 200 patients they leave no gap.
        QCOMPARE(db.scalarInteger(u"SELECT MAX(`Payroll ID`) FROM `Employee Data` WHERE Type = 'Patient'"), qint64(299));
        // PatNo must be above every id in the table, so the next number taken cannot collide.
        QVERIFY(practice::getGlobalNumber(db, QStringLiteral("PatNo"))
                > db.scalarInteger(u"SELECT MAX(`Payroll ID`) FROM `Employee Data`"));
    }

    // Every Person password must be a hash, not the account name. The first account's hash
    // verifies "admin" but not "Admin", so the check is case-sensitive.
    void demoAccountsKeepOnlyHashes()
    {
        db::Database &db = m_demo->db();
        const db::ResultSet accounts = db.query(u"SELECT `Name`, `Password` FROM `Person` ORDER BY id");
        QVERIFY(accounts.rowCount() >= 2);
        for (const db::Row row : accounts) {
            QVERIFY(practice::isPasswordHash(row.text(u"Password")));
            QVERIFY(row.text(u"Password") != row.text(u"Name"));
        }
        QVERIFY(practice::verifyPassword(accounts.first().text(u"Password"), QStringLiteral("admin")));
        QVERIFY(!practice::verifyPassword(accounts.first().text(u"Password"), QStringLiteral("Admin")));
    }

    void workstationSettingsComeFromTheTemplate()
    {
        QTemporaryDir dir;
        practice::WorkstationSettings settings(dir.filePath(QStringLiteral("kestsysconfig.json")));
        // The template gives Version 5.60 and SubmissionOnlyFlg 1.
        QVERIFY(shell::createWorkstationSettings(m_demo->db(), settings));
        QCOMPARE(settings.getLocalText(QStringLiteral("Version")), QStringLiteral("5.60"));
        QCOMPARE(settings.getLocalNumber(QStringLiteral("SubmissionOnlyFlg"), 0), qint64(1));
    }

    // Takes the next PatNo, inserts with bound parameters, and must find exactly one row by exact
    // match on both names.
    void oNeilIsStoredAndFound()
    {
        db::Database &db = m_demo->db();
        const qint64 id = practice::nextGlobalCounter(db, QStringLiteral("PatNo"));
        db.exec(u"INSERT INTO `Employee Data` (`Payroll ID`, Type, Forenames, Surname) VALUES (?, 'Patient', ?, ?)",
                {id, QStringLiteral("Siobhán"), QStringLiteral("O'Neil")});
        const db::ResultSet found = db.query(u"SELECT `Payroll ID`, Forenames FROM `Employee Data` "
                                             u"WHERE Surname = ? AND Forenames = ?",
                                             {QStringLiteral("O'Neil"), QStringLiteral("Siobhán")});
        QCOMPARE(found.rowCount(), 1);
        QCOMPARE(found.first().integer(u"Payroll ID"), id);
    }
};
KEST_TEST(PracticeInstallerTest)

#include "PracticeInstallerTest.moc"
