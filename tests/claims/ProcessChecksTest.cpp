/*
 * Tests processCheck, the checks a claim form must pass before processing, along with
 * isAllowedTypeOfClaim and nameHasDigit, against one ProcessFixture built for the whole test case.
 * Most rows change a few entries on the fixture's form with setEntries, or add course items, and
 * then run the check. Each compares the check's result with every box the scripted prompter
 * recorded, as "title|text" lines. Because the database is shared, tests that add items or fee
 * scale rows remove them before comparing, so a failed comparison does not leave them behind for
 * later tests. init clears the prompter and puts the region back to 1.
 */
#include "ProcessFixture.h"
#include "claims/ProcessChecks.h"
#include "support/FakePlatform.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace kest;
using namespace kest::claims;
using test::money;

namespace {

// Message texts shared by several rows; they are compared character for character with what the
// checks show.
const QString ContractProblem = QStringLiteral("Please check Dentist Contract Number entry, form cannot be processed");
const QString SurnameProblem = QStringLiteral("Please check Surname entry, form cannot be processed");
const QString TitleProblem =
    QStringLiteral("Please check Title entry, max 4 characters allowed, form cannot be processed");
const QString LateCompletion =
    QStringLiteral("Completion date cannot be greater than today's Date. Form will not be processed.");
const QString Over18 = QStringLiteral("Patient is age 18 or Above, please amend. Form will not be processed");
const QString Under18 = QStringLiteral("Patient is under 18 year of age, please amend. Form will not be processed");
const QString WrongType = QStringLiteral("Incorrect Type of cliam selected");
const QString PriorApproval = QStringLiteral(
    "Some treatments for this patient require Prior Approval. Please set RPA flag. Would you like to continue");
const QString IncompleteProblem =
    QStringLiteral("You have indicated that there are incomplete treatments but no treatment found");
const QString AssessmentProblem =
    QStringLiteral("You have selected Assessment & Review an Assessment Date not present");
const QString OralHealthAdvice = QStringLiteral(
    "Please note that you have not indicated that you have offered Best Practice Oral Health Advice to the "
    "patient. Do you wish to continue anyway?");

// What the user saw, one "title|text" per message.
QStringList seen(const test::ScriptedPrompter &prompter)
{
    // A box shown without a title comes out as "|text", which is what box() builds by default.
    QStringList lines;
    for (const auto &shown : prompter.shown())
        lines << shown.title + QLatin1Char('|') + shown.text;
    return lines;
}

QString box(const QString &text, const QString &title = {})
{
    return title + QLatin1Char('|') + text;
}

} // namespace

class ProcessChecksTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::ProcessFixture> f;

    test::ScriptedPrompter &prompter() { return f->services->prompter; }

    // An empty CheckChoices is used unless a test passes its own, as the prior-approval and
    // payment-only tests do.
    bool check(ClaimForm &form, CheckChoices choices = {})
    {
        return processCheck(f->services->services, form, f->course, choices);
    }

