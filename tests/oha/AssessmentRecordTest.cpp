/*
 * Tests the oral health assessment record through the functions the screen calls: opening a
 * course's assessment, the checks and messages of the assessment and risk saves, the tooth surface
 * rows, the sextants, the two deletes, the column checks and the option lists. One fixture is
 * built for the whole class and reset before each test. Its scripted prompter replies to questions
 * in the order they are queued. After every test, cleanup checks that each queued reply was used,
 * so a test that expects a question the code never asks fails.
 */
#include "OhaFixture.h"
#include "chart/FeeScales.h"
#include "chart/Perio.h"
#include "oha/OptionLists.h"
#include "support/TestRegistry.h"

#include <QTest>
#include <stdexcept>

using namespace kest;
using namespace kest::oha;

// The record as the screen keeps it: opening, the checks and messages of its
// two saves, the surface rows, the two deletes and the option lists.
class AssessmentRecordTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::OhaFixture> f;

    db::Database &db() { return f->db(); }
    test::ScriptedPrompter &prompter() { return f->prompter(); }
    // Counts every tblPerio row of any course, so checks of zero or one rely on init's reset
    // having emptied the table.
    qint64 assessments() { return f->count(u"SELECT COUNT(*) FROM tblPerio"); }

    // Fills the answers that saveAssessmentTab accepts, as theAssessmentTabStoresItsAnswers shows,
    // so each refusal test can break exactly one of them.
    Assessment completeAnswers()
    {
        Assessment a = *openAssessment(db(), f->adultCourse);
        a.setNumber(QStringLiteral("ohatyp"), 1);
        a.setNumber(QStringLiteral("patfactor"), 2);
        a.setFlag(QStringLiteral("declaration"), true);
        a.setFlag(QStringLiteral("edentate"), false);
        a.setText(QStringLiteral("curprodes"), QStringLiteral("2+3+"));
        // Holds both quote kinds so the read back at the end shows the text is stored as a value,
        // unchanged.
        a.setText(QStringLiteral("curprodes_other"), QStringLiteral("O'Neil's \"loose\" crown"));
        return a;
    }

    // Joins the latest message's title and text with ": ", so one string checks both; an empty
    // title gives a leading ": ", as in the second delete case's done message.
    QString lastShown() const
    {
        const auto &shown = f->prompter().shown();
        return shown.empty() ? QString() : shown.back().title + QStringLiteral(": ") + shown.back().text;
    }

