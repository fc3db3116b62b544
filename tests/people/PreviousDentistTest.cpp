/*
 * Exercises the previous-dentist functions directly against the database: saving with
 * required-field checks, editing, linking a patient, and deleting after confirmation. Dentists are
 * rows of `Employee Data` with `Type` set to PrevDentist, keyed by the same payroll numbering as
 * patients. Each case starts from cleared data holding patients 120 and 121 and no `FP17B Header`
 * table. A case that needs claim forms creates that table itself, so linking is tested both with
 * the table and without it.
 */
#include "people/People.h"
#include "people/PreviousDentist.h"
#include "support/TestRegistry.h"
#include "PeopleFixture.h"

#include <QTest>

using namespace kest;

class PreviousDentistTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::PeopleFixture> m_fixture;
    test::PeopleFixture &f() { return *m_fixture; }
    db::Database &db() { return f().db(); }
    practice::Services &services() { return f().services.services; }

    // Fills both required fields, surname and full name, plus some optional ones; payrollId keeps
    // its default, so saving it inserts a new row.
    static people::PreviousDentist aDentist()
    {
        people::PreviousDentist dentist;
        dentist.title = QStringLiteral("Dr");
        dentist.surname = QStringLiteral("D'Arcy");
        dentist.fullName = QStringLiteral("Dr K D'Arcy, Minster Dental");
        dentist.address.address1 = QStringLiteral("2 Minster Yard");
        dentist.address.town = QStringLiteral("York");
        dentist.telephone = QStringLiteral("01904 000111");
        return dentist;
    }

