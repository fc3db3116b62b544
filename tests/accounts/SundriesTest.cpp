/*
 * Exercises the sundry-sales functions: reading products, starting a sale for a patient and
 * course, adding, packaging and deleting lines, and reading totals, lines and account balances
 * back. Each test starts from a reset fixture with patients 100 and 101 and one course for 100.
 * The helpers fix the dentist, today's date and an 11:00 time. Each line is expected to post to
 * the Transaction table in the same call that adds it. The prompter records questions and
 * refusals, and cleanup fails a test that scripted an answer nobody asked for.
 */
#include "AccountsFixture.h"
#include "accounts/Sundries.h"
#include "db/DbError.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace kest;
using namespace kest::accounts;

// Sundry sales: lines, packages and deletions reach the account at once.
class SundriesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::AccountsFixture> f;
    int course = 0;

    test::ScriptedPrompter &prompter() { return f->env->prompter; }
    // Inserts a product in group 100100 and reads it back through sundryProducts, so the test
    // holds the Product as that code builds it. Only that group's rows come back, and a code not
    // found aborts the run.
    Product product(const char *code, const char *price)
    {
        f->db().exec(u"INSERT INTO Products (`Product Name`, `English Name`, `Unit Price`, `group id`) "
                     u"VALUES (?, ?, ?, 100100)",
                     {code, QStringLiteral("Product %1").arg(QLatin1String(code)), test::AccountsFixture::pounds(price)});
        for (const Product &p : sundryProducts(f->db()))
            if (p.code == QLatin1String(code))
                return p;
        qFatal("product not stored");
    }
    // Starts a sale for patient 100 with the fixture's dentist and today; onCourse 0 means the
    // sale is on no course.
    SundrySale newSale(int onCourse) { return startSale(f->db(), {100, onCourse, test::AccountsFixture::Dentist, f->today}); }
    // Adds one line dated today at 11:00. An empty optional means the line was refused, after the
    // prompter was given the reason.
    std::optional<int> sell(const SundrySale &sale, const Product &p, int quantity, const char *discount = "0")
    {
        return addSundryLine(f->db(), prompter(), sale, {p, quantity, test::AccountsFixture::pounds(discount), {}},
                             QDateTime(f->today, QTime(11, 0)));
    }
    Money accountPatientSide() { return accountBalance(f->db(), 100).patient; }

