/*
 * Checks the fee lookups against a working fee scale that initTestCase builds by writing rows into
 * FeeScales2024 through the fixture and then loading that year for course 1. The rows are chosen
 * to separate cases: several count bands per code, additional and dpb rows, numbered and d rule
 * lists next to the rows they name, and linked-tooth families. After every test, cleanup requires
 * the prompter to have used each queued answer.
 */
#include "chart/FeeLookup.h"
#include "chart/FeeScales.h"
#include "support/TestDatabase.h"
#include "support/TestRegistry.h"
#include "FeeFixture.h"

#include <QTest>

using namespace kest;
using namespace kest::chart;
using kest::test::patientChargeOf;
using kest::test::pounds;

// Lookups on one fee year that no test changes.
class FeeLookupTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestDatabase> m_test;
    std::unique_ptr<test::TestServices> m_services;
    db::Database &db() { return m_test->db(); }

private slots:
    void initTestCase()
    {
        m_test = std::make_unique<test::TestDatabase>();
        m_services = std::make_unique<test::TestServices>(db());
        test::addFeeRows(db(), QStringLiteral("FeeScales2024"), {
            {"0101", "1", "26.80", "NHS+B+1", "0", "A"},
            {"PXR", "15", "15", "CB>00<04", "1", "B"},
            {"PXR", "12", "12", "CB>03<10", "1", "B"},
            {"PXR", "10", "10", "CB>09", "1", "B"},
            {"PSB", "5", "5", "CB>00<04", "1", "B"},
            {"PWHT", "250", "250", "CB<02", "1", "B"},
            {"PWHT", "200", "200", "CB>01", "1", "B"},
            {"PADD", "7", "7", "additional", "1", "B"},
            {"PADD", "8", "8", "dpb", "1", "B"},
            {"PADD", "9", "9", "0", "1", "B"},
            {"PCRN", "150", "150", "additional", "1", "T"},
            {"PCRN", "650", "650", "", "1", "T"},
            {"PLAB", "40", "40", "additional", "1", "T"},
            // A numbered rule list and a "d" rule list with the rows they name.
            {"PHP", "0", "0", "1", "1", "C"},
            {"PHP", "40", "40", "1 exam", "1", "E"},
            {"PHP", "55", "55", "1 hygiene", "1", "G"},
            {"PHP", "99", "99", "2 other", "1", "E"},
            {"PHP", "7", "7", "1 lower", "1", "e"},
            {"PHP", "8", "8", "1 custom", "1", "K"},
            {"PDX", "0", "0", "x+d", "1", "C"},
            {"PDX", "5", "5", "", "1", "e"},
            {"PDX", "6", "6", "", "1", "j"},
            {"PDX", "100", "100", "", "1", "E"},
            // Linked-tooth families: composite front and back, molars apart.
            {"PCF", "120", "120", "LK-14-A", "1", "T"},
            {"PCF", "110", "110", "LK-14-B1", "1", "T"},
            {"PCF", "95", "95", "LK-14-B4", "1", "T"},
            {"PCF", "140", "140", "LK-58-A", "1", "T"},
            {"PCFM", "160", "160", "LK-58-A", "1", "T"},
            {"PVEN", "550", "550", "LK-14-A", "0", "T"},
            {"PEX", "45", "45", "", "1", "A"},
            {"PEX", "0", "0", "LK-01", "1", "A"},
            {"PEX", "30", "30", "", "2", "A"},
        });
        // Copies the 2024 rows into the working scale that the lookups below read; their short
        // codes still say of FeeScales2024.
        loadFeeScale(m_services->services, 2024, 1);
    }
    void cleanupTestCase()
    {
        m_services.reset();
        m_test.reset();
    }
    void cleanup() { m_services->prompter.verifyAllAnswersUsed(); }

    void countAndOpenBands_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("charge");
        // PXR bands: 00<04 covers counts 1 to 3, 03<10 covers 4 to 9, and >09 covers 10 and up; a
        // count of 0 falls in none and prices 0.
        QTest::newRow("00-04 prices 1") << "PXR" << 1 << "15";
        QTest::newRow("00-04 prices 3") << "PXR" << 3 << "15";
        QTest::newRow("next band prices 4") << "PXR" << 4 << "12";
        QTest::newRow("open >09 prices 10") << "PXR" << 10 << "10";
        QTest::newRow("nothing prices 0") << "PXR" << 0 << "0";
        // PSB has no band above 03, so 4 items find no row.
        QTest::newRow("00-04 alone does not price 4") << "PSB" << 4 << "0";
        // PWHT: <02 takes 1 only, and >01 takes 2 upwards.
        QTest::newRow("open <02 prices 1") << "PWHT" << 1 << "250";
        QTest::newRow("open >01 prices 2") << "PWHT" << 2 << "200";
        // None of PADD's rows is a band, so the banded price is 0.
        QTest::newRow("additional, dpb and 0 rows take no part") << "PADD" << 1 << "0";
    }
    void countAndOpenBands()
    {
        QFETCH(QString, code);
        QFETCH(int, count);
        QFETCH(QString, charge);
        QCOMPARE(bandedFeeFor(db(), code, count, FeeSide::Patient), pounds(qPrintable(charge)));
        // The unit fee follows the same bands except for PADD, where it comes out as 8, the
        // dentist fee of the dpb row.
        QCOMPARE(unitFeeFor(db(), code, count)->dentist, code == QLatin1String("PADD") ? pounds("8")
                                                                                     : pounds(qPrintable(charge)));
    }

    void additionalRowsAreNotNormalPricing()
    {
        // The blank-scale row at 650 is the price; the additional row at 150 is not.
        QCOMPARE(patientChargeOf(db(), "PCRN"), pounds("650"));
        // PLAB has only an additional row, so neither lookup finds a fee.
        QVERIFY(!feeFor(db(), QStringLiteral("PLAB")));
        QVERIFY(!unitFeeFor(db(), QStringLiteral("PLAB"), 1));
        // feeRowsOf lists both PCRN rows, the additional one included.
        QCOMPARE(feeRowsOf(db(), QStringLiteral("PCRN")).size(), size_t(2));
    }

    void singleColumnLookups()
    {
        // The fixture's short code names the table the row was written to, so this shows the
        // lookup read the copied 2024 row.
        QCOMPARE(shortCodeFor(db(), QStringLiteral("0101")), QStringLiteral("0101 of FeeScales2024"));
        QCOMPARE(categoryFor(db(), QStringLiteral("0101")), QStringLiteral("A"));
        QCOMPARE(typeFor(db(), QStringLiteral("0101")), QStringLiteral("0"));
        // An unknown code gives an empty string rather than failing.
        QCOMPARE(shortCodeFor(db(), QStringLiteral("NONE")), QString());
        const auto row = feeFor(db(), QStringLiteral("0101"));
        // The band 1 is read out of the scale code NHS+B+1.
        QCOMPARE(row->scaleCode.nhsBand(), std::optional<int>(1));
        QCOMPARE(row->dentistFee, pounds("1"));
    }

    void ruleListsArePricedFromTheRowsTheyName()
    {
        // 95 is 40 (1 exam) plus 55 (1 hygiene); the 1 lower row, the 1 custom row and the list-2
        // row add nothing.
        QCOMPARE(unitFeeFor(db(), QStringLiteral("PHP"), 1)->patient, pounds("95"));
        // PDX's x+d list gives 11, the e row's 5 plus the j row's 6, and leaves out the E row at
        // 100.
        QCOMPARE(unitFeeFor(db(), QStringLiteral("PDX"), 1)->dentist, pounds("11"));
    }

    void linkedToothRowsAndBands()
    {
        // Position 2 falls in the LK-14 family and position 7 in LK-58.
        QCOMPARE(linkedToothGroupFor(db(), QStringLiteral("PCF"), 2), QStringLiteral("14"));
        QCOMPARE(linkedToothGroupFor(db(), QStringLiteral("PCF"), 7), QStringLiteral("58"));
        // PVEN has only an LK-14 row yet still gets 14 at position 6; PEX's LK-01 row gives no
        // group.
        QCOMPARE(linkedToothGroupFor(db(), QStringLiteral("PVEN"), 6), QStringLiteral("14"));
        QCOMPARE(linkedToothGroupFor(db(), QStringLiteral("PEX"), 6), QString());

        // Molars on the private list take the rows of codes ending like the item's.
        QCOMPARE(linkedToothRows(db(), QStringLiteral("58"), QStringLiteral("1"), 6, QStringLiteral("PCFM")).size(),
                 size_t(1));
        // At position 5 both LK-58-A rows, PCF's and PCFM's, come back; at 6 only one does.
        QCOMPARE(linkedToothRows(db(), QStringLiteral("58"), QStringLiteral("1"), 5, QStringLiteral("PCFM")).size(),
                 size_t(2));
        // Neither LK-58 row is on list 0, so the NHS type finds none.
        QCOMPARE(linkedToothRows(db(), QStringLiteral("58"), QStringLiteral("0"), 6, QStringLiteral("PCFM")).size(),
                 size_t(0));

        const auto front = linkedToothRows(db(), QStringLiteral("14"), QStringLiteral("1"), 2, QStringLiteral("PCF"));
        // A gives the single price of 120, B1 the price for 2, and a count of 9 falls to B4 at 95.
        QCOMPARE(linkedToothRowForCount(front, 1)->patientCharges, pounds("120"));
        QCOMPARE(linkedToothRowForCount(front, 2)->patientCharges, pounds("110"));
        QCOMPARE(linkedToothRowForCount(front, 9)->patientCharges, pounds("95"));
        QCOMPARE(linkedToothRowForCount(front, 3)->patientCharges, pounds("120")); // no B2 row: the single price
        // An empty row list gives no row.
        QVERIFY(!linkedToothRowForCount({}, 2));

        // PEX has a recall rule and PCF does not.
        QVERIFY(hasRecallRule(db(), QStringLiteral("PEX")));
        QVERIFY(!hasRecallRule(db(), QStringLiteral("PCF")));
        // PEX's first row, 45 on list 1, is its charge; neither the list-2 row at 30 nor the LK-01
        // row at 0 replaces it.
        QCOMPARE(patientChargeOf(db(), "PEX"), pounds("45"));
    }
};

KEST_TEST(FeeLookupTest)
#include "FeeLookupTest.moc"
