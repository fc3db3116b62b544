/*
 * Tests the ledger: adding and finding postings, exact account and per-course balances, which
 * courses and postings are listed, null amounts, and account names. One fixture serves the whole
 * class. `init` resets it and adds patients 100 and 101, so each test starts with two empty
 * accounts. Postings go in through `post` or through raw inserts into `Transaction`, and are then
 * read back with `findPosting`, `accountBalance`, `courseBalances`, `courseBalance`, `postingsOf`
 * and `accountNames`.
 */
#include "AccountsFixture.h"
#include "accounts/PrivateCourse.h"
#include "support/TestRegistry.h"

#include <QRandomGenerator>
#include <QTest>

using namespace kest;
using namespace kest::accounts;

// The ledger: postings added, summed exactly, per course and for the account.
class LedgerTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::AccountsFixture> f;

private slots:
    void initTestCase() { f = std::make_unique<test::AccountsFixture>(); }
    void cleanupTestCase() { f.reset(); }
    void init()
    {
        f->reset();
        f->addPatient(100);
        f->addPatient(101, QStringLiteral("Other"));
    }

    void aPostingIsStoredAsGivenWithItsIdAndOnlyOnItsAccount()
    {
        const int course = f->addCourse(100);
        // "-120.5" must come back as -12050 pence, with no rounding.
        const int id = f->post(100, course, "-120.5", "-100", QStringLiteral("Crown for O'Neil"));
        const std::optional<Posting> stored = findPosting(f->db(), id);
        QVERIFY(stored);
        QCOMPARE(stored->accountHolder, 100);
        QCOMPARE(stored->course, course);
        QCOMPARE(stored->typeRef, f->formOf(100));
        QCOMPARE(stored->item, QStringLiteral("Crown for O'Neil"));
        QCOMPARE(stored->patient, Money::fromPence(-12050));
        QCOMPARE(stored->dentist, Money::fromPounds(-100));
        QCOMPARE(stored->dentistId, test::AccountsFixture::Dentist);
        // Patient 101 has no postings, so this shows the posting went only onto account 100.
        QCOMPARE(postingsOf(f->db(), 101).size(), size_t(0));
    }

    // Sums of thousands of postings of ten-thousandths are exact to the unit.
    void thousandsOfPostingsSumExactly()
    {
        // A fixed seed gives the same amounts on every run, so a failure can be repeated.
        QRandomGenerator random(1606);
        Money patientSide;
        Money dentistSide;
        db::Params values;
        QString sql = QStringLiteral("INSERT INTO `Transaction` (AccountHolder, Ref, Item, Cinout, DCinout, `Date`) VALUES ");
        constexpr int Count = 5000;
        for (int i = 0; i < Count; ++i) {
            // `bounded(2000000)` gives 0 to 1999999; subtracting 1000000 gives -1000000 to 999999
            // units. The dentist side uses the wider range of -1500000 to 1499999.
            const Money patient = Money::fromUnits(qint64(random.bounded(2000000)) - 1000000);
            const Money dentist = Money::fromUnits(qint64(random.bounded(3000000)) - 1500000);
            patientSide += patient;
            dentistSide += dentist;
            // Builds one multi-row INSERT with three placeholders per row, so all 5000 rows go in
            // with a single `exec`.
            sql += (i ? QStringLiteral(", ") : QString()) + QStringLiteral("(100, ?, 'x', ?, ?, '2026-01-01')");
            // `Ref` cycles through 1 to 7 (i % 7 + 1), which spreads the postings over seven
            // courses for the per-course sum.
            values.insert(values.end(), {1 + i % 7, patient, dentist});
        }
        f->db().exec(sql, values);
        const Balance total = accountBalance(f->db(), 100);
        QCOMPARE(total.patient, patientSide);
        QCOMPARE(total.dentist, dentistSide);
        Money byCourse;
        // Adding up the patient side of the listed courses must give the account total; a course
        // left out for being zero on both sides adds nothing.
        for (const CourseBalance &c : courseBalances(f->db(), 100))
            byCourse += c.balance.patient;
        QCOMPARE(byCourse, patientSide);
        // The display strings are compared too, so formatting does not round the exact sum away.
        QCOMPARE(total.patient.toDisplay(), patientSide.toDisplay());
    }

    void aCourseWhosePostingsComeToNothingOnBothSidesIsNotListed()
    {
        const int settled = f->addCourse(100);
        const int owing = f->addCourse(100);
        const int dentistOnly = f->addCourse(100);
        // The settled course comes to zero on both sides (-50 + 50), so it is not listed. The
        // dentist-only course is listed because its dentist side is -10, even though its patient
        // side is 0.
        f->post(100, settled, "-50", "-50");
        f->post(100, settled, "50", "50", QStringLiteral("Patient Payment"));
        f->post(100, owing, "-20", "0");
        f->post(100, dentistOnly, "0", "-10");
        f->post(100, dentistOnly, "0", "0", QStringLiteral("Nothing"));

        QList<int> listed;
        for (const CourseBalance &c : courseBalances(f->db(), 100))
            listed << c.course;
        // Only the owing and dentist-only courses are listed, in that order.
        QCOMPARE(listed, (QList<int>{owing, dentistOnly}));
        QCOMPARE(courseBalance(f->db(), 100, settled).isZero(), true);
        QCOMPARE(courseBalance(f->db(), 100, owing).patient, Money::fromPounds(-20));

        // The posting list leaves out postings without an amount.
        QCOMPARE(postingsOf(f->db(), 100).size(), size_t(4));
    }

    // Null amounts from other programs read as 0 once the private course
    // screen has opened; the other side of such a posting keeps its amount.
    void nullAmountsBecomeZeroWhenThePrivateScreenOpens()
    {
        // All three rows share `Ref` 7 and carry nulls, as other programs can write them.
        f->db().exec(u"INSERT INTO `Transaction` (AccountHolder, Ref, Item, Cinout, DCinout) VALUES "
                     u"(100, 7, 'patient side null', NULL, 12.34), (100, 7, 'both null', NULL, NULL), "
                     u"(100, 7, 'dentist side null', 5, NULL)");
        openPrivateScreen(f->db());
        QCOMPARE(f->count(u"SELECT COUNT(*) FROM `Transaction` WHERE Cinout IS NULL OR DCinout IS NULL"), qint64(0));
        // `CONCAT` shows the four decimal places the columns store; the null patient side is now
        // 0, and 12.34 is kept.
        QCOMPARE(f->text(u"SELECT CONCAT(Cinout, '/', DCinout) FROM `Transaction` WHERE Item = 'patient side null'"),
                 QStringLiteral("0.0000/12.3400"));
        QCOMPARE(f->text(u"SELECT CONCAT(Cinout, '/', DCinout) FROM `Transaction` WHERE Item = 'dentist side null'"),
                 QStringLiteral("5.0000/0.0000"));
        // Patient side 0 + 0 + 5 = 5; dentist side 12.34 + 0 + 0 = 12.34.
        const Balance total = accountBalance(f->db(), 100);
        QCOMPARE(total.patient, Money::fromPounds(5));
        QCOMPARE(total.dentist, Money::fromPence(1234));
    }

    void theAccountIsNamedForThePatientAndTheirDentist()
    {
        const AccountNames names = accountNames(f->db(), 100);
        QVERIFY(names.found);
        QCOMPARE(names.patient, QStringLiteral("Mrs Siân O'Neil"));
        QCOMPARE(names.dentist, QStringLiteral("Dr Helen Ashworth"));
        // Account 999 does not exist, so `found` is false.
        QVERIFY(!accountNames(f->db(), 999).found);
    }
};
KEST_TEST(LedgerTest)

#include "LedgerTest.moc"
