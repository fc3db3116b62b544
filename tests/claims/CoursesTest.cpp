/*
 * Tests the course functions of claim forms against a ClaimsFixture database with patient 100.
 * startNewCourse adds a Treatment Header row and makes it the form's current course.
 * processCurrentCourse reproduces processing's order (number, processed mark, snapshot), so
 * several courses of one form can each hold a claim. The other tests cover stepping between
 * courses, lookups of a course id that does not exist, and the per-connection record of the course
 * being worked on.
 */
#include "ClaimsFixture.h"
#include "claims/ClaimRecords.h"
#include "claims/Courses.h"
#include "db/DbError.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace kest;
using namespace kest::claims;

class CoursesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::ClaimsFixture> f;
    // A fixed time so DateCreated can be compared with a known date.
    const QDateTime now{QDate(2026, 12, 4), QTime(10, 30)};

    // Processes the form's current course the way processing will: a number, the course marked, the claim.
    qint64 processCurrentCourse(ClaimForm &form)
    {
        // The form is marked for submission before the number is taken and the snapshot made, in
        // the same order processing uses.
        f->db().exec(u"UPDATE `FP17B Header` SET submission = 1 WHERE id = ?", {form.id()});
        const qint64 claimNo = allocateClaimNumber(f->db(), form.id());
        f->db().exec(u"UPDATE `Treatment Header` SET Processed = -1 WHERE id = ?",
                     {form.number(u"CurrentTmntHdrIndex"_qs)});
        snapshotAndMarkSubmitted(f->db(), form.id());
        return claimNo;
    }

