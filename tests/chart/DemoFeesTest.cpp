/*
 * Tests the demo practice's fee tables: England and Wales years 2023 and 2024, and the FeeScales
 * table. Each year's band and urgent charges are checked, every code the system names must be
 * present, and every NHS or private code in both chart sets must have a fee. The tests also check
 * that each demo course finds an existing fee-year table and that private plan members price from
 * the plans list. Most tests share one demo database built in initTestCase. One data row installs
 * a separate demo on a database whose clock is set to a chosen moment.
 */
#include "chart/FeeLookup.h"
#include "chart/FeeScales.h"
#include "db/Schema.h"
#include "shell/PracticeInstaller.h"
#include "practice/PracticeSettings.h"
#include "support/TestDatabase.h"
#include "support/TestRegistry.h"
#include "FeeFixture.h"

#include <QTest>

using namespace kest;
using namespace kest::chart;
using kest::test::pounds;
using kest::test::TestDatabase;

// The demo practice's fee years can price what its chart and claims name.
class DemoFeesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_demo;
    // Built over the shared demo database and reset before it in cleanupTestCase.
    std::unique_ptr<test::TestServices> m_services;
    db::Database &db() { return m_demo->db(); }

    // Reads the patient charge of the type '0' row whose ScaleCode has the band number as its
    // seventh character (MID counts from 1) and ends in 9150. For band 2 the seventh character
    // must be 2.
    Money bandCharge(const QString &table, int band)
    {
        const auto charge = db().scalar(QStringLiteral("SELECT `patient Charges` FROM %1 WHERE Type = '0' AND "
                                                       "CAST(MID(ScaleCode, 7, 1) AS INT) = ? AND "
                                                       "RIGHT(ScaleCode, 4) = '9150'")
                                            .arg(db::quoteIdentifier(table)),
                                        {band});
        // With no row the result is −1 units, which no listed charge equals, so the comparison
        // fails instead of the lookup.
        return charge ? *Money::parse(*charge) : Money::fromUnits(-1);
    }

