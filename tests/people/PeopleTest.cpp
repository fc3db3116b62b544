/*
 * Tests the people functions on their own: payroll-ID allocation from PatNo, the practitioner
 * set-up check, contract and care-plan lookup, duplicate-patient detection and its prompt, and the
 * text built for headings, address blocks and dentist names. The fixture is built once, but init
 * clears it before each test. Every test therefore starts with empty people tables, PatNo at 100
 * and an empty prompter. cleanup fails a test that left scripted answers unused.
 */
#include "people/People.h"
#include "practice/PracticeSettings.h"
#include "support/TestRegistry.h"
#include "PeopleFixture.h"

#include <QTest>

using namespace kest;
using Shown = test::ScriptedPrompter::Shown;

class PeopleTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::PeopleFixture> m_fixture;
    test::PeopleFixture &f() { return *m_fixture; }
    db::Database &db() { return f().db(); }

private slots:
    void initTestCase() { m_fixture = std::make_unique<test::PeopleFixture>(); }
    void cleanupTestCase() { m_fixture.reset(); }
    void cleanup() { f().services.prompter.verifyAllAnswersUsed(); }
    void init() { f().clear(); }

    void payrollIdsComeFromPatNoAndAreNeverGivenTwice()
    {
        // Each call returns the stored PatNo and raises it by one, so after two calls from 100 the
        // stored value is 102.
        QCOMPARE(people::nextPayrollId(db()), 100);
        QCOMPARE(people::nextPayrollId(db()), 101);
        QCOMPARE(practice::getGlobalNumber(db(), QStringLiteral("PatNo")), qint64(102));
    }

    void practitionersNeedADentistAndPatNoOfThree_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("patNo");
        QTest::addColumn<bool>("setUp");
        // With a dentist, PatNo 3 passes and PatNo 2 fails. With only a hygienist type, even PatNo
        // 50 fails.
        QTest::newRow("dentist, PatNo 3") << "Dentist" << 3 << true;
        QTest::newRow("dentist, PatNo 2") << "Dentist" << 2 << false;
        QTest::newRow("hygienist only") << "Hygenist" << 50 << false;
    }
    void practitionersNeedADentistAndPatNoOfThree()
    {
        QFETCH(QString, type);
        QFETCH(int, patNo);
        QFETCH(bool, setUp);
        f().add({2, type, QStringLiteral("Ashworth")});
        db().exec(u"UPDATE tblGlobalSysConfig SET NumberValue = ? WHERE Item = 'PatNo'", {patNo});
        QCOMPARE(people::practitionersSetUp(db()), setUp);
        // The checking form returns the same answer but also shows one message when set-up fails,
        // which the branch below reads back.
        QCOMPARE(people::checkPractitionersSetUp(f().services.services), setUp);
        if (setUp) {
            QVERIFY(f().services.prompter.shown().empty());
        } else {
            QCOMPARE(f().services.prompter.shown().size(), size_t(1));
            const Shown &message = f().services.prompter.shown().front();
            QCOMPARE(message.text, QStringLiteral("Practitioners Must be setup\n\nUnable to carry out the request"));
            QCOMPARE(message.title, QStringLiteral("Contact System Administrator"));
        }
    }

    void carePlanIsTheOrganisationNamedByTheContract_data()
    {
        QTest::addColumn<QString>("contract");
        QTest::addColumn<bool>("isPlan");
        QTest::newRow("care plan") << "Practice Care Plan" << true;
        QTest::newRow("NHS") << "NHS" << false;
        QTest::newRow("no organisation of that name") << "Private" << false;
        QTest::newRow("no contract") << "" << false;
    }
    void carePlanIsTheOrganisationNamedByTheContract()
    {
        QFETCH(QString, contract);
        QFETCH(bool, isPlan);
        // Two organisations exist, so the test shows that the lookup picks the one the contract
        // names, not simply any.
        db().exec(u"INSERT INTO tblOrganisation (`Organisation`) VALUES ('Denplan Essentials'), ('Practice Care Plan')");
        const int plan = int(db().scalarInteger(
            u"SELECT `Organisation ID` FROM tblOrganisation WHERE `Organisation` = 'Practice Care Plan'"));
        f().add({120, QStringLiteral("Patient"), QStringLiteral("Smith")});
        // An empty contract is stored as a missing value, and contractOf still returns an empty
        // string for it.
        f().set(120, QStringLiteral("Contract"), db::SqlValue::textOrNull(contract));
        // carePlanOfCurrentPatient reads the patient from the session, so the session must be set
        // before the call.
        f().services.session.currentPatient = 120;
        QCOMPARE(people::contractOf(db(), 120), contract);
        // The care plan is the organisation's ID, or 0 when the contract names no organisation or
        // is empty.
        QCOMPARE(people::carePlanOfCurrentPatient(f().services.services), isPlan ? plan : 0);
    }

    void aMissingPatientHasNoContractOrPlan()
    {
        QCOMPARE(people::contractOf(db(), 999), QString());
        QCOMPARE(people::carePlanOf(db(), 999), 0);
    }

    void duplicateNeedsSameBirthDateForenamesAndSurnameOnAnotherPatient_data()
    {
        QTest::addColumn<QDate>("born");
        QTest::addColumn<QString>("forenames");
        QTest::addColumn<QString>("surname");
        QTest::addColumn<int>("ownId");
        QTest::addColumn<bool>("duplicate");
        const QDate born(1980, 2, 29);
        QTest::newRow("same person, new row") << born << "Seán" << "O'Neil" << 0 << true;
        QTest::newRow("case of forenames differs") << born << "SEÁN" << "o'neil" << 0 << true;
        // Passing the patient's own ID as ownId keeps the patient from counting as its own
        // duplicate.
        QTest::newRow("the patient itself") << born << "Seán" << "O'Neil" << 150 << false;
        QTest::newRow("other birth date") << QDate(1980, 3, 1) << "Seán" << "O'Neil" << 0 << false;
        QTest::newRow("other forenames") << born << "Sean Paul" << "O'Neil" << 0 << false;
        // Without a birth date nothing is a duplicate, even with matching names.
        QTest::newRow("no birth date") << QDate() << "Seán" << "O'Neil" << 0 << false;
    }
    void duplicateNeedsSameBirthDateForenamesAndSurnameOnAnotherPatient()
    {
        QFETCH(QDate, born);
        QFETCH(QString, forenames);
        QFETCH(QString, surname);
        QFETCH(int, ownId);
        QFETCH(bool, duplicate);
        f().add({150, QStringLiteral("Patient"), QStringLiteral("O'Neil"), QStringLiteral("Seán"), QDate(1980, 2, 29)});
        // This dentist has identical names and the birth date used by the "other birth date" row,
        // which still expects false. So only other patients count.
        f().add({3, QStringLiteral("Dentist"), QStringLiteral("O'Neil"), QStringLiteral("Seán"), QDate(1980, 3, 1)});
        QCOMPARE(people::possibleDuplicate(db(), born, forenames, surname, ownId), duplicate);
    }

    void duplicateAsksWhetherToContinue()
    {
        f().add({150, QStringLiteral("Patient"), QStringLiteral("Smith"), QStringLiteral("Ava"), QDate(2001, 5, 6)});
        auto &prompter = f().services.prompter;
        // Answers are used in order: the first prompt gets No, so the call returns false, and the
        // second gets Yes.
        prompter.answerNo().answerYes();
        QVERIFY(!people::confirmNotDuplicate(f().services.services, QDate(2001, 5, 6), QStringLiteral("Ava"),
                                             QStringLiteral("Smith"), 0));
        QVERIFY(people::confirmNotDuplicate(f().services.services, QDate(2001, 5, 6), QStringLiteral("Ava"),
                                            QStringLiteral("Smith"), 0));
        // A different birth date finds no duplicate, so nothing is asked and the result is true.
        // That is why exactly two prompts are shown.
        QVERIFY(people::confirmNotDuplicate(f().services.services, QDate(2001, 5, 7), QStringLiteral("Ava"),
                                            QStringLiteral("Smith"), 0));
        QCOMPARE(prompter.shown().size(), size_t(2));
        QCOMPARE(prompter.shown()[0].text,
                 QStringLiteral("It appears that this patient may already exist. Would you like to continue anyway?"));
        QCOMPARE(prompter.shown()[0].title, QStringLiteral("Duplicate Patient Found"));
        QCOMPARE(prompter.shown()[0].kind, test::ScriptedPrompter::Kind::YesNo);
    }

    void practiceHeadingHasNameAddressAndNumbers()
    {
        db().exec(u"INSERT INTO `Employee Data` (`Payroll ID`, `Type`, `Title`, `Forenames`, `Surname`, `Address1`, "
                  u"`Town`, `Post Code`, `Telephone No`, `E-Mail`) VALUES (1, 'Practice', '', 'Kestrel Lane', "
                  u"'Dental Practice', '14 Kestrel Lane', 'Leeds', 'LS6 3EX', '0113 496 0321', 'r@k.example')");
        // The empty title is left out. The lines are the name, then the first line, town and post
        // code, then the telephone and email with their labels.
        QCOMPARE(people::practiceHeading(db()),
                 QStringLiteral("Kestrel Lane Dental Practice\n14 Kestrel Lane\nLeeds\nLS6 3EX\n"
                                "Tel: 0113 496 0321\nemail: r@k.example"));
    }

    void addressBlockCapitalisesNamesAndAddress()
    {
        db().exec(u"INSERT INTO `Employee Data` (`Payroll ID`, `Type`, `Title`, `Forenames`, `Surname`, `Address1`, "
                  u"`Address2`, `Town`, `County`, `Post Code`) VALUES (120, 'Patient', 'MRS', 'mary ann', "
                  u"'McKenzie', '12 HIGH STREET', '', 'stratford upon avon', NULL, 'cv37 6aa')");
        // The empty Address2 and missing County are left out. The post code is upper-cased, while
        // the title, names and other lines are capitalised word by word.
        QCOMPARE(people::patientAddressBlock(db(), 120),
                 QStringLiteral("Mrs Mary Ann McKenzie\n12 High Street\nStratford Upon Avon\nCV37 6AA"));
        // A patient who does not exist gives an empty block.
        QCOMPARE(people::patientAddressBlock(db(), 999), QString());
    }

    void capitalisingKeepsDeliberatelyMixedCase_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("capitalised");
        QTest::newRow("upper") << "SMITH" << "Smith";
        // Only the first letter of each word is raised, so the N after the apostrophe stays lower
        // case, while "O'Neil" in the next row keeps its capital.
        QTest::newRow("lower") << "o'neil" << "O'neil";
        QTest::newRow("mixed kept") << "O'Neil MacDonald" << "O'Neil MacDonald";
        QTest::newRow("possessive") << "queen's road" << "Queen's Road";
        QTest::newRow("accents") << "ZOË NÍ BHRIAIN" << "Zoë Ní Bhriain";
        // Leading, trailing and repeated spaces are removed, leaving single spaces between words.
        QTest::newRow("spaces") << "  st   john's  " << "St John's";
    }
    void capitalisingKeepsDeliberatelyMixedCase()
    {
        QFETCH(QString, text);
        QFETCH(QString, capitalised);
        QCOMPARE(people::capitaliseWords(text), capitalised);
    }

    void dentistNameJoinsTitleAndNames()
    {
        db().exec(u"INSERT INTO `Employee Data` (`Payroll ID`, `Type`, `Title`, `Forenames`, `Surname`) "
                  u"VALUES (2, 'Dentist', 'Dr', 'Helen', 'Ashworth'), (3, 'Dentist', NULL, 'Rajiv', 'Mehta')");
        QCOMPARE(people::dentistName(db(), 2), QStringLiteral("Dr Helen Ashworth"));
        // A missing title is left out rather than leaving a leading space; an unknown ID gives an
        // empty name.
        QCOMPARE(people::dentistName(db(), 3), QStringLiteral("Rajiv Mehta"));
        QCOMPARE(people::dentistName(db(), 4), QString());
    }
};

KEST_TEST(PeopleTest)
#include "PeopleTest.moc"
