/*
 * Tests ClaimReview, which steps through a patient's claims by loading each claim's copy into the
 * patient's form row, and must put that row back when it is finished or destroyed. makeTwoClaims
 * builds two claims from differently filled forms, then changes the form, so a shown claim can be
 * told apart from the current form. formRow takes the whole row before and after for comparison.
 */
#include "ClaimsFixture.h"
#include "claims/ClaimRecords.h"
#include "claims/ClaimReview.h"
#include "claims/Courses.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace kest;
using namespace kest::claims;

class ClaimReviewTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::ClaimsFixture> f;
    int m_formId = 0;
    std::vector<int> m_courses;

    // A claim for each of two courses, each taken from a differently filled form.
    void makeTwoClaims()
    {
        ClaimForm form = f->openForm(100);
        m_formId = form.id();
        // Seeds 0 and 500 give the two courses different column values.
        for (int seed : {0, 500}) {
            m_courses.push_back(startNewCourse(f->db(), form, QDateTime(f->today, QTime(9, 0))));
            f->fillEveryColumn(form, seed);
            form.setNumber(u"CurrentTmntHdrIndex"_qs, m_courses.back());
            form.setNumber(u"submission"_qs, 1);
            saveClaimForm(f->db(), form);
            // Each round allocates a number and then snapshots and marks the form, giving each
            // course its own claim.
            allocateClaimNumber(f->db(), m_formId);
            snapshotAndMarkSubmitted(f->db(), m_formId);
        }
        // The form moves on after the claims were made.
        form.setText(u"PSurname"_qs, QStringLiteral("Patel-Shah"));
        // The acceptance date is cleared as well, so the restore must bring back a null.
        form.setDate(u"Acceptance Date"_qs, QDate());
        saveClaimForm(f->db(), form);
    }

private slots:
    void init()
    {
        f = std::make_unique<test::ClaimsFixture>();
        f->addPatient(100, QStringLiteral("Patel"));
        m_courses.clear();
    }
    void cleanup()
    {
        f->services->prompter.verifyAllAnswersUsed();
        f.reset();
    }

    void reviewShowsEachClaimAndLeavesTheFormAsItWas()
    {
        makeTwoClaims();
        const QStringList before = f->formRow(m_formId);
        {
            ClaimReview review(f->services->services, 100);
            QCOMPARE(review.claims().size(), size_t(2));
            // Stepping to the first claim loads its course, its number and submission 1 into the
            // form, not the later Patel-Shah surname.
            QVERIFY(review.step(Step::First));
            ClaimForm shown = *loadClaimFormById(f->db(), m_formId);
            QCOMPARE(shown.number(u"CurrentTmntHdrIndex"_qs), qint64(m_courses[0]));
            QCOMPARE(shown.number(u"ClaimNo"_qs), review.claims()[0].claimNo);
            QCOMPARE(shown.number(u"submission"_qs), qint64(1));
            QVERIFY(shown.text(u"PSurname"_qs) != QStringLiteral("Patel-Shah"));

            QVERIFY(review.step(Step::Last));
            shown = *loadClaimFormById(f->db(), m_formId);
            QCOMPARE(shown.number(u"CurrentTmntHdrIndex"_qs), qint64(m_courses[1]));
            // Next from the last claim is refused with the end-of-record prompt, and the position
            // stays at 1, the last index of two claims.
            QVERIFY(!review.step(Step::Next));
            QCOMPARE(f->services->prompter.texts(), QStringList{u"You are at the end of the patient record"_qs});
            QCOMPARE(review.position(), 1);
            review.finish();
            // After finish, no step is allowed.
            QVERIFY(!review.step(Step::First));
        }
        QCOMPARE(f->formRow(m_formId), before);
    }

    void leavingWithoutFinishingStillRestoresTheForm()
    {
        makeTwoClaims();
        const QStringList before = f->formRow(m_formId);
        {
            ClaimReview review(f->services->services, 100);
            review.step(Step::First);
            // The row has changed at this point, so the match at the end shows the destructor put
            // it back.
            QVERIFY(f->formRow(m_formId) != before);
        }
        QCOMPARE(f->formRow(m_formId), before);
    }

    void patientWithoutClaimsHasNothingToShow()
    {
        const int formId = f->openForm(100).id();
        const QStringList before = f->formRow(formId);
        ClaimReview review(f->services->services, 100);
        // With no claims, stepping is refused and finish leaves the row as it was.
        QVERIFY(review.claims().empty());
        QVERIFY(!review.step(Step::First));
        review.finish();
        QCOMPARE(f->formRow(formId), before);
    }
};
KEST_TEST(ClaimReviewTest)

#include "ClaimReviewTest.moc"
