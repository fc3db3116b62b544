/*
 * Tests the private course: the dentist and date checks made before a save, what a save writes to
 * the claim form, course header and treatment items, the course total, and stepping between
 * courses. Each test resets the fixture, adds patient 100 and makes one course. `addItem` writes
 * the same item to both `Treatment` and `TreatmentNew`. `types` reads back "code:type" pairs in id
 * order, so tests can see items being dropped or retyped in each table.
 */
#include "AccountsFixture.h"
#include "accounts/PrivateCourse.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace kest;
using namespace kest::accounts;

// The private course: the checks before a save, what a save writes, stepping.
class PrivateCourseTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::AccountsFixture> f;
    int course = 0;

    test::ScriptedPrompter &prompter() { return f->env->prompter; }
    // Inserts identical rows into both tables; the fee is parsed as money, and `freeItem` sets
    // `FreeBees`.
    void addItem(int onCourse, const char *code, const char *type, const char *fee, int freeItem = 0)
    {
        for (const char *table : {"Treatment", "TreatmentNew"})
            f->db().exec(QStringLiteral("INSERT INTO %1 (DummyIndex, TreatmentCode, Type, `Dentist Fee`, FreeBees) "
                                        "VALUES (?, ?, ?, ?, ?)")
                             .arg(QLatin1String(table)),
                         {onCourse, code, type, test::AccountsFixture::pounds(fee), freeItem});
    }
    // Returns, for example, "PEX:1,9326:0"; a course with no items gives "<null>".
    QString types(const char *table, int onCourse)
    {
        return f->text(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(TreatmentCode, ':', Type) ORDER BY id) FROM %1 "
                                      "WHERE DummyIndex = ?")
                           .arg(QLatin1String(table)),
                       {onCourse});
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

    // isCheckOk stops at the first failing check, in this order.
    void theChecksRefuseInOrder_data()
    {
        QTest::addColumn<int>("dentist");
        QTest::addColumn<QDate>("acceptance");
        QTest::addColumn<QDate>("completion");
        QTest::addColumn<QDate>("examination");
        QTest::addColumn<QString>("message");
        // Must match the fixture's `today`, which is what the checks are run against.
        const QDate today(2026, 12, 4);
        const QDate none;
        // The completion date here is also in the future, but the missing dentist is reported
        // first.
        QTest::newRow("no dentist") << 0 << none << today.addDays(1) << none << "Please select a Dentist";
        QTest::newRow("no acceptance") << 2 << none << today << none << "Please enter an Acceptance date";
        QTest::newRow("acceptance tomorrow") << 2 << today.addDays(1) << none << none
                                             << "Acceptance date can not be greater then Today";
        // The examination date here is also in the future, but the completion check comes before
        // the examination checks.
        QTest::newRow("completion before acceptance")
            << 2 << today.addDays(-3) << today.addDays(-4) << today.addDays(5)
            << "Completion date can not be less then Acceptance date";
        QTest::newRow("completion tomorrow") << 2 << today << today.addDays(1) << none
                                             << "Completion date can not be greater then Today";
        QTest::newRow("examination tomorrow") << 2 << today << none << today.addDays(1)
                                              << "Examiniation date can not be greater then Today";
        QTest::newRow("examination after completion")
            << 2 << today.addDays(-9) << today.addDays(-5) << today.addDays(-2)
            << "Examination date can not be greater then Completion date";
        QTest::newRow("all fine") << 2 << today.addDays(-9) << today << today.addDays(-9) << "";
        // With no completion or examination date, only the dentist and acceptance date are needed.
        QTest::newRow("open course without examination") << 2 << today << none << none << "";
    }
    void theChecksRefuseInOrder()
    {
        QFETCH(int, dentist);
        QFETCH(QDate, acceptance);
        QFETCH(QDate, completion);
        QFETCH(QDate, examination);
        QFETCH(QString, message);
        // The dates are given as acceptance, completion and examination.
        const bool ok = isCheckOk(prompter(), dentist, {acceptance, completion, examination}, f->today);
        QCOMPARE(ok, message.isEmpty());
        // A passing check shows no message at all; a failing one shows exactly one.
        QCOMPARE(prompter().texts(), message.isEmpty() ? QStringList() : QStringList{message});
    }

    void savingWritesTheFormTheCourseAndDropsTheBandItems()
    {
        addItem(course, "PEX", "1", "45");
        // These three band codes are dropped by the save; 9326, added next, is kept.
        for (const char *band : {"9320", "9321", "9325"})
            addItem(course, band, "0", "0");
        addItem(course, "9326", "0", "0");
        claims::ClaimForm form = *claims::loadClaimForm(f->db(), 100);
        PrivateCourse entered = *loadPrivateCourse(f->db(), course);
        entered.dentist = test::AccountsFixture::Dentist;
        entered.dates = {QDate(2026, 11, 2), QDate(2026, 11, 30), QDate(2026, 11, 2)};
        savePrivateCourse(f->db(), form, entered);

        // The form header receives the course dates, the current course id, "PRI", and the
        // dentist's id and surname.
        QCOMPARE(f->text(u"SELECT CONCAT_WS('|', `Acceptance Date`, `Completion Date`, `Examination Date`, "
                         u"CurrentTmntHdrIndex, FormUsed, `Dentist Name`, `Dentist Surname`) FROM `FP17B Header` "
                         u"WHERE PatientNu = 100"),
                 QStringLiteral("2026-11-02|2026-11-30|2026-11-02|%1|PRI|2|Ashworth").arg(course));
        // The course header stores the dates in its P columns and the dentist id in both
        // `TheDentist` and `dentid`.
        QCOMPARE(f->text(u"SELECT CONCAT_WS('|', `PAcceptance Date`, `PCompletion Date`, `PExamination Date`, "
                         u"TheDentist, dentid) FROM `Treatment Header` WHERE id = ?",
                         {course}),
                 QStringLiteral("2026-11-02|2026-11-30|2026-11-02|2|2"));
        // Both tables lose the same band rows and keep the others in their original order.
        QCOMPARE(types("Treatment", course), QStringLiteral("PEX:1,9326:0"));
        QCOMPARE(types("TreatmentNew", course), QStringLiteral("PEX:1,9326:0"));

        const PrivateCourse reread = *loadPrivateCourse(f->db(), course);
        QCOMPARE(reread.dates.completion, QDate(2026, 11, 30));
        QCOMPARE(reread.patient, 100);
        QCOMPARE(reread.form, f->formOf(100));
    }

    void anOpenCourseSavesWithoutCompletionOrExamination()
    {
        claims::ClaimForm form = *claims::loadClaimForm(f->db(), 100);
        PrivateCourse entered = *loadPrivateCourse(f->db(), course);
        entered.dentist = test::AccountsFixture::Dentist;
        entered.dates = {QDate(2026, 11, 2), {}, {}};
        savePrivateCourse(f->db(), form, entered);
        // An open course leaves `PCompletion Date` null, and it reloads with no examination date.
        QCOMPARE(f->text(u"SELECT COALESCE(`PCompletion Date`, 'none') FROM `Treatment Header` WHERE id = ?", {course}),
                 QStringLiteral("none"));
        QVERIFY(!loadPrivateCourse(f->db(), course)->dates.examination.isValid());
    }

    void theTotalIsTheCoursesOrdinaryFees()
    {
        addItem(course, "PEX", "1", "45");
        addItem(course, "PCRN", "1", "650.50");
        addItem(course, "PFV", "1", "25", 1);
        // 45 + 650.50 = 695.50; the 25 fee of the item marked in `FreeBees` is not counted.
        QCOMPARE(privateCourseTotal(f->db(), course), Money::fromPence(69550));
        QCOMPARE(privateCourseTotal(f->db(), course).toDisplay(), QStringLiteral("695.50"));
    }

    void steppingAwayMarksTheItemsPrivateAndStopsAtEitherEnd()
    {
        const int second = f->addCourse(100);
        addItem(course, "PEX", "", "45");
        addItem(course, "0101", "0", "1");
        addItem(course, "PSP", "3", "60");

        // Stepping back from the first course stays on it, shows a message and leaves the item
        // types as they were.
        QCOMPARE(stepPrivateCourse(f->db(), prompter(), f->formOf(100), course, claims::Step::Previous), course);
        QCOMPARE(prompter().texts(), QStringList{"You are at the Beginning of the patient treatment record"});
        QCOMPARE(types("Treatment", course), QStringLiteral("PEX:,0101:0,PSP:3"));

        // Stepping forward moves to the second course and sets to "1" the items whose type is not
        // "0" ("" and "3"); 0101 stays "0".
        QCOMPARE(stepPrivateCourse(f->db(), prompter(), f->formOf(100), course, claims::Step::Next), second);
        QCOMPARE(types("Treatment", course), QStringLiteral("PEX:1,0101:0,PSP:1"));
        QCOMPARE(types("TreatmentNew", course), QStringLiteral("PEX:1,0101:0,PSP:1"));

        // Clears earlier messages so that only the end-of-record message is compared.
        prompter().clear();
        // Stepping forward from the last course stays on it.
        QCOMPARE(stepPrivateCourse(f->db(), prompter(), f->formOf(100), second, claims::Step::Next), second);
        QCOMPARE(prompter().texts(), QStringList{"You are at the End of the patient treatment record"});
    }
};
KEST_TEST(PrivateCourseTest)

#include "PrivateCourseTest.moc"