private slots:
    void initTestCase() { f = std::make_unique<test::AccountsFixture>(); }
    void cleanupTestCase() { f.reset(); }
    void init()
    {
        f->reset();
        f->addPatient(100);
        f->addPatient(101);
        course = f->addCourse(100);
    }
    void cleanup()
    {
        QVERIFY2(prompter().allAnswersUsed(), "a scripted answer was not asked for");
    }

    void productsAreTheSundryGroupInNameOrder()
    {
        product("B", "2");
        product("A", "1");
        // A product in another group is left out even though its English name sorts first.
        f->db().exec(u"INSERT INTO Products (`Product Name`, `English Name`, `group id`) VALUES ('X', 'Aardvark', 200)");
        QStringList names;
        for (const Product &p : sundryProducts(f->db()))
            names << p.name;
        // Names come back sorted by English name, not by code or by insert order.
        QCOMPARE(names, (QStringList{"Product A", "Product B"}));
    }

    void aSaleIsOnTheAccountAsSoonAsItsLinesAreAdded()
    {
        const Product brush = product("TB", "3.50");
        const Product floss = product("FL", "2.99");
        const SundrySale sale = newSale(course);
        // 2 × 3.50 = 7.00, plus 2.99 less a 0.49 discount = 2.50, for a total of 9.50.
        QVERIFY(sell(sale, brush, 2));
        QVERIFY(sell(sale, floss, 1, "0.49"));

        QCOMPARE(saleTotal(f->db(), sale.id), Money::fromPence(950));
        // Charges are negative: both patient and dentist sides carry -9.50, on the account and on
        // the course.
        QCOMPARE(accountPatientSide(), Money::fromPence(-950));
        QCOMPARE(accountBalance(f->db(), 100).dentist, Money::fromPence(-950));
        QCOMPARE(courseBalance(f->db(), 100, course).patient, Money::fromPence(-950));
        const std::vector<Posting> postings = postingsOf(f->db(), 100);
        // One posting per line: two lines, two postings.
        QCOMPARE(postings.size(), size_t(2));
        // The item text has a trailing space, and the comparison is exact.
        QCOMPARE(postings.front().item, QStringLiteral("Sundry Items Sold to patient "));
        QCOMPARE(postings.front().costPool, QStringLiteral("1035"));
        QCOMPARE(postings.front().type, QStringLiteral("Sundry Sales"));
        // typeRef ties the posting back to the sale header id.
        QCOMPARE(postings.front().typeRef, sale.id);
        QCOMPARE(postings.front().course, course);
        // The sale and its lines name the posting that first charged them.
        const SundrySale stored = *findSale(f->db(), SaleKey::Sale, sale.id);
        // The header keeps the id of its first posting, and a lookup by that posting leads back to
        // the same sale.
        QCOMPARE(stored.posting, postings.front().id);
        QCOMPARE(stored.total, Money::fromPence(950));
        QCOMPARE(findSale(f->db(), SaleKey::Posting, postings.front().id)->id, sale.id);
        // Every detail line has its transaction_idx set once it is posted.
        QCOMPARE(f->count(u"SELECT COUNT(*) FROM tblSundry_det WHERE transaction_idx IS NULL"), qint64(0));
    }

    void aPackagePriceReplacesTheLinesOnTheAccountAndBack()
    {
        const Product brush = product("TB", "3.50");
        const SundrySale sale = newSale(course);
        // Four brushes at 3.50 come to 14.00.
        sell(sale, brush, 4);
        // A package price of 12.00 replaces the lines' 14.00 on the account, and charge() returns
        // the package price.
        setPackage(f->db(), *findSale(f->db(), SaleKey::Sale, sale.id), true, Money::fromPounds(12), f->today);
        QCOMPARE(accountPatientSide(), Money::fromPounds(-12));
        QCOMPARE(findSale(f->db(), SaleKey::Sale, sale.id)->charge(), Money::fromPounds(12));
        // Switching the package off brings the account back to -14. Each switch adds a posting of
        // its own, so with the line's posting there are three Transaction rows.
        setPackage(f->db(), *findSale(f->db(), SaleKey::Sale, sale.id), false, Money(), f->today);
        QCOMPARE(accountPatientSide(), Money::fromPounds(-14));
        // Corrections are postings of their own: nothing was changed.
        QCOMPARE(f->count(u"SELECT COUNT(*) FROM `Transaction`"), qint64(3));
    }

    void deleteAllItemsAsksAndTakesTheSaleOffTheAccount()
    {
        const Product brush = product("TB", "3.50");
        const SundrySale sale = newSale(course);
        sell(sale, brush, 2);
        // The scripted No declines the confirmation, so the call returns false and the line stays.
        prompter().answerNo();
        QVERIFY(!deleteAllSundryLines(f->db(), prompter(), sale, f->today));
        QCOMPARE(saleLines(f->db(), sale.id).size(), size_t(1));
        prompter().answerYes();
        QVERIFY(deleteAllSundryLines(f->db(), prompter(), sale, f->today));
        // Both calls asked the same question, once each, so both scripted answers were used.
        QCOMPARE(prompter().texts(), (QStringList{"Are you sure?", "Are you sure?"}));
        QCOMPARE(saleLines(f->db(), sale.id).size(), size_t(0));
        // The line's posting plus one reversing posting leave a zero balance and two Transaction
        // rows.
        QCOMPARE(accountPatientSide(), Money());
        QCOMPARE(f->count(u"SELECT COUNT(*) FROM `Transaction`"), qint64(2));
    }

    void linesAreRefusedForNoItemsOrAnOddDiscount_data()
    {
        QTest::addColumn<int>("quantity");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("message");
        // Quantity zero, a negative discount, and 7.01 off two 3.50 items worth 7.00, one penny
        // over.
        QTest::newRow("no items") << 0 << "0" << "Quantity: please sell at least one item.";
        QTest::newRow("negative discount") << 1 << "-1" << "Discount: a discount can not be less than 0.";
        QTest::newRow("discount above price")
            << 2 << "7.01" << "Discount: a discount can not be more than the price of the items.";
    }
    void linesAreRefusedForNoItemsOrAnOddDiscount()
    {
        QFETCH(int, quantity);
        QFETCH(QString, discount);
        QFETCH(QString, message);
        const SundrySale sale = newSale(course);
        // The product is created in each row's own run; init has cleared the tables, so the code
        // TB is free every time.
        QVERIFY(!sell(sale, product("TB", "3.50"), quantity, qPrintable(discount)));
        QCOMPARE(prompter().texts(), QStringList{message});
        // A refused line leaves no detail row and no posting.
        QCOMPARE(f->count(u"SELECT COUNT(*) FROM tblSundry_det"), qint64(0));
        QCOMPARE(f->count(u"SELECT COUNT(*) FROM `Transaction`"), qint64(0));
    }

    // A line whose posting cannot be written is not kept either.
    void aLineIsNotSoldWhenItsPostingFails()
    {
        // A practice of its own: the posting's write is made to fail.
        test::AccountsFixture throwAway;
        // A separate fixture keeps its damaged table away from f.
        throwAway.addPatient(100);
        throwAway.db().exec(u"INSERT INTO Products (`Product Name`, `English Name`, `Unit Price`, `group id`) "
                            u"VALUES ('TB', 'Toothbrush', 3.50, 100100)");
        const Product brush = sundryProducts(throwAway.db()).front();
        // Patient 100 with course 0 and dentist 0; the sale only needs to exist.
        const SundrySale sale = startSale(throwAway.db(), {100, 0, 0, throwAway.today});
        // Dropping the Event column of Transaction makes the posting write inside addSundryLine
        // fail.
        throwAway.db().exec(u"ALTER TABLE `Transaction` DROP COLUMN `Event`");
        // The DbError reaches the caller.
        QVERIFY_THROWS_EXCEPTION(db::DbError, addSundryLine(throwAway.db(), prompter(), sale, {brush, 1, Money(), {}},
                                                            QDateTime(throwAway.today, QTime(11, 0))));
        // The detail row written with the posting is undone too.
        QCOMPARE(throwAway.count(u"SELECT COUNT(*) FROM tblSundry_det"), qint64(0));
        // The header total stays at zero, and no database transaction is left open after the
        // failure.
        QCOMPARE(throwAway.text(u"SELECT total FROM tblsundryhdr WHERE id = ?", {sale.id}), QStringLiteral("0.0000"));
        QCOMPARE(throwAway.db().transactionDepth(), 0);
    }

    void salesAreFoundAndTotalledByPatientCourseAndSale()
    {
        const Product brush = product("TB", "3.50");
        const SundrySale withCourse = newSale(course);
        sell(withCourse, brush, 1);
        const SundrySale withoutCourse = newSale(0);
        sell(withoutCourse, brush, 3);
        // Patient 101's sale shows that totals and lines are kept per patient.
        SundrySale other = startSale(f->db(), {101, 0, 0, f->today});
        sell(other, brush, 5);

        // By course, findSale finds the sale on that course; by patient, it returns here the later
        // sale, the one with no course.
        QCOMPARE(findSale(f->db(), SaleKey::Course, course)->id, withCourse.id);
        QCOMPARE(findSale(f->db(), SaleKey::Patient, 100)->id, withoutCourse.id);
        QCOMPARE(saleTotal(f->db(), withoutCourse.id), Money::fromPence(1050));
        // 1 × 3.50 + 3 × 3.50 = 14.00 across patient 100's two sales; 101's five brushes at 3.50
        // give -17.50 on its own account.
        QCOMPARE(patientSundryTotal(f->db(), 100), Money::fromPounds(14));
        QCOMPARE(courseLines(f->db(), course).size(), size_t(1));
        QCOMPARE(patientLines(f->db(), 100).size(), size_t(2));
        QCOMPARE(patientLines(f->db(), 101).front().quantity, 5);
        QCOMPARE(accountBalance(f->db(), 101).patient, Money::fromPence(-1750));
        // An unknown sale id gives an empty result.
        QVERIFY(!findSale(f->db(), SaleKey::Sale, 9999));
    }
};
KEST_TEST(SundriesTest)

#include "SundriesTest.moc"
