/*
 * Rates stored oral health assessments through calculateRating on a fixture database and checks
 * the results. It checks the cf, pf and rating of each domain, the overall rating, the recall and
 * review intervals, and the care codes in the result. It also checks the values written to the
 * tblPerio row, the rows of tbl_tmptstcode and the items planned on the course. The fixture is
 * built once for the class and reset before each test, and after each test its scripted prompter
 * must have used every answer. Further tests cover recalculation, lookups by age and table order,
 * missing factors, and a calculation that throws partway through.
 */
#include "OhaFixture.h"
#include "chart/TreatmentItems.h"
#include "db/DbError.h"
#include "oha/RagRating.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace kest;
using namespace kest::oha;

// A full calculation on a small practice: ratings, intervals and care codes
// from the table, the care codes planned on the course, and nothing changed
// when a step fails.
class RagCalculationTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::OhaFixture> f;

    db::Database &db() { return f->db(); }

    // Caries cf 3 (pf 2): red; perio cf 2 (pf 1): amber; soft tissue and tooth
    // surface loss green.
    Assessment ratedAdultAssessment()
    {
        // The largest digit before a plus across these two entries is 3, which is the caries cf
        // checked below.
        Assessment a = f->storedAssessment(f->adultCourse, {"2+", "1+3+"});
        f->setAnswers(a, {{"patfactor", 2}, {"periopatfactor", 1}, {"softisass", 1}, {"stpatfactor", 1},
                          {"toosurlos", 1}, {"tslpatfactor", 1}});
        // With 2 as the highest score among these sextants, perioClinicalFactor gives 2, the perio
        // cf checked below.
        f->setSextants(a, {"0", "1", "2", "1", "0", "0"});
        return a;
    }

    // Reads one value from the assessment's tblPerio row. The column name is quoted with
    // quoteIdentifier and spliced into the text, because a ? parameter can bind only a value, not
    // a column name.
    int stored(const char *column, int id)
    {
        return int(f->count(QStringLiteral("SELECT %1 FROM tblPerio WHERE id = ?")
                                .arg(db::quoteIdentifier(QString::fromLatin1(column))),
                            {id}));
    }

