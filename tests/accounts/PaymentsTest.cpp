/*
 * Tests manual adjustments, pre-payments, and the cost pool and payment method lists they post
 * with. Each test resets the fixture, adds patient 100 and makes one course. `chosenCharge` posts
 * a -73.50 crown charge on both sides for an adjustment to refer to. A refusal is checked three
 * ways: no id is returned, the `ScriptedPrompter` shows exactly one message with the expected
 * title, and the count of `Transaction` rows does not change. A successful post is read back with
 * `findPosting` and checked field by field.
 */
#include "AccountsFixture.h"
#include "accounts/ManualAdjustment.h"
#include "accounts/PaymentLists.h"
#include "accounts/PrePayment.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace kest;
using namespace kest::accounts;

// Manual adjustments and pre-payments: what they refuse and what they post.
class PaymentsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::AccountsFixture> f;
    // The id of the course made in `init`, used by `chosenCharge` and by the pre-payment tests.
    int course = 0;

    test::ScriptedPrompter &prompter() { return f->env->prompter; }
    // Each call adds a new charge row, so a test should call it only once.
    Posting chosenCharge()
    {
        return *findPosting(f->db(), f->post(100, course, "-73.50", "-73.50", QStringLiteral("Crown UR6")));
    }

private slots:
    void initTestCase() { f = std::make_unique<test::AccountsFixture>(); }
    void cleanupTestCase() { f.reset(); }
    void init()
    {
        f->reset();
        f->addPatient(100);
        course = f->addCourse(100);
    }

    // Every pool code the accounts post with must appear in `costPools`; on failure the missing
    // code is printed.
    void referenceListsHoldThePoolsAndMethodsThePartsPostWith()
    {
        QStringList codes;
        for (const CostPool &pool : costPools(f->db()))
            codes << pool.code;
        for (const QString &code : {NhsTreatmentPool, NhsPaymentPool, NhsPatientPaymentPool, PrivateTreatmentPool,
                                    PrivatePaymentPool, SundriesPool})
            QVERIFY2(codes.contains(code), qPrintable(code));
        QCOMPARE(costPoolDescription(f->db(), NhsPaymentPool), QStringLiteral("NHS Treatment Payment By DPB"));
        QVERIFY(paymentMethods(f->db()).contains(QStringLiteral("DBP BACS/Cheque")));
    }

    void anAdjustmentIsRefusedWithoutAnAmountOrAMethod_data()
    {
        QTest::addColumn<QString>("patient");
        QTest::addColumn<QString>("dentist");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("message");
        // When both the amount and the method are missing, the message is "Nothing to post", so
        // the amount is checked before the method.
        QTest::newRow("no amount, no method") << "0" << "0" << "" << "Nothing to post";
        QTest::newRow("no amount") << "0" << "0" << "Cash" << "Nothing to post";
        QTest::newRow("no method") << "5" << "0" << "" << "Please select a payment method";
    }
    void anAdjustmentIsRefusedWithoutAnAmountOrAMethod()
    {
        QFETCH(QString, patient);
        QFETCH(QString, dentist);
        QFETCH(QString, method);
        QFETCH(QString, message);
        const Posting chosen = chosenCharge();
        // The adjustment is given as patient amount, dentist amount, method and notes, parsed from
        // the row's text.
        const std::optional<int> id = postManualAdjustment(
            f->db(), prompter(), chosen, {*Money::parse(patient), *Money::parse(dentist), method, {}}, f->today);
        QVERIFY(!id);
        QCOMPARE(prompter().texts(), QStringList{message});
        QCOMPARE(prompter().shown().front().title, QStringLiteral("Manual Adjustment"));
        // The only row is the charge from `chosenCharge`, so the refusal wrote nothing.
        QCOMPARE(f->count(u"SELECT COUNT(*) FROM `Transaction`"), qint64(1));
    }

    // The dentist's amount decides the pool: 1021 when it changes, else 1031.
    void anAdjustmentPostsANewRowAgainstTheChosenPosting_data()
    {
        QTest::addColumn<QString>("patient");
        QTest::addColumn<QString>("dentist");
        QTest::addColumn<QString>("pool");
        QTest::newRow("patient side only") << "10" << "0" << "1031";
        // A dentist amount of -2.5 is not zero, so the pool is 1021 even though the patient amount
        // is 0.
        QTest::newRow("dentist side") << "0" << "-2.5" << "1021";
        QTest::newRow("both sides") << "10" << "10" << "1021";
    }
    void anAdjustmentPostsANewRowAgainstTheChosenPosting()
    {
        QFETCH(QString, patient);
        QFETCH(QString, dentist);
        QFETCH(QString, pool);
        const Posting chosen = chosenCharge();
        const std::optional<int> id = postManualAdjustment(
            f->db(), prompter(), chosen, {*Money::parse(patient), *Money::parse(dentist), QStringLiteral("Cheque"),
                                          QStringLiteral("Goodwill")},
            f->today);
        QVERIFY(id);
        const Posting posted = *findPosting(f->db(), *id);
        QCOMPARE(posted.accountHolder, 100);
        QCOMPARE(posted.course, course);
        QCOMPARE(posted.typeRef, chosen.typeRef);
        // The item is the chosen posting's item with "* " added in front and " - Manual
        // Adjustments " after, trailing space included.
        QCOMPARE(posted.item, QStringLiteral("* Crown UR6 - Manual Adjustments "));
        QCOMPARE(posted.patient, *Money::parse(patient));
        QCOMPARE(posted.dentist, *Money::parse(dentist));
        // The adjustment is dated on the day it is made, not on the chosen posting's date, which
        // was ten days earlier.
        QCOMPARE(posted.date, f->today);
        QCOMPARE(posted.paymentMethod, QStringLiteral("Cheque"));
        QCOMPARE(posted.notes, QStringLiteral("Goodwill"));
        QCOMPARE(posted.costPool, pool);
        QCOMPARE(posted.dentistId, test::AccountsFixture::Dentist);
        // The chosen posting itself is untouched.
        QCOMPARE(findPosting(f->db(), chosen.id)->patient, Money::fromPence(-7350));
    }

    void thePatientsCoursesAreOfferedForPrePayment()
    {
        const int second = f->addCourse(100);
        // Only the second course gets fees, which shows `patientCharges` comes from the course
        // header's `Patient Charges`.
        f->db().exec(u"UPDATE `Treatment Header` SET `Dentist Fee` = 95, `Patient Charges` = 95 WHERE id = ?", {second});
        f->addPatient(101);
        f->addCourse(101);
        // Patient 101's course is not offered, so patient 100 has exactly two courses; the later
        // one comes first.
        const std::vector<PrePayCourse> courses = prePayCourses(f->db(), 100);
        QCOMPARE(courses.size(), size_t(2));
        QCOMPARE(courses.front().course, second);
        QCOMPARE(courses.front().form, f->formOf(100));
        QCOMPARE(courses.front().patientCharges, Money::fromPounds(95));
        QCOMPARE(courses.front().date, f->today);
        QCOMPARE(courses.back().course, course);
    }

    void aPrePaymentIsRefusedUntilEverythingIsChosen_data()
    {
        QTest::addColumn<bool>("withCourse");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("pool");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("message");
        // This row has nothing chosen, yet the message is about the course, so the course is
        // checked first. The other rows then check method, cost centre and amount, in that order.
        QTest::newRow("no course") << false << "" << "" << "0" << "Course No missing";
        QTest::newRow("no method") << true << "" << "1031" << "50" << "Please select a Method";
        QTest::newRow("no cost centre") << true << "Cash" << "" << "50" << "Please select a Cost Centre";
        QTest::newRow("no amount") << true << "Cash" << "1031" << "0" << "Nothing to post";
    }
    void aPrePaymentIsRefusedUntilEverythingIsChosen()
    {
        QFETCH(bool, withCourse);
        QFETCH(QString, method);
        QFETCH(QString, pool);
        QFETCH(QString, paid);
        QFETCH(QString, message);
        // Holder, course, cost pool, method, patient amount, dentist amount and notes; the course
        // is left empty unless the row asks for one.
        PrePayment payment{100, {}, pool, method, *Money::parse(paid), *Money::parse(paid), {}};
        if (withCourse)
            payment.course = prePayCourses(f->db(), 100).front();
        QVERIFY(!postPrePayment(f->db(), prompter(), payment, f->today));
        QCOMPARE(prompter().texts(), QStringList{message});
        QCOMPARE(prompter().shown().front().title, QStringLiteral("Pre Pay"));
        // No charge is posted in this test, so any row here would have come from the refused
        // pre-payment.
        QCOMPARE(f->count(u"SELECT COUNT(*) FROM `Transaction`"), qint64(0));
    }

    void aPrePaymentIsPostedAsPaidOnTheCourse()
    {
        // A -150 charge, so that the balance after payment shows the payment was counted.
        f->post(100, course, "-150", "-150");
        const PrePayCourse chosen = prePayCourses(f->db(), 100).front();
        const std::optional<int> id =
            postPrePayment(f->db(), prompter(),
                           {100, chosen, QStringLiteral("1031"), QStringLiteral("Debit Card"), Money::fromPounds(100),
                            Money::fromPounds(90), QStringLiteral("Deposit")},
                           f->today);
        QVERIFY(id);
        QCOMPARE(prompter().texts(), QStringList{"Processed Successfully"});
        const Posting posted = *findPosting(f->db(), *id);
        QCOMPARE(posted.course, course);
        QCOMPARE(posted.typeRef, f->formOf(100));
        // The item is "Pre Payment by " followed by the method.
        QCOMPARE(posted.item, QStringLiteral("Pre Payment by Debit Card"));
        QCOMPARE(posted.patient, Money::fromPounds(100));
        QCOMPARE(posted.dentist, Money::fromPounds(90));
        QCOMPARE(posted.type, QStringLiteral("Private Treatment Payment"));
        QCOMPARE(posted.costPool, QStringLiteral("1031"));
        QCOMPARE(posted.event, QStringLiteral("Paid"));
        QCOMPARE(posted.paymentMethod, QStringLiteral("Debit Card"));
        QCOMPARE(posted.dentistId, test::AccountsFixture::Dentist);
        QCOMPARE(posted.notes, QStringLiteral("Deposit"));
        // A -150 charge plus a 100 patient payment leaves -50.
        QCOMPARE(courseBalance(f->db(), 100, course).patient, Money::fromPounds(-50));
    }
};
KEST_TEST(PaymentsTest)

#include "PaymentsTest.moc"
