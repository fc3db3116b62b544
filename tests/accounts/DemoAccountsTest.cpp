/*
 * Checks that the demo database is ready to use: it has sundries to sell, transactions in all six
 * cost pools, sundry sales whose totals match their lines, and priced private courses. The demo
 * database is built once for the whole class and is never reset, so every test sees the same
 * content. Each test queries the content directly and then checks it through the accounts
 * functions `findSale`, `saleTotal`, `postedCharge`, `loadPrivateCourse` and `privateCourseTotal`.
 */
#include "accounts/Ledger.h"
#include "accounts/PrivateCourse.h"
#include "accounts/Sundries.h"
#include "support/TestDatabase.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace kest;
using namespace kest::accounts;

// The demo practice's accounts can be tried at once: sundries to sell,
// accounts with NHS and private postings, private courses and sundry sales.
class DemoAccountsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestDatabase> demo;

    db::Database &db() { return demo->db(); }
    qint64 count(QStringView sql) { return db().scalarInteger(sql); }

private slots:
    // Built once per class, unlike the fixture-based tests, which reset before each test.
    void initTestCase() { demo = std::make_unique<test::TestDatabase>(test::TestDatabase::Content::Demo); }
    void cleanupTestCase() { demo.reset(); }

    void thereAreSundriesToSell() { QVERIFY(sundryProducts(db()).size() >= 10); }

    void accountsHoldChargesPaymentsAdjustmentsAndSales()
    {
        // Each of the six pools must hold at least one transaction; on failure the pool code is
        // printed as the message.
        for (const QString &pool : {NhsTreatmentPool, NhsPaymentPool, NhsPatientPaymentPool, PrivateTreatmentPool,
                                    PrivatePaymentPool, SundriesPool})
            QVERIFY2(db().scalarInteger(u"SELECT COUNT(*) FROM `Transaction` WHERE CostPool = ?", {pool}) > 0,
                     qPrintable(pool));
        // The pattern matches the item text that a manual adjustment writes, for example "* Crown
        // UR6 - Manual Adjustments " with its trailing space.
        QVERIFY(count(u"SELECT COUNT(*) FROM `Transaction` WHERE Item LIKE '* % - Manual Adjustments '") > 0);
        QCOMPARE(count(u"SELECT COUNT(*) FROM `Transaction` WHERE Cinout IS NULL OR DCinout IS NULL"), qint64(0));
        // Charges negative, payments positive.
        QCOMPARE(count(u"SELECT COUNT(*) FROM `Transaction` WHERE CostPool IN ('1020', '1030') AND Cinout > 0"), qint64(0));
        // A paid event must not be negative on either the patient side or the dentist side.
        QCOMPARE(count(u"SELECT COUNT(*) FROM `Transaction` WHERE Event = 'Paid' AND (Cinout < 0 OR DCinout < 0)"),
                 qint64(0));
    }

    void eachSundrySaleIsChargedWhatItsLinesComeTo()
    {
        const db::ResultSet sales = db().query(u"SELECT id FROM tblsundryhdr");
        QVERIFY(sales.rowCount() > 0);
        for (const db::Row row : sales) {
            // The sale is looked up by its header id and dereferenced unchecked, so each header
            // must load.
            const SundrySale sale = *findSale(db(), SaleKey::Sale, row.int32(u"id"));
            QVERIFY(!sale.total.isZero());
            // The stored total must equal the total recomputed from the sale's lines, and the
            // posted charge must match the sale's charge.
            QCOMPARE(sale.total, saleTotal(db(), sale.id));
            QCOMPARE(postedCharge(db(), sale), sale.charge());
            QVERIFY(sale.posting > 0);
        }
    }

    void privatePatientsHaveAPricedPrivateCourse()
    {
        // The join keeps only courses whose claim form was used as 'PRI'.
        const db::ResultSet courses = db().query(
            u"SELECT t.id FROM `Treatment Header` t INNER JOIN `FP17B Header` f ON f.id = t.`FP17B HeaderIndex` "
            u"WHERE f.FormUsed = 'PRI'");
        QVERIFY(courses.rowCount() > 0);
        for (const db::Row row : courses) {
            const PrivateCourse course = *loadPrivateCourse(db(), row.int32(u"id"));
            QVERIFY(course.dentist > 0);
            QVERIFY(course.dates.acceptance.isValid());
            QVERIFY(privateCourseTotal(db(), course.course) > Money());
            // The dates are checked against the real clock, not a fixed date, so demo dates in the
            // future would fail here.
            QCOMPARE(privateCourseProblem(course.dentist, course.dates, QDate::currentDate()), QString());
            // No NHS clinical data set on a private course.
            QCOMPARE(db().scalarInteger(u"SELECT COUNT(*) FROM TreatmentNew WHERE DummyIndex = ? "
                                        u"AND TreatmentCode BETWEEN '9301' AND '9599'",
                                        {course.course}),
                     qint64(0));
        }
    }
};
KEST_TEST(DemoAccountsTest)

#include "DemoAccountsTest.moc"