private slots:
    // Built once, so every test works on the same database and form; this is why tests restore
    // what they add.
    void initTestCase() { f = std::make_unique<test::ProcessFixture>(); }
    void cleanupTestCase() { f.reset(); }
    void init()
    {
        prompter().clear();
        // Rows set their own region, so each test starts again from region 1.
        f->services->session.region = 1;
    }

    // One entry changed on a form that otherwise passes: the first failing check's box, or none.
    void eachEntryPassesOrShowsItsBox_data()
    {
        QTest::addColumn<QString>("entries");
        QTest::addColumn<int>("region");
        QTest::addColumn<QString>("expected"); // "title|text"; empty: passes without a word

        QTest::newRow("the form as it is") << "" << 1 << "";
        // The contract rows show the length needed by region: four digits pass in region 4 but not
        // in region 1, which takes five, and three digits fail in region 4.
        QTest::newRow("contract of 3 in region 4") << "Contract Number=123" << 4 << box(ContractProblem);
        QTest::newRow("contract of 4 in region 1") << "Contract Number=1234" << 1 << box(ContractProblem);
        QTest::newRow("contract of 4 in region 4") << "Contract Number=1234" << 4 << "";
        QTest::newRow("contract of 5 in region 1") << "Contract Number=12345" << 1 << "";
        QTest::newRow("no dentist") << "Dentist Name=0" << 1
                                    << box(u"Please check Dentist selected entry, form cannot be processed"_qs);
        // Names may hold apostrophes and the digit zero (Sm0th passes) but not other digits, as
        // nameDigits checks on its own.
        QTest::newRow("previous surname with a digit")
            << "PPreviousSurname=Jones2" << 1
            << box(u"Please check Previous Surname entry, form cannot be processed"_qs);
        QTest::newRow("previous surname with an apostrophe") << "PPreviousSurname=O'Brien" << 1 << "";
        QTest::newRow("surname Smith2") << "PSurname=Smith2" << 1 << box(SurnameProblem);
        QTest::newRow("surname Sm0th") << "PSurname=Sm0th" << 1 << "";
        QTest::newRow("surname O'Neil") << "PSurname=O'Neil" << 1 << "";
        QTest::newRow("no surname") << "PSurname=" << 1 << box(SurnameProblem);
        QTest::newRow("forename with a digit") << "PFirst Forename=Ann9" << 1
                                               << box(u"Please check Forenames entry, form cannot be processed"_qs);
        // A forename of a single space is refused like an empty one.
        QTest::newRow("no forename") << "PFirst Forename= " << 1
                                     << box(u"Please check Forenames entry, form cannot be processed"_qs);
        QTest::newRow("title Miss") << "PTitle=Miss" << 1 << "";
        // Miss is four characters and passes; Mstr. is five, so it is refused in a box titled with
        // the typed title in quotes.
        QTest::newRow("title Mstr.") << "PTitle=Mstr." << 1 << box(TitleProblem, u"Title Error \"Mstr.\""_qs);
        // A one-character first address line counts as missing.
        QTest::newRow("address of one character") << "PAddress 1=2" << 1
                                                  << box(u"Top line address missing, form will not be processed"_qs);
        QTest::newRow("no sex") << "PSex=" << 1 << box(u"Please check SEX entry, form cannot be processed"_qs);
        QTest::newRow("no completion date") << "Completion Date=" << 1 << box(u"Must have a Completion Date"_qs);
        // Acceptance is 2026-11-02, so a completion of 2026-11-01 comes before it; a completion
        // the day after today is refused unless Incomplete Treatment is ticked.
        QTest::newRow("completed before accepted")
            << "Completion Date=2026-11-01" << 1
            << box(u"Completion date cannot be less then Acceptance Date. Form will not be processed."_qs);
        QTest::newRow("completion tomorrow") << "Completion Date=2026-12-05" << 1 << box(LateCompletion);
        QTest::newRow("completion tomorrow, treatment incomplete")
            << "Completion Date=2026-12-05;Incomplete Treatment=X" << 1 << "";
        QTest::newRow("examined after completion")
            << "Examination Date=2026-12-02" << 1
            << box(u"Examination Date cannot be greater then Completion Date. Form will not be processed"_qs);
        QTest::newRow("registration and re-registration")
            << "Initial Registration=X;Re-Registration=X" << 1
            << box(u"Either Initial Registration or Re-Registration not both. Form will not be processed"_qs);
        QTest::newRow("adult marked under 18") << "Patient under18=X" << 1 << box(Over18);
        QTest::newRow("child not marked") << "PDOB=2015-03-01" << 1 << box(Under18);
        QTest::newRow("child marked") << "PDOB=2015-03-01;Patient under18=X" << 1 << "";
        // Accepted 02/11/2026: the 18th birthday the day after makes the patient 17.
        QTest::newRow("18 the day after acceptance, not marked") << "PDOB=2008-11-03" << 1 << box(Under18);
        QTest::newRow("18 the day after acceptance, marked") << "PDOB=2008-11-03;Patient under18=X" << 1 << "";
        // Turning 18 on the acceptance date itself counts as 18, so the under-18 mark is refused.
        QTest::newRow("18 on the day of acceptance, marked") << "PDOB=2008-11-02;Patient under18=X" << 1
                                                             << box(Over18);
        // Initial Registration cannot go with Occasional Treatment, and this box has its own
        // title.
        QTest::newRow("registration with occasional treatment")
            << "Initial Registration=X;Occasional Treatment=X" << 1 << box(WrongType, u"Part 3 incorrect"_qs);
        // Other Dentist care passes with both Occasional Treatment and Part NHS ticked.
        QTest::newRow("other dentist, occasional and part NHS")
            << "Other Dentist care=X;Occasional Treatment=X;Part NHS=X" << 1 << "";
        // The surname is checked before the completion date, and only the first failing check
        // speaks.
        QTest::newRow("the first failure is the one shown") << "PSurname=Smith2;Completion Date=" << 1
                                                            << box(SurnameProblem);
    }
    void eachEntryPassesOrShowsItsBox()
    {
        QFETCH(QString, entries);
        QFETCH(int, region);
        QFETCH(QString, expected);
        f->services->session.region = region;
        ClaimForm form = f->form();
        test::setEntries(form, entries);
        // A row passes exactly when it expects no box, and at most one box is ever expected.
        QCOMPARE(check(form), expected.isEmpty());
        QCOMPARE(seen(prompter()), expected.isEmpty() ? QStringList() : QStringList{expected});
    }

    void namesThatPassAreCleanedOnTheForm_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("cleaned");
        // Passing names are cleaned: apostrophes, hyphens and full stops are dropped, spaces and
        // digits are kept, and accents are folded to plain letters.
        QTest::newRow("apostrophe") << "PSurname" << "O'Neil" << "ONeil";
        QTest::newRow("hyphen and space") << "PSurname" << "Lloyd-Davies Ap" << "LloydDavies Ap";
        QTest::newRow("zero kept") << "PSurname" << "Sm0th" << "Sm0th";
        QTest::newRow("accents folded") << "PFirst Forename" << "Siân Zoë" << "Sian Zoe";
        QTest::newRow("previous surname") << "PPreviousSurname" << "St. John" << "St John";
    }
    void namesThatPassAreCleanedOnTheForm()
    {
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(QString, cleaned);
        ClaimForm form = f->form();
        form.setText(column, typed);
        QVERIFY(check(form));
        QCOMPARE(form.text(column), cleaned);
        // The cleaned column is expected among changedColumns, not only altered in memory.
        QVERIFY(form.changedColumns().contains(column));
    }

    void aFailingNameIsLeftAsTyped()
    {
        ClaimForm form = f->form();
        form.setText(u"PPreviousSurname"_qs, u"O'Hara"_qs);
        form.setText(u"PSurname"_qs, u"O'Neil4"_qs);
        // The failing surname is left with its apostrophe, while the previous surname, which
        // passed, has been cleaned.
        QVERIFY(!check(form));
        QCOMPARE(form.text(u"PSurname"_qs), u"O'Neil4"_qs);
        QCOMPARE(form.text(u"PPreviousSurname"_qs), u"OHara"_qs); // checked before the surname
    }

    void typeOfClaimSets_data()
    {
        QTest::addColumn<QString>("ticked");
        QTest::addColumn<bool>("allowed");
        // These sets show the rules: Initial Registration and Re-Registration exclude each other,
        // and Occasional Treatment excludes both Initial Registration and Referral Treatment.
        // Other Dentist care goes alone or with both Occasional Treatment and Part NHS, never with
        // just one of them.
        for (const char *set : {"", "Initial Registration", "Re-Registration", "Other Dentist care",
                                "Occasional Treatment", "Referral Treatment", "Part NHS",
                                "Initial Registration,Part NHS", "Re-Registration,Part NHS",
                                "Occasional Treatment,Part NHS", "Referral Treatment,Part NHS",
                                "Other Dentist care,Occasional Treatment,Part NHS"})
            QTest::addRow("allowed: %s", set) << QString::fromLatin1(set) << true;
        for (const char *set : {"Initial Registration,Occasional Treatment", "Initial Registration,Re-Registration",
                                "Other Dentist care,Part NHS", "Other Dentist care,Occasional Treatment",
                                "Occasional Treatment,Referral Treatment",
                                "Initial Registration,Other Dentist care,Occasional Treatment,Part NHS"})
            QTest::addRow("refused: %s", set) << QString::fromLatin1(set) << false;
    }
    void typeOfClaimSets()
    {
        QFETCH(QString, ticked);
        QFETCH(bool, allowed);
        // A blank form with only these columns ticked, so the result rests on the ticks alone.
        ClaimForm form;
        for (const QString &column : ticked.split(QLatin1Char(','), Qt::SkipEmptyParts))
            form.setTicked(column, true);
        QCOMPARE(isAllowedTypeOfClaim(form), allowed);
    }

    void nameDigits_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("digit");
        QTest::newRow("letters") << "Smith" << false;
        // Zero does not count as a digit; one and nine do.
        QTest::newRow("zero") << "Sm0th" << false;
        QTest::newRow("punctuation") << "O'Neil-Jones." << false;
        QTest::newRow("one") << "1Smith" << true;
        QTest::newRow("nine") << "Smith9" << true;
    }
    void nameDigits()
    {
        QFETCH(QString, name);
        QFETCH(bool, digit);
        QCOMPARE(nameHasDigit(name), digit);
    }

    // Course items against the checks that read them; `answers` scripts the Yes/No questions.
    void courseItemsPassOrShowTheirBoxes_data()
    {
        QTest::addColumn<QString>("items");   // code[:quantity][@table], comma separated
        QTest::addColumn<QString>("entries");
        QTest::addColumn<int>("region");
        QTest::addColumn<QString>("answers"); // "Y"/"N" per question
        QTest::addColumn<bool>("passes");
        QTest::addColumn<QStringList>("expected");

        const QStringList none;
        QTest::newRow("observations needed") << "4001" << "" << 1 << "" << false
            << QStringList{box(u"There are treatment code that require observations, e.g. 4001 "_qs)};
        QTest::newRow("observations given") << "4001" << "Observations=Caries noted" << 1 << "" << true << none;
        // 2751 has RPA set on its fee scale, so a question is asked; Yes lets the check pass and
        // No stops it, and the box is recorded either way.
        QTest::newRow("prior approval, go on") << "2751" << "" << 1 << "Y" << true << QStringList{box(PriorApproval)};
        QTest::newRow("prior approval, stop") << "2751" << "" << 1 << "N" << false << QStringList{box(PriorApproval)};
        QTest::newRow("incomplete without a band")
            << "9164" << "" << 1 << "" << false
            << QStringList{box(IncompleteProblem, u"Incomplete Treatment selected"_qs)};
        // Incomplete treatment (9164) needs the band item 9150 on the course to pass.
        QTest::newRow("incomplete with a band") << "9164,9150:2" << "" << 1 << "" << true << none;
        // The assessment code 9012 needs the date item 9020, but 9020 alone passes.
        QTest::newRow("assessment without its date")
            << "9012" << "" << 1 << "" << false << QStringList{box(AssessmentProblem, u"orthodontic ONLY Codes"_qs)};
        QTest::newRow("assessment with its date") << "9012,9020" << "" << 1 << "" << true << none;
        QTest::newRow("review date alone") << "9020" << "" << 1 << "" << true << none;
        // 9015 with quantity 3 needs 9165 on the course; with quantity 2 it does not.
        QTest::newRow("aesthetic 3 without IOTN") << "9015:3" << "" << 1 << "" << false
                                                  << QStringList{box(u"Aesthetic component must be present"_qs)};
        QTest::newRow("aesthetic 3 with IOTN") << "9015:3,9165" << "" << 1 << "" << true << none;
        QTest::newRow("aesthetic 2 without IOTN") << "9015:2" << "" << 1 << "" << true << none;
        QTest::newRow("guarantee without a band")
            << "9153" << "" << 1 << "" << false
            << QStringList{box(u"Treatment Code not present with Guaranteed Treatment option check"_qs)};
        QTest::newRow("guarantee with a band") << "9153,9150:1" << "" << 1 << "" << true << none;
        // Unlike the form entry checks, the code checks do not stop at the first failure: each
        // failing one shows its box, in this order.
        QTest::newRow("every code check speaks")
            << "9164,9012" << "" << 1 << "" << false
            << QStringList{box(IncompleteProblem, u"Incomplete Treatment selected"_qs),
                           box(AssessmentProblem, u"orthodontic ONLY Codes"_qs)};
        // Items in TreatmentNew are checked only in region 1; the same item in region 2 passes.
        QTest::newRow("chart items checked in region 1")
            << "9012@TreatmentNew" << "" << 1 << "" << false
            << QStringList{box(AssessmentProblem, u"orthodontic ONLY Codes"_qs)};
        QTest::newRow("chart items not checked in region 2") << "9012@TreatmentNew" << "" << 2 << "" << true << none;
        // With no items at all and Occasional Treatment ticked, the check passes.
        QTest::newRow("occasional treatment with treatment") << "" << "Occasional Treatment=X" << 1 << "" << true
                                                             << none;
    }
    void courseItemsPassOrShowTheirBoxes()
    {
        QFETCH(QString, items);
        QFETCH(QString, entries);
        QFETCH(int, region);
        QFETCH(QString, answers);
        QFETCH(bool, passes);
        QFETCH(QStringList, expected);
        // Fee scale rows the items rely on: 2751 is flagged with RPA and 9150 is added as a band;
        // both are deleted after the check.
        f->addFee(u"2751"_qs, money("12"), money("319.10"), u"NHS+B+3"_qs);
        f->db().exec(u"UPDATE FeeScales SET RPA = 1 WHERE Code = '2751'");
        f->addFee(u"9150"_qs, money("3"), money("73.50"), u"NHS+B+2+9150"_qs);
        QStringList added;
        for (const QString &item : items.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            // "9150:2@TreatmentNew" splits into table TreatmentNew, code 9150 and quantity 2; an
            // absent quantity reads 0 and becomes 1, and only 2751 is given a price.
            const QString table = item.section(QLatin1Char('@'), 1);
            const QString code = item.section(QLatin1Char('@'), 0, 0).section(QLatin1Char(':'), 0, 0);
            const int quantity = item.section(QLatin1Char('@'), 0, 0).section(QLatin1Char(':'), 1).toInt();
            f->addItem(code, quantity ? quantity : 1, code == u"2751" ? money("12") : Money(), {}, u"0"_qs, table);
            added << code;
        }
        // Answers are queued in order, one per expected question.
        for (const QChar answer : answers)
            answer == u'Y' ? prompter().answerYes() : prompter().answerNo();
        f->services->session.region = region;
        ClaimForm form = f->form();
        test::setEntries(form, entries);

        // Items and fee rows are removed before any comparison, since a failing QCOMPARE returns
        // at once and would leave them in the shared database.
        const bool passed = check(form);
        for (const QString &code : added)
            f->removeItems(code);
        f->db().exec(u"DELETE FROM FeeScales WHERE Code IN ('2751', '9150')");
        QCOMPARE(passed, passes);
        QCOMPARE(seen(prompter()), expected);
        // Each scripted answer must have been taken, so an expected question that was never asked
        // fails.
        QVERIFY(prompter().allAnswersUsed());
    }

    void flaggedPriorApprovalAsksNothing()
    {
        f->addFee(u"2751"_qs, money("12"), money("319.10"), u"NHS+B+3"_qs);
        f->db().exec(u"UPDATE FeeScales SET RPA = 1 WHERE Code = '2751'");
        f->addItem(u"2751"_qs, 1, money("12"));
        ClaimForm form = f->form();
        // With the second CheckChoices value true, the RPA item passes without a question.
        const bool passed = check(form, {false, true});
        f->removeItems(u"2751"_qs);
        f->db().exec(u"DELETE FROM FeeScales WHERE Code = '2751'");
        QVERIFY(passed);
        QVERIFY(prompter().shown().empty());
    }

    void treatmentClaimedNeedsAnItemWithSomethingToClaim()
    {
        f->removeItems(u"0101"_qs);
        f->addItem(u"0101"_qs, 1, {}, {}, u"0"_qs, {}, 1); // a tooth counts as treatment
        ClaimForm form = f->form();
        // Ticking Referral Treatment makes the check look for an item with something to claim.
        form.setTicked(u"Referral Treatment"_qs, true);
        QVERIFY(check(form));

        // A clinical data item counts a tooth but is not treatment.
        f->removeItems(u"0101"_qs);
        f->addItem(u"9307"_qs, 2, {}, {}, u"0"_qs, {}, 1);
        prompter().clear();
        QVERIFY(!check(form));
        f->removeItems(u"9307"_qs);
        QCOMPARE(seen(prompter()), QStringList{box(u"No Treatment found, form will not be processed"_qs)});
        // A priced 0101 item is put back so later tests on the shared fixture still have one.
        f->addItem(u"0101"_qs, 1, money("1"), money("26.80"));
    }

    void oralHealthAdviceIsAskedForOutsideRegion4_data()
    {
        QTest::addColumn<int>("region");
        QTest::addColumn<QString>("answers");
        QTest::addColumn<bool>("passes");
        // Outside region 4, a course without 9173 raises the oral health question; region 4 asks
        // nothing.
        QTest::newRow("region 1, go on") << 1 << "Y" << true;
        QTest::newRow("region 1, stop") << 1 << "N" << false;
        QTest::newRow("region 4") << 4 << "" << true;
    }
    void oralHealthAdviceIsAskedForOutsideRegion4()
    {
        QFETCH(int, region);
        QFETCH(QString, answers);
        QFETCH(bool, passes);
        // 9173 is removed to raise the question and is added back before the comparisons.
        f->removeItems(u"9173"_qs);
        for (const QChar answer : answers)
            answer == u'Y' ? prompter().answerYes() : prompter().answerNo();
        f->services->session.region = region;
        ClaimForm form = f->form();
        const bool passed = check(form);
        f->addItem(u"9173"_qs);
        QCOMPARE(passed, passes);
        QCOMPARE(seen(prompter()), answers.isEmpty() ? QStringList()
                                                     : QStringList{box(OralHealthAdvice,
                                                                       u"Failed to tick Best practice box"_qs)});
    }

    void aPaymentOnlyRunChecksNothing()
    {
        ClaimForm form = f->form();
        form.setText(u"PSurname"_qs, u"O'Neil2"_qs);
        form.setDate(u"Completion Date"_qs, {});
        // With the first CheckChoices value true, a surname with a digit and no completion date
        // both pass, nothing is shown and the surname is not cleaned.
        QVERIFY(check(form, {true, false}));
        QVERIFY(prompter().shown().empty());
        QCOMPARE(form.text(u"PSurname"_qs), u"O'Neil2"_qs);
    }
};

KEST_TEST(ProcessChecksTest)
#include "ProcessChecksTest.moc"