private slots:
    // One fixture serves the whole class; init resets it before each test so no test sees rows
    // left by another.
    void initTestCase() { f = std::make_unique<test::OhaFixture>(); }
    void init() { f->reset(); }
    // Fails the test if any answer scripted on the prompter went unused, which catches an expected
    // prompt that never appeared.
    void cleanup() { f->prompter().verifyAllAnswersUsed(); }
    void cleanupTestCase() { f.reset(); }

    void ratesEachDomainAndPlansTheCareCodes()
    {
        const Assessment a = ratedAdultAssessment();
        const RatingResult r = calculateRating(f->svc(), a.id);

        QCOMPARE(r.of(Domain::Caries).cf, 3);
        QCOMPARE(r.of(Domain::Caries).rag, Rag::Red);
        QCOMPARE(r.of(Domain::Perio).cf, 2);
        QCOMPARE(r.of(Domain::Perio).rag, Rag::Amber);
        QCOMPARE(r.of(Domain::SoftTissue).rag, Rag::Green);
        QCOMPARE(r.of(Domain::ToothSurfaceLoss).rag, Rag::Green);
        // One red domain is enough to make the overall rating red.
        QCOMPARE(r.overall, Rag::Red);
        // The smallest intervals of the rows: recall from oreview at 40.
        QCOMPARE(r.recall, std::optional<int>(6));
        QCOMPARE(r.icReview, std::optional<int>(3));
        // A code given by two domains is recorded once, where it was last added.
        QCOMPARE(r.careCodes, (QStringList{"3811", "3813", "3821", "3801"}));
        // Every factor was answered, so the calculation shows no prompt.
        QVERIFY(f->prompter().shown().empty());

        // Stored with the record's coding: 1 red .. 3 green.
        QCOMPARE(stored("ragcar", a.id), 1);
        // Perio is amber, which the record's coding stores as 2.
        QCOMPARE(stored("ragper", a.id), 2);
        QCOMPARE(stored("ragts", a.id), 3);
        QCOMPARE(stored("ragst", a.id), 3);
        QCOMPARE(stored("recint", a.id), 6);
        QCOMPARE(stored("icmint", a.id), 3);
        // There is one tbl_tmptstcode row per care code, keyed to this assessment, the patient and
        // the dentist.
        QCOMPARE(f->count(u"SELECT COUNT(*) FROM tbl_tmptstcode WHERE perioid = ? AND patid = ? AND dentistid = ?",
                          {a.id, test::OhaFixture::Adult, test::OhaFixture::Dentist}),
                 qint64(4));

        // Both item tables hold the same four codes, listed here in ascending order rather than in
        // the order of r.careCodes.
        const QStringList planned{"3801", "3811", "3813", "3821"};
        QCOMPARE(f->itemCodes("TreatmentNew", f->adultCourse), planned);
        QCOMPARE(f->itemCodes("Treatment", f->adultCourse), planned);
        for (const chart::TreatmentItem &item :
             chart::courseItems(db(), f->adultCourse, chart::ItemTable::TreatmentNew, false))
            QCOMPARE(item.status, chart::PlannedStatus);
        // Reading the codes back from the database also brings each description, here the
        // fixture's "Care 3801".
        const std::vector<CareCode> codes = careCodesOfAssessment(db(), a.id);
        QCOMPARE(codes.size(), size_t(4));
        QCOMPARE(codes.front().code, QStringLiteral("3801"));
        QCOMPARE(codes.front().description, QStringLiteral("Care 3801"));
    }

    void recalculationReplacesTheOldCareItems()
    {
        Assessment a = ratedAdultAssessment();
        calculateRating(f->svc(), a.id);
        // An old care item and an ordinary one; then caries is no longer found.
        QCOMPARE(chart::addItemByCode(f->svc(), {f->adultCourse, "3842", {}, 1, false, {}, false}),
                 chart::AddResult::Added);
        // 0101 is not among the care codes, so the recalculation keeps it while 3842 and the
        // earlier care items go.
        QCOMPARE(chart::addItemByCode(f->svc(), {f->adultCourse, "0101", {}, 1, false, {}, false}),
                 chart::AddResult::Added);
        // Removing the assessment's ToothSurfOHA rows leaves no caries entries, so the next
        // calculation cannot rate caries.
        db().exec(u"DELETE FROM ToothSurfOHA WHERE DummyIndex = ?", {a.id});
        // Clears the prompts of the first calculation so only those of the recalculation are
        // checked.
        f->prompter().clear();

        const RatingResult r = calculateRating(f->svc(), a.id);
        QCOMPARE(f->prompter().texts(),
                 QStringList{"Please select whether caries is present and caries Patient factor"});
        QCOMPARE(r.of(Domain::Caries).rag, Rag::None);
        // With caries unrated, the overall rating falls to the amber of perio.
        QCOMPARE(r.overall, Rag::Amber);
        QCOMPARE(r.careCodes, (QStringList{"3821", "3801"}));
        // The first calculation's 3811 and 3813 and the added 3842 are gone from both tables; 0101
        // and the new codes remain.
        QCOMPARE(f->itemCodes("TreatmentNew", f->adultCourse), (QStringList{"0101", "3801", "3821"}));
        QCOMPARE(f->itemCodes("Treatment", f->adultCourse), (QStringList{"0101", "3801", "3821"}));
        // An unrated domain leaves ragcar NULL rather than keeping the red of the first
        // calculation.
        QVERIFY(db().scalar(u"SELECT ragcar FROM tblPerio WHERE id = ?", {a.id}) == std::nullopt);
    }

    void cariesIntoThePulpRatesWithPatientFactorEight()
    {
        Assessment a = f->storedAssessment(f->adultCourse, {"1+4+"});
        f->setAnswers(a, {{"patfactor", 1}});
        f->prompter().clear();
        const RatingResult r = calculateRating(f->svc(), a.id);
        // The "4+" entry gives cf 4, and pf comes out 8 although patfactor was answered 1.
        QCOMPARE(r.of(Domain::Caries).cf, 4);
        QCOMPARE(r.of(Domain::Caries).pf, 8);
        QVERIFY(r.of(Domain::Caries).row.has_value());
        // The row found for cf 4 and pf 8 supplies 3812, which then appears among the care codes.
        QCOMPARE(r.of(Domain::Caries).row->dentaction, QStringLiteral("3812"));
        QVERIFY(r.careCodes.contains(QStringLiteral("3812")));
    }

    void aChildOfSevenGetsNoToothSurfaceLossRating()
    {
        Assessment a = f->storedAssessment(f->childCourse, {"1+"});
        f->setAnswers(a, {{"patfactor", 1}, {"periopatfactor", 1}, {"softisass", 1}, {"stpatfactor", 1},
                          {"toosurlos", 1}, {"tslpatfactor", 1}});
        QCOMPARE(patientAgeOnCourse(db(), f->childCourse), 7);
        const RatingResult r = calculateRating(f->svc(), a.id);
        // No tooth surface loss row admits age 7, so that domain stays unrated without a prompt
        // and ragts stays NULL.
        QCOMPARE(r.of(Domain::ToothSurfaceLoss).rag, Rag::None);
        QCOMPARE(r.of(Domain::Caries).rag, Rag::Green);
        QVERIFY(f->prompter().shown().empty());
        QVERIFY(db().scalar(u"SELECT ragts FROM tblPerio WHERE id = ?", {a.id}) == std::nullopt);
        // Under 18: the recall interval comes from ureview.
        QCOMPARE(r.recall, std::optional<int>(12));

        // The same answers at 8 rate it.
        db().exec(u"UPDATE `FP17B Header` SET PDOB = '2018-03-01' WHERE PatientNu = ?", {test::OhaFixture::Child});
        QCOMPARE(calculateRating(f->svc(), a.id).of(Domain::ToothSurfaceLoss).rag, Rag::Green);
    }

    void allGreenWithOpenIntervalsShowsTwelve()
    {
        // Every row gets 99 in all three interval columns.
        db().exec(u"UPDATE tbl_ragmat SET icm = 99, ureview = 99, oreview = 99");
        Assessment a = f->storedAssessment(f->adultCourse, {"1+"});
        f->setAnswers(a, {{"patfactor", 1}, {"periopatfactor", 1}, {"softisass", 1}, {"stpatfactor", 1},
                          {"toosurlos", 1}, {"tslpatfactor", 1}});
        // These sextants give perio cf 1.
        f->setSextants(a, {"0", "1", "1", "0", "0", "1"});
        const RatingResult r = calculateRating(f->svc(), a.id);
        QCOMPARE(r.overall, Rag::Green);
        // The smallest interval is 99, which is shown and stored as 12.
        QCOMPARE(r.recall, std::optional<int>(12));
        QCOMPARE(r.icReview, std::optional<int>(12));
        QCOMPARE(stored("recint", a.id), 12);
        QCOMPARE(stored("icmint", a.id), 12);
    }

    void missingFactorsAreNamedInOrderAndLeaveTheDomainsUnrated()
    {
        // This assessment has no caries entries and no answers, so every domain lacks its factors.
        const Assessment a = f->storedAssessment(f->adultCourse);
        const RatingResult r = calculateRating(f->svc(), a.id);
        const std::vector<test::ScriptedPrompter::Shown> &shown = f->prompter().shown();
        // There is one prompt per domain, in the order caries, tooth surface loss, perio, soft
        // tissue.
        QCOMPARE(shown.size(), size_t(4));
        // The tooth surface loss text ends with a space. QCOMPARE is exact, so that space is part
        // of what is checked.
        const std::pair<const char *, const char *> expected[] = {
            {"Caries RAG Score not found", "Please select whether caries is present and caries Patient factor"},
            {"TSL RAG Score not found", "Please select Tooth Surface Loss and Patient factor for Tooth Surface Loss "},
            {"Perio Patient factor missing", "Please select a perio Patient Factor"},
            {"Soft Tissue Patient factor missing", "Please select a Soft Tissue Patient Factor"}};
        for (size_t i = 0; i < shown.size(); ++i) {
            QCOMPARE(shown[i].title, QString::fromLatin1(expected[i].first));
            QCOMPARE(shown[i].text, QString::fromLatin1(expected[i].second));
        }
        for (const DomainRating &d : r.domains)
            QCOMPARE(d.rag, Rag::None);
        QCOMPARE(r.overall, Rag::None);
        QVERIFY(r.careCodes.isEmpty());
        // Nothing is planned on the course when no domain is rated.
        QVERIFY(f->itemCodes("TreatmentNew", f->adultCourse).isEmpty());
    }

    void aDomainWithoutATableRowIsLeftUnrated()
    {
        Assessment a = ratedAdultAssessment();
        f->setAnswers(a, {{"periopatfactor", 3}}); // the table has no perio row with pf 3
        const RatingResult r = calculateRating(f->svc(), a.id);
        QCOMPARE(r.of(Domain::Perio).rag, Rag::None);
        // Once no perio row is found, the perio row's care code 3821 is absent from the result.
        QVERIFY(!r.careCodes.contains(QStringLiteral("3821")));
        // The pf was answered, so a missing table row brings no prompt.
        QVERIFY(f->prompter().shown().empty());
    }

    void cariesRowsAreTakenByAgeInTableOrder()
    {
        // After this delete, only the rows added below exist for caries.
        db().exec(u"DELETE FROM tbl_ragmat WHERE ragdomain = 'caries'");
        f->addRow("caries", "", 2, 2, 1, "3801", 99, 12, 24); // an empty range never matches
        const int teens = f->addRow("caries", "   16-25", 2, 2, 2, "3811", 6, 6, 12);
        const int adults = f->addRow("caries", "   25+", 2, 2, 3, "3812", 3, 3, 6);
        const int late = f->addRow("caries", "   10+", 2, 2, 3, "3813", 3, 3, 6); // read last
        // Each pair is an age and the idx expected, with 0 meaning no row. The first row in table
        // order whose range admits the age wins. At 9 nothing admits. At 16, the strict bounds of
        // 16-25 exclude it, so 10+ matches. At 17, both 16-25 and 10+ admit, and 16-25, read
        // earlier, is taken. At 25, neither 16-25 nor 25+ admits, so 10+ matches again.
        const std::pair<int, int> cases[] = {{9, 0}, {16, late}, {17, teens}, {24, teens}, {25, late}, {26, adults}};
        for (const auto &[age, idx] : cases) {
            // The lookup passes the same 2 and 2 that every added row carries, so only the age
            // range separates the rows.
            const std::optional<RagRow> row = findRagRow(db(), Domain::Caries, 2, 2, age);
            QVERIFY2((row ? row->idx : 0) == idx, qPrintable(QStringLiteral("age %1").arg(age)));
        }
    }

    void aFailedStepLeavesEverythingAsItWas()
    {
        Assessment a = ratedAdultAssessment();
        calculateRating(f->svc(), a.id);
        db().exec(u"UPDATE tblPerio SET patfactor = 1 WHERE id = ?", {a.id}); // caries would now be green
        // These snapshots are taken after the first calculation, and the failing calculation must
        // leave them unchanged.
        const QStringList itemsBefore = f->itemCodes("TreatmentNew", f->adultCourse);
        const qint64 codesBefore = f->count(u"SELECT COUNT(*) FROM tbl_tmptstcode");
        // The care codes are recorded and the old items gone before the new
        // items are written; their claim line then fails.
        db().exec(u"ALTER TABLE Treatment DROP COLUMN CompletionDate");
        QVERIFY_THROWS_EXCEPTION(db::DbError, calculateRating(f->svc(), a.id));
        // Puts the column back before the checks so the item queries below read the usual schema.
        db().exec(u"ALTER TABLE Treatment ADD COLUMN CompletionDate DATE NULL DEFAULT NULL");
        // No transaction is left open after the exception.
        QCOMPARE(db().transactionDepth(), 0);
        QCOMPARE(f->itemCodes("TreatmentNew", f->adultCourse), itemsBefore);
        QCOMPARE(f->itemCodes("Treatment", f->adultCourse), itemsBefore);
        QCOMPARE(f->count(u"SELECT COUNT(*) FROM tbl_tmptstcode"), codesBefore);
        // 3811, recorded when caries was red, is still there exactly once.
        QCOMPARE(f->count(u"SELECT COUNT(*) FROM tbl_tmptstcode WHERE code = '3811'"), qint64(1));
        // ragcar still holds 1 (red) although patfactor would now rate caries green, so the rating
        // update was undone as well.
        QCOMPARE(stored("ragcar", a.id), 1);
    }

    void theTableKeepsTheDentistsCareCodes()
    {
        // This row is added with pf 3, a value no earlier perio row has.
        const int idx = f->addRow("perio", "", 3, 3, 3, "3821", 3, 3, 6);
        // The text holds a quote, a semicolon and a comment marker. It must come back unchanged,
        // and the table must still be there.
        setDentistActions(db(), idx, QStringLiteral("3821+3822'; DROP TABLE tbl_ragmat; --"));
        const std::vector<RagRow> perio = ratingTable(db(), Domain::Perio);
        // The added row comes last in the table's order.
        QCOMPARE(perio.back().idx, idx);
        QCOMPARE(perio.back().dentaction, QStringLiteral("3821+3822'; DROP TABLE tbl_ragmat; --"));
        // Three perio rows remain, the added one among them.
        QCOMPARE(perio.size(), size_t(3));
    }
};

KEST_TEST(RagCalculationTest)
#include "RagCalculationTest.moc"