private slots:
    void initTestCase() { m_fixture = std::make_unique<test::PeopleFixture>(); }
    void cleanupTestCase() { m_fixture.reset(); }
    void cleanup() { f().services.prompter.verifyAllAnswersUsed(); }
    void init()
    {
        f().clear();
        // Dropped so each case begins without claim forms; linkingSetsThePatientsClaimForms
        // recreates the table when it needs it.
        db().exec(u"DROP TABLE IF EXISTS `FP17B Header`");
        f().add({120, QStringLiteral("Patient"), QStringLiteral("O'Neil"), QStringLiteral("Seán")});
        f().add({121, QStringLiteral("Patient"), QStringLiteral("Smith"), QStringLiteral("Ava")});
    }

    void savingANewDentistTakesAKeyAndTheType()
    {
        // The first save after clearing takes key 100, shows no prompt and stamps the row's Type.
        const std::optional<int> id = people::savePreviousDentist(services(), aDentist());
        QCOMPARE(id, std::optional<int>(100));
        QCOMPARE(f().textOf(100, QStringLiteral("Type")), QStringLiteral("PrevDentist"));
        const auto saved = people::previousDentist(db(), 100);
        QVERIFY(saved.has_value());
        QCOMPARE(saved->fullName, QStringLiteral("Dr K D'Arcy, Minster Dental"));
        QCOMPARE(saved->telephone, QStringLiteral("01904 000111"));
        QVERIFY(f().services.prompter.shown().empty());
    }

    void requiredFieldsAreChecked_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<QString>("fullName");
        // A surname of one space counts as missing, so blank text fails the check just as empty
        // text does.
        QTest::newRow("no surname") << " " << "Minster Dental";
        QTest::newRow("no name line") << "D'Arcy" << "";
    }
    void requiredFieldsAreChecked()
    {
        QFETCH(QString, surname);
        QFETCH(QString, fullName);
        people::PreviousDentist dentist = aDentist();
        dentist.surname = surname;
        dentist.fullName = fullName;
        // A refused save returns nullopt, shows exactly one prompt, writes no PrevDentist row and
        // uses up no key, since the next key is still 100.
        QCOMPARE(people::savePreviousDentist(services(), dentist), std::nullopt);
        QCOMPARE(f().services.prompter.shown().size(), size_t(1));
        QCOMPARE(f().services.prompter.shown()[0].text, QStringLiteral("Items marked * require data"));
        QCOMPARE(f().services.prompter.shown()[0].title, QStringLiteral("Minimum information required"));
        QCOMPARE(db().scalarInteger(u"SELECT COUNT(*) FROM `Employee Data` WHERE `Type` = 'PrevDentist'"), qint64(0));
        QCOMPARE(people::nextPayrollId(db()), 100);
    }

    void editingKeepsTheKey()
    {
        people::PreviousDentist dentist = aDentist();
        // Keeping the returned key makes the second save update that row instead of inserting
        // another.
        dentist.payrollId = *people::savePreviousDentist(services(), dentist);
        dentist.address.address1 = QStringLiteral("3 Minster Yard");
        QCOMPARE(people::savePreviousDentist(services(), dentist), std::optional<int>(dentist.payrollId));
        QCOMPARE(people::previousDentists(db()).size(), size_t(1));
        QCOMPARE(people::previousDentists(db())[0].address.address1, QStringLiteral("3 Minster Yard"));
    }

    void linkingSetsThePatientWithoutClaimFormsTable()
    {
        const int id = *people::savePreviousDentist(services(), aDentist());
        // Only patient 120 is linked; 121 reads 0, meaning no previous dentist.
        people::linkPreviousDentist(db(), 120, id);
        QCOMPARE(people::previousDentistOf(db(), 120), id);
        QCOMPARE(people::previousDentistOf(db(), 121), 0);
    }

    void linkingSetsThePatientsClaimForms()
    {
        db().exec(u"CREATE TABLE `FP17B Header` (`id` INT AUTO_INCREMENT PRIMARY KEY, `PatientNu` INT, "
                  u"`prevdentnu` INT)");
        // Patient 120 has one claim with no dentist and one naming dentist 7, and patient 121 has
        // one naming 7. After linking, both of 120's rows carry the new id whatever they held
        // before, while 121's row keeps 7.
        db().exec(u"INSERT INTO `FP17B Header` (`PatientNu`, `prevdentnu`) VALUES (120, NULL), (120, 7), (121, 7)");
        const int id = *people::savePreviousDentist(services(), aDentist());
        people::linkPreviousDentist(db(), 120, id);
        QCOMPARE(people::previousDentistOf(db(), 120), id);
        QCOMPARE(db().scalarInteger(u"SELECT COUNT(*) FROM `FP17B Header` WHERE `PatientNu` = 120 AND `prevdentnu` = ?",
                                    {id}),
                 qint64(2));
        QCOMPARE(db().scalarInteger(u"SELECT `prevdentnu` FROM `FP17B Header` WHERE `PatientNu` = 121"), qint64(7));
    }

    void deletingAsksFirstAndRemovesOnlyThatDentist()
    {
        const int id = *people::savePreviousDentist(services(), aDentist());
        // Three answers are queued: No refuses the first delete, Yes allows the second, and the
        // third is used by the delete of patient 120. cleanup requires all three to be consumed,
        // so that delete must still ask.
        f().services.prompter.answerNo().answerYes().answerYes();
        QVERIFY(!people::deletePreviousDentist(services(), id));
        QVERIFY(people::previousDentist(db(), id).has_value());
        QVERIFY(people::deletePreviousDentist(services(), id));
        QVERIFY(!people::previousDentist(db(), id).has_value());
        QCOMPARE(f().services.prompter.shown()[0].text, QStringLiteral("Are you sure?"));
        QCOMPARE(f().services.prompter.shown()[0].title, QStringLiteral("Delete record"));
        // Passing a patient's key must not remove the patient, whose surname survives.
        people::deletePreviousDentist(services(), 120);
        QCOMPARE(f().textOf(120, QStringLiteral("Surname")), QStringLiteral("O'Neil"));
    }
};

KEST_TEST(PreviousDentistTest)
#include "PreviousDentistTest.moc"
