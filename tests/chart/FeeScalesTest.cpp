/*
 * Checks how loadFeeScale and loadPrivateFeeScale build a workstation's working FeeScales copy
 * from year tables, and what setFee changes. init gives each test a fresh database with year
 * tables for 2010 and 2011, a Welsh 2011 table and the standing FeeScales list, each pricing 0101
 * at a different patient charge (20.60, 21.60, 13.00, 9.99), so the charge shows which table the
 * working copy came from. The tests that open a second connection with connectAgain show that each
 * connection keeps its own copy. cleanup checks the prompter's answers, then drops the services
 * before the database.
 */
#include "chart/FeeLookup.h"
#include "chart/FeeScales.h"
#include "db/Database.h"
#include "FeeFixture.h"
#include "practice/Regions.h"
#include "support/TestDatabase.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace kest;
using namespace kest::chart;
using kest::test::TestDatabase;
using kest::test::TestServices;

using kest::test::addFeeRows;
using kest::test::patientChargeOf;
using kest::test::pounds;

class FeeScalesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_test;
    std::unique_ptr<TestServices> m_services;
    db::Database &db() { return m_test->db(); }
    const practice::Services &services() { return m_services->services; }

private slots:
    void init()
    {
        m_test = std::make_unique<TestDatabase>();
        m_services = std::make_unique<TestServices>(db());
        addFeeRows(db(), QStringLiteral("FeeScales2010"), {{"0101", "1", "20.60", "NHS+B+1", "0", "A"}});
        addFeeRows(db(), QStringLiteral("FeeScales2011"), {{"0101", "1", "21.60", "NHS+B+1", "0", "A"}});
        addFeeRows(db(), QStringLiteral("wFeeScales2011"), {{"0101", "1", "13.00", "NHS+B+1", "0", "A"}});
        addFeeRows(db(), QStringLiteral("FeeScales"), {{"0101", "1", "9.99", "NHS+B+1", "0", "A"}});
    }
    void cleanup()
    {
        m_services->prompter.verifyAllAnswersUsed();
        m_services.reset();
        m_test.reset();
    }


    void courseIsPricedFromTheYearOfItsDate()
    {
        // 31 March 2011 still falls in fee year 2010, so the 2010 charge of 20.60 applies; 1 April
        // 2011 starts fee year 2011.
        loadFeeScale(services(), feeYearFor(db(), QDate(2011, 3, 31)), 1);
        QCOMPARE(patientChargeOf(db(), "0101"), pounds("20.60"));
        const WorkingFeeScale built = loadFeeScale(services(), feeYearFor(db(), QDate(2011, 4, 1)), 1);
        QVERIFY(built.fromYearTable);
        QCOMPARE(built.yearTable, QStringLiteral("FeeScales2011"));
        QCOMPARE(patientChargeOf(db(), "0101"), pounds("21.60"));
    }

    void walesPricesFromTheWelshYear()
    {
        // With the region set to Wales, year 2011 resolves to the w-prefixed table.
        m_services->workstation.putLocalSetting(QStringLiteral("Region"), QString::number(practice::region::Wales), 0);
        const WorkingFeeScale built = loadFeeScale(services(), 2011, 1);
        QCOMPARE(built.yearTable, QStringLiteral("wFeeScales2011"));
        QCOMPARE(patientChargeOf(db(), "0101"), pounds("13.00"));
    }

    void missingYearFallsBackAndTellsOncePerCourse()
    {
        m_services->workstation.putLocalSetting(QStringLiteral("Region"), QString::number(practice::region::Wales), 0);
        loadFeeScale(services(), 2011, 7);
        // 2031 has no table, so loading it reports no year table found.
        QVERIFY(!loadFeeScale(services(), 2031, 7).fromYearTable);
        // The old copy went: the standing list prices now.
        QCOMPARE(patientChargeOf(db(), "0101"), pounds("9.99"));
        // Course 7 loads 2031 twice more, once as a private scale, yet only one notice is counted.
        loadFeeScale(services(), 2031, 7);
        loadPrivateFeeScale(services(), 2031, QStringLiteral("1"), 7);
        QCOMPARE(m_services->prompter.shown().size(), size_t(1));
        const auto &told = m_services->prompter.shown().front();
        QVERIFY(told.text.contains(QStringLiteral("fee year 2031")));
        QVERIFY(told.text.contains(QStringLiteral("Wales")));
        QCOMPARE(told.title, QStringLiteral("Fee year not installed"));
        QVERIFY(m_services->logText().contains(QStringLiteral("fee year 2031 for Wales is not installed: course 7")));
        // A different course, 8, gets its own notice.
        loadFeeScale(services(), 2031, 8);
        QCOMPARE(m_services->prompter.shown().size(), size_t(2));
    }

    void privateCopyHoldsThePatientsListAsTypeOne()
    {
        // Besides the NHS row, the 2024 year holds PEX on lists 1, 2 and 3, and PCP only on list
        // 2.
        addFeeRows(db(), QStringLiteral("FeeScales2024"),
                {{"0101", "1", "26.80", "NHS+B+1", "0", "A"},
                 {"PEX", "45", "45", "", "1", "A"},
                 {"PEX", "30", "30", "", "2", "A"},
                 {"PEX", "35", "35", "", "3", "A"},
                 {"PCP", "20", "20", "", "2", "A"}});
        auto other = m_test->connectAgain();
        TestServices otherServices(*other);
        // The other connection loads its NHS copy for course 2.
        loadFeeScale(otherServices.services, 2024, 2);
        // This connection loads list 2 for course 1; its list-2 rows read as type 1, so PEX now
        // charges 30 and PCP reads as type 1.
        loadPrivateFeeScale(services(), 2024, QStringLiteral("2"), 1);

        // No type other than 0 or 1 remains in the working copy.
        QCOMPARE(db().scalarInteger(u"SELECT COUNT(*) FROM FeeScales WHERE Type <> '0' AND Type <> '1'"), qint64(0));
        QCOMPARE(typeFor(db(), QStringLiteral("PCP")), QStringLiteral("1"));
        QCOMPARE(patientChargeOf(db(), "PEX"), pounds("30"));
        // The NHS row stays beside the private list.
        QCOMPARE(patientChargeOf(db(), "0101"), pounds("26.80"));
        // The other workstation keeps its NHS copy with the practice's own list.
        QCOMPARE(patientChargeOf(*other, "PEX"), pounds("45"));
        QVERIFY(!feeFor(*other, QStringLiteral("PCP")));
        // The year table itself still holds both list-2 rows as type 2.
        QCOMPARE(db().scalarInteger(u"SELECT COUNT(*) FROM FeeScales2024 WHERE Type = '2'"), qint64(2));
    }

    void privateFallbackLeavesTheStandingListAlone()
    {
        addFeeRows(db(), QStringLiteral("FeeScales"), {{"PEX", "30", "30", "", "2", "A"}});
        // With 2031 missing, the standing list's PEX keeps type 2 rather than being relabelled 1.
        loadPrivateFeeScale(services(), 2031, QStringLiteral("2"), 1);
        QCOMPARE(typeFor(db(), QStringLiteral("PEX")), QStringLiteral("2"));
    }

    void manualFeeGoesToTheWorkingCopyOnly()
    {
        auto other = m_test->connectAgain();
        loadFeeScale(services(), 2011, 1);
        // setFee reports one row changed, in this connection's working copy.
        QCOMPARE(setFee(db(), QStringLiteral("0101"), pounds("2"), pounds("30")), qint64(1));
        QCOMPARE(patientChargeOf(db(), "0101"), pounds("30"));
        // The other connection has no copy and still sees the standing 9.99, and the 2011 year
        // table keeps 21.6000.
        QCOMPARE(patientChargeOf(*other, "0101"), pounds("9.99"));
        QCOMPARE(db().scalar(u"SELECT `patient Charges` FROM FeeScales2011"), QStringLiteral("21.6000"));
        // Without a copy the standing list is the one changed.
        setFee(*other, QStringLiteral("0101"), pounds("2"), pounds("11"));
        QCOMPARE(patientChargeOf(*other, "0101"), pounds("11"));
    }







    void privateListComesFromThePatientsContract()
    {
        db().exec(u"INSERT INTO tblOrganisation (`Organisation`) VALUES ('Practice Care Plan')");
        const QString planId = *db().scalar(u"SELECT `Organisation ID` FROM tblOrganisation WHERE `Organisation` = "
                                            u"'Practice Care Plan'");
        db().exec(u"INSERT INTO `Employee Data` (`Payroll ID`, Type, Surname, Contract) VALUES "
                  u"(500, 'Patient', 'Okafor', 'Practice Care Plan'), (501, 'Patient', 'Hughes', NULL)");
        // Patient 500's Contract names an organisation, and the list type is that organisation's
        // ID; patient 501 has no contract and gets list 1.
        QCOMPARE(privateListTypeFor(db(), 500), planId);
        QCOMPARE(privateListTypeFor(db(), 501), QStringLiteral("1"));
    }
};

KEST_TEST(FeeScalesTest)
#include "FeeScalesTest.moc"
