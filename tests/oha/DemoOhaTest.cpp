/*
 * Checks the demo practice database from the model side, without opening a window: its option
 * lists, how fully the rating table covers each domain, the care codes that table names, and the
 * assessment in progress on patient 112's course. The demo database and the test services over it
 * are built once in initTestCase and torn down in reverse order in cleanupTestCase. Each test that
 * needs the course finds it again through demoCourse.
 */
#include "chart/FeeLookup.h"
#include "chart/FeeScales.h"
#include "oha/Assessment.h"
#include "oha/OptionLists.h"
#include "oha/RagRating.h"
#include "support/TestDatabase.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace kest;
using namespace kest::oha;

// The demo practice's assessments can be tried at once: every option list has
// captions, the rating table rates every age, its care codes can be charted,
// and patient 112's course has an assessment in progress.
class DemoOhaTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestDatabase> demo;
    // Services built over demo's database; cleanupTestCase resets them before the database they
    // use.
    std::unique_ptr<test::TestServices> env;

    db::Database &db() { return demo->db(); }

    // The latest unprocessed course of patient 112, meaning the highest id among that patient's
    // course headers with Processed = 0.
    int demoCourse()
    {
        return int(db().scalarInteger(u"SELECT id FROM `Treatment Header` WHERE Patid = 112 AND Processed = 0 "
                                      u"ORDER BY id DESC LIMIT 1"));
    }

private slots:
    void initTestCase()
    {
        demo = std::make_unique<test::TestDatabase>(test::TestDatabase::Content::Demo);
        env = std::make_unique<test::TestServices>(db());
    }
    void cleanupTestCase()
    {
        env.reset();
        demo.reset();
    }

    void everyOptionListHasCaptions()
    {
        for (const QString &list : optionListNames()) {
            const std::vector<Option> options = optionList(db(), list);
            // Each list needs at least two options, each with a positive code and a non-empty
            // caption; the list name is the failure message.
            QVERIFY2(options.size() >= 2, qPrintable(list));
            for (const Option &o : options)
                QVERIFY2(o.code > 0 && !o.caption.isEmpty(), qPrintable(list));
        }
    }

    void everyFactorPairIsRatedAtEveryAge()
    {
        // Each listed caries factor pair, including cf 4 with pf 8, must find a rating row at
        // every age from 0 to 110.
        const std::vector<std::pair<int, int>> caries{{1, 1}, {1, 3}, {2, 2}, {3, 1}, {3, 3}, {4, 8}};
        for (const auto &[cf, pf] : caries)
            for (int age = 0; age <= 110; ++age)
                QVERIFY2(findRagRow(db(), Domain::Caries, cf, pf, age),
                         qPrintable(QStringLiteral("caries %1/%2 at %3").arg(cf).arg(pf).arg(age)));
        // The other three domains need a row for every cf and pf from 1 to 3, checked only at age
        // 40.
        for (Domain domain : {Domain::Perio, Domain::SoftTissue, Domain::ToothSurfaceLoss})
            for (int cf = 1; cf <= 3; ++cf)
                for (int pf = 1; pf <= 3; ++pf)
                    QVERIFY2(findRagRow(db(), domain, cf, pf, 40), qPrintable(domainName(domain)));
        // Spot checks of the rag value stored on two rows found at age 40.
        QCOMPARE(findRagRow(db(), Domain::Caries, 1, 1, 40)->rag, 1);
        QCOMPARE(findRagRow(db(), Domain::Perio, 3, 1, 40)->rag, 3);
    }

    void theCareCodesCanBeCharted()
    {
        // The course's fee scale is loaded through the services before any code's fee is looked
        // up.
        chart::loadCourseFeeScale(env->services, demoCourse());
        QStringList codes;
        // Gathers each distinct care code named by any row of every domain's table, kept in
        // first-seen order.
        for (Domain domain : CalculationOrder)
            for (const RagRow &row : ratingTable(db(), domain))
                for (const QString &code : careCodesOf(row.dentaction))
                    if (!codes.contains(code))
                        codes << code;
        QVERIFY(codes.size() >= 5);
        for (const QString &code : codes) {
            // Every gathered code must start with 38 and have a fee.
            QVERIFY2(code.startsWith(QLatin1String("38")), qPrintable(code));
            QVERIFY2(chart::feeFor(db(), code), qPrintable(code));
        }
    }

    void patient112HasAnAssessmentInProgressThatRates()
    {
        const int course = demoCourse();
        // The course's open assessment must already be stored (non-zero id), be of type 1 and name
        // a care provider.
        const Assessment a = *openAssessment(db(), course);
        QVERIFY(a.id != 0);
        QCOMPARE(a.number(QStringLiteral("ohatyp")), 1);
        QVERIFY(a.careProvider != 0);
        const std::vector<SurfaceRow> rows = surfaceRows(db(), a.id);
        QVERIFY(rows.size() >= 3);
        // At least one surface row carries a code other than FindingCode, so the course has a
        // proposed treatment as well as findings.
        QVERIFY(std::any_of(rows.begin(), rows.end(), [](const SurfaceRow &r) { return r.code != FindingCode; }));

        // Rating must finish without showing any prompt.
        const RatingResult r = calculateRating(env->services, a.id);
        QVERIFY(env->prompter.shown().empty());
        QCOMPARE(r.of(Domain::Caries).cf, 3);
        for (Domain domain : {Domain::Caries, Domain::Perio, Domain::SoftTissue})
            QVERIFY2(r.of(domain).rag != Rag::None, qPrintable(domainName(domain)));
        // Tooth surface loss is rated exactly when the patient's age on the course reaches
        // ToothSurfaceLossFromAge.
        QCOMPARE(r.of(Domain::ToothSurfaceLoss).rag != Rag::None,
                 patientAgeOnCourse(db(), course) >= ToothSurfaceLossFromAge);
        QVERIFY(!r.careCodes.isEmpty());
        // The rating's care codes match the course's TreatmentNew rows whose code starts with 38,
        // one row per code.
        QCOMPARE(db().scalarInteger(u"SELECT COUNT(*) FROM TreatmentNew WHERE DummyIndex = ? AND TreatmentCode LIKE '38%'",
                                    {course}),
                 qint64(r.careCodes.size()));
    }
};

KEST_TEST(DemoOhaTest)
#include "DemoOhaTest.moc"