private slots:
    void initTestCase() { f = std::make_unique<test::OhaFixture>(); }
    void init() { f->reset(); }
    // Fails the test if a reply queued with answerYes or answerNo was never asked for.
    void cleanup() { prompter().verifyAllAnswersUsed(); }
    void cleanupTestCase() { f.reset(); }

    void opensTheCoursesLatestAssessmentNotAToothRow()
    {
        // With no stored assessment, the course still opens as a new record with id 0 that carries
        // the course's patient and care provider.
        const std::optional<Assessment> fresh = openAssessment(db(), f->adultCourse);
        QVERIFY(fresh);
        QCOMPARE(fresh->id, 0);
        QCOMPARE(fresh->patient, int(test::OhaFixture::Adult));
        QCOMPARE(fresh->careProvider, int(test::OhaFixture::Dentist));
        // An unknown course gives no assessment at all rather than an empty one.
        QVERIFY(!openAssessment(db(), 999999));

        // Saving the BPE scores through the chart stores a row for the course before the tooth row
        // below is added.
        chart::saveBpe(db(), *chart::loadChartCourse(db(), f->adultCourse), {"1", "2", "3", "0", "1", "4"});
        // A periodontal tooth record of the course comes later and names a tooth.
        db().exec(u"INSERT INTO tblPerio (ChartIndex, ExamNu, Patid, theTooth) VALUES (?, 1, ?, 'UR6')",
                  {f->adultCourse, test::OhaFixture::Adult});
        // The opened record has an id and the sixth BPE score "4". The row it names has no tooth,
        // so the later 'UR6' row was not the one chosen.
        const Assessment opened = *openAssessment(db(), f->adultCourse);
        QVERIFY(opened.id != 0);
        QCOMPARE(opened.sextants[5], QStringLiteral("4"));
        QCOMPARE(f->count(u"SELECT COUNT(*) FROM tblPerio WHERE id = ? AND theTooth IS NULL", {opened.id}), qint64(1));
    }

    // The checks run in a fixed order and stop at the first failure: care provider first with no
    // question, then the declaration question, then the patient factor.
    void theAssessmentTabIsCheckedInOrder()
    {
        Assessment a = completeAnswers();
        a.careProvider = 0;
        QCOMPARE(saveAssessmentTab(f->svc(), a), SaveOutcome::Refused);
        QCOMPARE(lastShown(), QStringLiteral("Care provider needed: Please select a Care provider"));

        a.careProvider = test::OhaFixture::Dentist;
        a.setFlag(QStringLiteral("declaration"), false);
        // The reply to the declaration question; No refuses the save.
        prompter().answerNo();
        QCOMPARE(saveAssessmentTab(f->svc(), a), SaveOutcome::Refused);
        QCOMPARE(lastShown(), QStringLiteral("Declaration not given: You have not checked the Declaration box, "
                                             "Was that your intention"));

        a.setNumber(QStringLiteral("patfactor"), 0);
        // Yes lets the missing declaration through, so the patient factor check is reached and
        // refuses.
        prompter().answerYes();
        QCOMPARE(saveAssessmentTab(f->svc(), a), SaveOutcome::Refused);
        QCOMPARE(lastShown(), QStringLiteral("Unable to save information: Please select a Patient factor. "
                                             "Record not saved"));
        // None of the three refusals wrote a row or gave the record an id.
        QCOMPARE(assessments(), qint64(0));
        QCOMPARE(a.id, 0);
    }

    void theAssessmentTabStoresItsAnswers()
    {
        Assessment a = completeAnswers();
        // The risk answer is set but the assessment tab save leaves it out; the stored value is
        // read back as 0 below.
        a.setNumber(QStringLiteral("ragcarohr"), 2); // a risk answer: not the assessment tab's
        QCOMPARE(saveAssessmentTab(f->svc(), a), SaveOutcome::Saved);
        QCOMPARE(lastShown(), QStringLiteral("Save information: Saved successfully"));
        QVERIFY(a.id != 0);

        const Assessment stored = *loadAssessment(db(), a.id);
        QCOMPARE(stored.course, f->adultCourse);
        QCOMPARE(stored.chart, f->adultCourse);
        QCOMPARE(stored.number(QStringLiteral("ohatyp")), 1);
        QCOMPARE(stored.number(QStringLiteral("patfactor")), 2);
        QVERIFY(stored.flag(QStringLiteral("declaration")));
        // A true flag is stored in the column as -1.
        QCOMPARE(f->count(u"SELECT declaration FROM tblPerio WHERE id = ?", {a.id}), qint64(-1));
        QVERIFY(!stored.flag(QStringLiteral("edentate")));
        QCOMPARE(stored.text(QStringLiteral("curprodes")), QStringLiteral("2+3+"));
        QCOMPARE(stored.text(QStringLiteral("curprodes_other")), QStringLiteral("O'Neil's \"loose\" crown"));
        QCOMPARE(stored.number(QStringLiteral("ragcarohr")), 0);
        QCOMPARE(stored.careProvider, int(test::OhaFixture::Dentist));

        // Saving again changes the same row.
        a.setNumber(QStringLiteral("ohatyp"), 3);
        // The record now has an id, so the second save updates that row instead of adding one; the
        // count stays at 1.
        QCOMPARE(saveAssessmentTab(f->svc(), a), SaveOutcome::Saved);
        QCOMPARE(assessments(), qint64(1));
        QCOMPARE(loadAssessment(db(), a.id)->number(QStringLiteral("ohatyp")), 3);
    }

    void aRefusedWriteSaysSoAndLeavesTheRecordNew()
    {
        Assessment a = completeAnswers();
        // Dropping a column makes the write fail.
        db().exec(u"ALTER TABLE tblPerio DROP COLUMN curprodes_other");
        QCOMPARE(saveAssessmentTab(f->svc(), a), SaveOutcome::Failed);
        // The column is restored right after the failing call and before any check, so a failed
        // check cannot leave the schema broken for later tests.
        db().exec(u"ALTER TABLE tblPerio ADD COLUMN curprodes_other VARCHAR(255) NULL DEFAULT NULL");
        QCOMPARE(lastShown(), QStringLiteral("Error saving: Problem saving info. Please check and try again"));
        QCOMPARE(a.id, 0);
        QCOMPARE(assessments(), qint64(0));
        // The failed write leaves no transaction open.
        QCOMPARE(db().transactionDepth(), 0);
    }

    void theRiskTabNeedsACariesOverrideReason()
    {
        Assessment a = completeAnswers();
        a.setFlag(QStringLiteral("ragcarovri"), true);
        a.setNumber(QStringLiteral("ragcarohr"), 2);
        // A caries override without a reason is refused before anything is stored.
        QCOMPARE(saveRiskTab(f->svc(), a), SaveOutcome::Refused);
        QCOMPARE(lastShown(), QStringLiteral("Give reason: You must provide a RAG caries override reason"));
        QCOMPARE(assessments(), qint64(0));

        a.setText(QStringLiteral("ragcarovrirea"), QStringLiteral("Patient moving abroad"));
        // Overrides of other areas with no reason given do not block the save.
        a.setFlag(QStringLiteral("ragperovri"), true); // other overrides are not held up
        a.setFlag(QStringLiteral("recintovri"), true);
        a.setNumber(QStringLiteral("recintovriint"), 9);
        a.setDate(QStringLiteral("treadat"), QDate(2026, 12, 1));
        a.setNumber(QStringLiteral("referredto"), 2);
        QCOMPARE(saveRiskTab(f->svc(), a), SaveOutcome::Saved);
        const Assessment stored = *loadAssessment(db(), a.id);
        QVERIFY(stored.flag(QStringLiteral("ragcarovri")));
        QCOMPARE(stored.number(QStringLiteral("ragcarohr")), 2);
        QCOMPARE(stored.text(QStringLiteral("ragcarovrirea")), QStringLiteral("Patient moving abroad"));
        QCOMPARE(stored.number(QStringLiteral("recintovriint")), 9);
        QCOMPARE(stored.date(QStringLiteral("treadat")), QDate(2026, 12, 1));
        QCOMPARE(stored.number(QStringLiteral("referredto")), 2);
        // The assessment tab's answers wait for its own save.
        QCOMPARE(stored.number(QStringLiteral("ohatyp")), 0);

        // A coded reason alone, with no free text, satisfies the caries override check.
        Assessment coded = *openAssessment(db(), f->adultCourse);
        coded.setFlag(QStringLiteral("ragcarovri"), true);
        coded.setNumber(QStringLiteral("ragcarovrireaval"), 1);
        QVERIFY(overrideReasonsGiven(f->svc(), coded));
    }

    void surfaceRowsKeepOneFindingPerSection()
    {
        chart::loadCourseFeeScale(f->svc(), f->adultCourse);
        Assessment a = *openAssessment(db(), f->adultCourse);
        SurfaceEntry finding;
        finding.tooth = QStringLiteral("36");
        finding.section = 5;
        finding.caripres = QStringLiteral("1+");
        // The new record has no id yet, so the first surface save stores the assessment first.
        const int first = saveToothSurface(f->svc(), a, finding);
        QVERIFY(a.id != 0); // stored so that the row can name it
        finding.caripres = QStringLiteral("1+3+");
        finding.unerupted = true;
        // A finding on the same tooth and section updates its row and returns the same id: 36
        // section 5 goes from "1+" to "1+3+" and becomes unerupted.
        QCOMPARE(saveToothSurface(f->svc(), a, finding), first);
        finding.section = 6;
        // A different section gets a row of its own.
        saveToothSurface(f->svc(), a, finding);

        SurfaceEntry proposed;
        proposed.tooth = QStringLiteral("36");
        proposed.section = 5;
        proposed.code = QStringLiteral("3811");
        // A treatment code on the same tooth and section gets its own row, apart from the finding;
        // saving it again returns that row's id.
        const int treatment = saveToothSurface(f->svc(), a, proposed);
        QCOMPARE(saveToothSurface(f->svc(), a, proposed), treatment);

        const std::vector<SurfaceRow> rows = surfaceRows(db(), a.id);
        // Three rows in all: the section 5 finding, the section 5 treatment and the section 6
        // finding.
        QCOMPARE(rows.size(), size_t(3));
        QCOMPARE(rows[0].code, FindingCode);
        QCOMPARE(rows[0].caripres, QStringLiteral("1+3+"));
        QVERIFY(rows[0].unerupted);
        QCOMPARE(rows[1].code, QStringLiteral("3811"));
        QCOMPARE(rows[1].shortMsg, QStringLiteral("Care 3811"));
        QCOMPARE(rows[2].section, 6);
        // Every row hangs on the record's claim form with type '99' and a tooth notation count of
        // 1.
        QCOMPARE(f->count(u"SELECT COUNT(*) FROM ToothSurfOHA WHERE Type = '99' AND TeethNotationCount = 1 AND "
                          u"`FP17B HeaderIndex` = ?",
                          {a.claimForm}),
                 qint64(3));

        // Removal needs the row to belong to the given assessment; the wrong assessment id removes
        // nothing.
        QVERIFY(!removeSurfaceRow(db(), a.id + 1, treatment));
        QVERIFY(removeSurfaceRow(db(), a.id, treatment));
        QCOMPARE(surfaceRows(db(), a.id).size(), size_t(2));

        SurfaceEntry wrong = finding;
        // A tooth named in the letter form is refused; these rows take the two digit form, as in
        // "36".
        wrong.tooth = QStringLiteral("LL6");
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, saveToothSurface(f->svc(), a, wrong));
        wrong = finding;
        // Sections run up to SurfaceSections; one past the end is refused.
        wrong.section = SurfaceSections + 1;
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, saveToothSurface(f->svc(), a, wrong));
    }

    void theSextantsGoToTheRecordAndTheCourse()
    {
        Assessment a = *openAssessment(db(), f->adultCourse);
        // An empty score is kept as empty, not turned into a number.
        a.sextants = {"3", "2", "", "1", "0", "4"};
        a.sextantMarkers[1] = 255;
        saveSextants(db(), a, f->svc().clock.now());
        const Assessment stored = *loadAssessment(db(), a.id);
        QCOMPARE(stored.sextants, a.sextants);
        QCOMPARE(stored.sextantMarkers[1], 255);
        // The same six scores are written to the course's BPE as well as to the record.
        QCOMPARE(chart::loadChartCourse(db(), f->adultCourse)->bpe, a.sextants);
    }

    void bothDeletesAskThenTakeTheWholeAssessment()
    {
        struct Case {
            DeleteQuestion question;
            const char *title;
            const char *text;
            const char *done;
        };
        // Each question has its own title, text and closing message. The second closing message
        // has an empty title, so lastShown starts it with ": ".
        const Case cases[] = {
            {DeleteQuestion::CompleteRecord, "Delete record", "Are you sure you wish to delete the complete record?",
             "Delete Record: Information Deleted Successfully"},
            {DeleteQuestion::WithPerioAndRisk, "Delete this record",
             "Are you sure? This will also delete data recorded in the perio and Risk/Screening section. click Yes "
             "to continue",
             ": Record delete successfully"}};
        for (const Case &c : cases) {
            // Each case starts from a fresh database, so the first delete cannot affect the
            // second.
            f->reset();
            // A second assessment on another course, with its own surface row and test code row,
            // must survive the delete.
            Assessment a = f->storedAssessment(f->adultCourse, {"1+", "2+"});
            Assessment other = f->storedAssessment(f->childCourse, {"3+"});
            db().exec(u"INSERT INTO tbl_tmptstcode (perioid, code) VALUES (?, '3801'), (?, '3801')", {a.id, other.id});

            // Answering No leaves both records in place and returns false.
            prompter().answerNo();
            QVERIFY(!deleteAssessment(f->svc(), a.id, c.question));
            QCOMPARE(prompter().shown().back().kind, test::ScriptedPrompter::Kind::BeforeRemoving);
            QCOMPARE(prompter().shown().back().title, QString::fromLatin1(c.title));
            QCOMPARE(prompter().shown().back().text, QString::fromLatin1(c.text));
            QCOMPARE(assessments(), qint64(2));

            prompter().answerYes();
            QVERIFY(deleteAssessment(f->svc(), a.id, c.question));
            QCOMPARE(lastShown(), QString::fromLatin1(c.done));
            QVERIFY(!loadAssessment(db(), a.id));
            // Yes removes the record, its surface rows and its test code rows, but only those of
            // that record.
            QCOMPARE(f->count(u"SELECT COUNT(*) FROM ToothSurfOHA WHERE DummyIndex = ?", {a.id}), qint64(0));
            QCOMPARE(f->count(u"SELECT COUNT(*) FROM tbl_tmptstcode WHERE perioid = ?", {a.id}), qint64(0));
            QCOMPARE(surfaceRows(db(), other.id).size(), size_t(1));
            QCOMPARE(f->count(u"SELECT COUNT(*) FROM tbl_tmptstcode WHERE perioid = ?", {other.id}), qint64(1));
        }
        // Id 0 returns false.
        QVERIFY(!deleteAssessment(f->svc(), 0, DeleteQuestion::CompleteRecord));
    }

    void answersAreCheckedByColumnAndKind()
    {
        Assessment a;
        // Reading a flag column as a number throws; each column has one kind.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, a.number(QStringLiteral("declaration")));
        // A name that is not a known column throws before any SQL is built.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, a.setNumber(QStringLiteral("ohatyp; DROP"), 1));
        // Text is cut to 255 characters, the length the check at the end of
        // aRefusedWriteSaysSoAndLeavesTheRecordNew gives the column.
        a.setText(QStringLiteral("curprodes_other"), QString(300, QLatin1Char('x')));
        QCOMPARE(a.text(QStringLiteral("curprodes_other")).size(), 255);
        // Every column the record knows must exist in tblPerio under the same name.
        for (const AssessmentColumn &column : assessmentColumns())
            QVERIFY2(f->count(u"SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                              u"AND TABLE_NAME = 'tblPerio' AND COLUMN_NAME = ?",
                              {column.name})
                         == 1,
                     qPrintable(column.name));
    }

    void optionListsComeInCodeOrder()
    {
        // Rows are inserted out of code order, with a row of another item, to show both the sort
        // and the filter.
        db().exec(u"INSERT INTO tblGlobalSysConfig (Item, TextValue, NumberValue) VALUES "
                  u"('plaqcon', 'Poor', 3), ('plaqcon', 'Good', 1), ('plaqcon', 'Fair', 2), ('reslev', 'None', 1)");
        // Only the item's three rows come back, sorted by code: Good 1, Fair 2, Poor 3.
        const std::vector<Option> options = optionList(db(), QStringLiteral("plaqcon"));
        QCOMPARE(options.size(), size_t(3));
        QCOMPARE(options.front().caption, QStringLiteral("Good"));
        QCOMPARE(options.back().code, 3);
        QCOMPARE(captionOf(options, 2), QStringLiteral("Fair"));
        // A code with no option gives an empty caption.
        QCOMPARE(captionOf(options, 9), QString());
        // Only known option list names are accepted.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, optionList(db(), QStringLiteral("PatNo")));
        QCOMPARE(optionListNames().size(), 28);
    }
};

KEST_TEST(AssessmentRecordTest)
#include "AssessmentRecordTest.moc"