private slots:
    void initTestCase()
    {
        m_demo = std::make_unique<TestDatabase>(TestDatabase::Content::Demo);
        m_services = std::make_unique<test::TestServices>(db());
    }
    void cleanupTestCase()
    {
        m_services.reset();
        m_demo.reset();
    }
    void cleanup() { m_services->prompter.verifyAllAnswersUsed(); }

    void bandChargesOfEachYearAndRegion_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("charges");
        // England's tables are named FeeScales plus the year and Wales's carry a leading w. Each
        // list holds the charges for bands 1, 2 and 3.
        QTest::newRow("England 2023") << "FeeScales2023" << QStringList{"25.80", "70.70", "306.80"};
        QTest::newRow("England 2024") << "FeeScales2024" << QStringList{"26.80", "73.50", "319.10"};
        QTest::newRow("Wales 2023") << "wFeeScales2023" << QStringList{"14.70", "47.00", "203.00"};
        QTest::newRow("Wales 2024") << "wFeeScales2024" << QStringList{"20.00", "60.00", "260.00"};
    }
    void bandChargesOfEachYearAndRegion()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, charges);
        for (int band = 1; band <= 3; ++band)
            QCOMPARE(bandCharge(table, band), *Money::parse(charges.at(band - 1)));
        // The PatMax row's charge must equal band 3's. A missing row gives an empty Money, which
        // fails the comparison.
        const auto patMax = db().scalar(
            QStringLiteral("SELECT `patient Charges` FROM %1 WHERE Code = 'PatMax'").arg(db::quoteIdentifier(table)));
        QCOMPARE(patMax ? *Money::parse(*patMax) : Money(), *Money::parse(charges.at(2)));
        // Urgent treatment: band 1's charge, 1.2 units of activity.
        const db::ResultSet urgent = db().query(
            QStringLiteral("SELECT * FROM %1 WHERE Code = '9151'").arg(db::quoteIdentifier(table)));
        QCOMPARE(urgent.first().money(u"Patient Charges"), *Money::parse(charges.at(0)));
        QCOMPARE(urgent.first().money(u"Dentist Fee"), pounds("1.2"));
    }

    void everyYearHoldsTheCodesTheSystemNames()
    {
        // Each of these codes needs a type '0' row in all four year tables and in FeeScales.
        const QStringList codes{"0101", "1421", "1426", "1431", "2731", "2732", "2741", "2742", "2733", "2743",
                                "4001", "9150", "9153", "9162", "9163", "9164", "9173", "9317", "PatMax", "CAP",
                                "0201", "1021", "2712", "9301", "9325", "9408", "9515"};
        for (const char *table : {"FeeScales2023", "FeeScales2024", "wFeeScales2023", "wFeeScales2024", "FeeScales"})
            for (const QString &code : codes)
                QVERIFY2(db().scalarInteger(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Code = ? AND Type = '0'")
                                                .arg(QLatin1String(table)),
                                            {code})
                             > 0,
                         qPrintable(code + QStringLiteral(" missing from ") + QLatin1String(table)));
        // The year comes from the database's own clock, the same one the demo was loaded under, so
        // the version text is "<year> (demo values)".
        QCOMPARE(practice::getGlobalText(db(), QStringLiteral("theFeesVersion")),
                 QStringLiteral("%1 (demo values)").arg(*db().scalar(u"SELECT YEAR(CURDATE())")));
    }

    // Whatever the day the demo is loaded, each of its courses finds the fee
    // year it is priced from, in England and in Wales.
    void everyCourseFindsItsFeeYear_data()
    {
        // An empty loadedOn uses the shared demo. Any other value builds a new database whose
        // clock is set to that moment before the practice is installed and the demo loaded.
        QTest::addColumn<QString>("loadedOn");
        QTest::newRow("today") << "";
        QTest::newRow("just after a fee year began") << "2031-04-02 09:00:00";
    }
    void everyCourseFindsItsFeeYear()
    {
        QFETCH(QString, loadedOn);
        std::unique_ptr<TestDatabase> other;
        if (!loadedOn.isEmpty()) {
            other = std::make_unique<TestDatabase>(TestDatabase::Content::Empty);
            // Setting the session TIMESTAMP makes NOW() and CURDATE() return that moment on this
            // connection, so the demo's dates follow it.
            other->db().exec(u"SET TIMESTAMP = UNIX_TIMESTAMP(?)", {loadedOn});
            shell::installPracticeDatabase(other->db());
            shell::loadDemoPractice(other->db());
        }
        db::Database &demo = other ? other->db() : db();
        const db::ResultSet days = demo.query(u"SELECT DISTINCT DateCreated FROM `Treatment Header` ORDER BY DateCreated");
        // More than one distinct creation date is needed for the check to cover courses from
        // different days.
        QVERIFY(days.rowCount() > 1);
        for (const db::Row day : days)
            for (const bool wales : {false, true}) {
                // Each creation date maps to a fee year, and that year's England and Wales tables
                // must both exist.
                const QString year = feeYearTable(feeYearFor(demo, day.date(u"DateCreated")), wales);
                QVERIFY2(db::tableExistsQuietly(demo, year), qPrintable(year + QStringLiteral(" is missing")));
            }
        if (other)
            QCOMPARE(demo.scalarInteger(u"SELECT YEAR(MAX(DateCreated)) FROM `Treatment Header`"), qint64(2031));
    }

    void everyChartCodeHasAFee()
    {
        for (const char *set : {"ChartIndexBK", "ChartIndexChild"}) {
            // Lists NHS codes with no type '0' row and private codes with no type '1' row in
            // FeeScales2024. "-1" and "-2" are left out because they charge no item.
            const auto missing = db().query(QStringLiteral(
                "SELECT c.NHSCode AS code FROM %1 c WHERE c.NHSCode NOT IN ('-1', '-2') AND NOT EXISTS "
                "(SELECT 1 FROM FeeScales2024 f WHERE f.Code = c.NHSCode AND f.Type = '0') "
                "UNION SELECT c.PrivateCode FROM %1 c WHERE c.PrivateCode NOT IN ('-1', '-2') AND NOT EXISTS "
                "(SELECT 1 FROM FeeScales2024 f WHERE f.Code = c.PrivateCode AND f.Type = '1')")
                                                .arg(QLatin1String(set)));
            // The message names the first missing code only.
            QVERIFY2(missing.isEmpty(), qPrintable(QLatin1String(set) + QStringLiteral(" names ")
                                                   + (missing.isEmpty() ? QString() : missing.first().text(u"code"))));
        }
    }

    void planMembersPriceFromThePlansList()
    {
        // Setting patient 100's contract to 'Practice Care Plan' makes privateListTypeFor return
        // list "2".
        db().exec(u"UPDATE `Employee Data` SET Contract = 'Practice Care Plan' WHERE `Payroll ID` = 100");
        const QString list = privateListTypeFor(db(), 100);
        QCOMPARE(list, QStringLiteral("2"));
        // For a May 2024 date the plans list is loaded from the year table. It then prices PEX at
        // zero and PFA at 86, band 4 of PXR at 11 and one unit of PHP at 86.
        QVERIFY(loadPrivateFeeScale(m_services->services, feeYearFor(db(), QDate(2024, 5, 1)), list, 1).fromYearTable);
        QCOMPARE(feeFor(db(), QStringLiteral("PEX"))->patientCharges, Money());
        QCOMPARE(feeFor(db(), QStringLiteral("PFA"))->patientCharges, pounds("86"));
        QCOMPARE(bandedFeeFor(db(), QStringLiteral("PXR"), 4, FeeSide::Patient), pounds("11"));
        QCOMPARE(unitFeeFor(db(), QStringLiteral("PHP"), 1)->patient, pounds("86"));

        // Patient 101 keeps the other list, so 2023 prices PEX at 43 and band 2 of PWHT at 190,
        // and none of the loads prompts.
        loadPrivateFeeScale(m_services->services, 2023, privateListTypeFor(db(), 101), 1);
        QCOMPARE(feeFor(db(), QStringLiteral("PEX"))->patientCharges, pounds("43"));
        QCOMPARE(bandedFeeFor(db(), QStringLiteral("PWHT"), 2, FeeSide::Patient), pounds("190"));
        QVERIFY(m_services->prompter.shown().empty());
    }
};

KEST_TEST(DemoFeesTest)
#include "DemoFeesTest.moc"