private slots:
    void init()
    {
        f = std::make_unique<test::ClaimsFixture>();
        f->addPatient(100, QStringLiteral("Patel"));
    }
    void cleanup()
    {
        f->services->prompter.verifyAllAnswersUsed();
        f.reset();
    }

    void newCourseBecomesCurrentAndClearsObservations()
    {
        ClaimForm form = f->openForm(100);
        form.setText(u"Observations"_qs, QStringLiteral("Sensitive lower left"));
        form.setText(u"Enclosures"_qs, QStringLiteral("Radiograph"));
        // Saved first so the cleared Observations and Enclosures are checked against values that
        // were stored.
        saveClaimForm(f->db(), form);

        const int course = startNewCourse(f->db(), form, now);
        QCOMPARE(currentCourseOfForm(f->db(), form.id()), course);
        const ClaimForm stored = *loadClaimForm(f->db(), 100);
        QVERIFY(stored.isNull(u"Observations"_qs));
        QVERIFY(stored.isNull(u"Enclosures"_qs));
        QCOMPARE(stored.number(u"CurrentTmntHdrIndex"_qs), qint64(course));
        QCOMPARE(form.number(u"CurrentTmntHdrIndex"_qs), qint64(course));
        QVERIFY(form.text(u"Observations"_qs).isEmpty());
        QVERIFY(form.changedColumns().isEmpty());

        const db::ResultSet rows = f->db().query(u"SELECT * FROM `Treatment Header` WHERE id = ?", {course});
        const db::Row row = rows.first();
        QCOMPARE(row.int32(u"Patid"), 100);
        QCOMPARE(row.int32(u"FP17B HeaderIndex"), form.id());
        QCOMPARE(row.int32(u"TheDentist"), test::ClaimsFixture::Dentist);
        // A new course starts with Part7BCExist set to -1 and Processed to 0.
        QCOMPARE(row.integer(u"Part7BCExist"), qint64(-1));
        QCOMPARE(row.integer(u"Processed"), qint64(0));
        QCOMPARE(row.date(u"DateCreated"), now.date());
    }

    void twoCoursesShareTheFormButNotTheirClaims()
    {
        ClaimForm form = f->openForm(100);
        const int first = startNewCourse(f->db(), form, now);
        const qint64 firstClaim = processCurrentCourse(form);
        // The second course starts 200 days later on the same form; the one form row holds both,
        // each with its own claim.
        const int second = startNewCourse(f->db(), form, now.addDays(200));
        const qint64 secondClaim = processCurrentCourse(form);

        QCOMPARE(f->db().scalarInteger(u"SELECT COUNT(*) FROM `FP17B Header` WHERE PatientNu = 100"), qint64(1));
        const std::vector<Course> courses = coursesOfForm(f->db(), form.id());
        QCOMPARE(courses.size(), size_t(2));
        QCOMPARE(courses[0].id, first);
        QCOMPARE(courses[1].id, second);
        QVERIFY(firstClaim != secondClaim);
        QCOMPARE(claimOfCourse(f->db(), first).claimNo, firstClaim);
        QCOMPARE(claimOfCourse(f->db(), second).claimNo, secondClaim);
        QVERIFY(claimOfCourse(f->db(), first).processed);
        QVERIFY(isCourseProcessed(f->db(), second));
    }

    void steppingStopsAtEitherEndWithAMessage()
    {
        ClaimForm form = f->openForm(100);
        const int a = startNewCourse(f->db(), form, now);
        const int b = startNewCourse(f->db(), form, now);
        const int c = startNewCourse(f->db(), form, now);
        auto &prompter = f->services->prompter;

        // Steps from c back to a without messages; stepping past either end returns the same
        // course and shows one message for each end.
        QCOMPARE(stepCourse(f->db(), prompter, form.id(), c, Step::Previous), b);
        QCOMPARE(stepCourse(f->db(), prompter, form.id(), b, Step::Previous), a);
        QVERIFY(prompter.shown().empty());
        QCOMPARE(stepCourse(f->db(), prompter, form.id(), a, Step::Previous), a);
        QCOMPARE(stepCourse(f->db(), prompter, form.id(), c, Step::Next), c);
        QCOMPARE(prompter.texts(), QStringList({u"You are at the beginning of the patient record"_qs,
                                                u"You are at the end of the patient record"_qs}));
    }

    void missingCourseIsNotProcessedAndHasNoClaim()
    {
        // An unknown course id gives defaults (not processed, claim 0, current course 0) rather
        // than an error.
        QVERIFY(!isCourseProcessed(f->db(), 4242));
        QCOMPARE(claimOfCourse(f->db(), 4242).claimNo, qint64(0));
        QVERIFY(!claimOfCourse(f->db(), 4242).processed);
        QCOMPARE(currentCourseOfForm(f->db(), 4242), 0);
    }

    void connectionRemembersTheCourseBeingWorkedOn()
    {
        ClaimForm form = f->openForm(100);
        const int a = startNewCourse(f->db(), form, now);
        const int b = startNewCourse(f->db(), form, now);
        QVERIFY(selectCourseForConnection(f->db(), a));
        // Selecting b after a replaces the connection's row instead of adding one, so a single row
        // remains.
        QVERIFY(selectCourseForConnection(f->db(), b));
        const db::ResultSet rows = f->db().query(u"SELECT * FROM tblcurrentpatientselected");
        QCOMPARE(rows.rowCount(), 1);
        QCOMPARE(rows.first().int32(u"TreatmentHeaderid"), b);
        QCOMPARE(rows.first().int32(u"FP17BID"), form.id());
        QCOMPARE(rows.first().int32(u"PayrollID"), 100);
        QCOMPARE(rows.first().int32(u"EmployeeID"), 100);
        QCOMPARE(rows.first().int32(u"FP17BPatientNu"), 100);

        auto other = f->database->connectAgain();
        // Another connection cannot read the table, so the selection is visible only to the
        // connection that made it.
        QVERIFY_THROWS_EXCEPTION(db::DbError, other->query(u"SELECT * FROM tblcurrentpatientselected"));

        // An unknown course returns false and leaves the table empty.
        QVERIFY(!selectCourseForConnection(f->db(), 4242));
        QCOMPARE(f->db().scalarInteger(u"SELECT COUNT(*) FROM tblcurrentpatientselected"), qint64(0));
    }
};
KEST_TEST(CoursesTest)

#include "CoursesTest.moc"
