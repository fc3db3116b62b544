/*
 * Drives the patient communication window as a user would: finds widgets by object name, clicks or
 * types into them, then checks labels, the surname list, the prompter and tblContacts2. The
 * fixture, with dentist 2 and patients 101 to 103, is built once. Before each test, init empties
 * tblContacts2 and the prompter, and cleanup destroys the window afterwards, so every test opens a
 * fresh window on an empty table.
 */
#include "people/ContactDetails.h"
#include "people/ui/ContactsWindow.h"
#include "support/TestRegistry.h"
#include "PeopleFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace kest;

class ContactsWindowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::PeopleFixture> m_fixture;
    std::unique_ptr<people::ContactsWindow> m_window;
    test::PeopleFixture &f() { return *m_fixture; }
    test::ScriptedPrompter &prompter() { return f().services.prompter; }

    // Looks up a child of the open window by type and object name.
    template <typename T> T *child(const char *name) { return m_window->findChild<T *>(QString::fromLatin1(name)); }
    void open(int patientId)
    {
        // Replaces any earlier window; patientId 0 opens it with no patient.
        m_window = std::make_unique<people::ContactsWindow>(f().services.services, patientId);
        m_window->show();
    }
    // Finds, among the buttons that share the name Surname_Filter, the one whose text is c, or
    // returns nullptr if none has it.
    QPushButton *letter(QChar c)
    {
        for (QPushButton *button : m_window->findChildren<QPushButton *>(QStringLiteral("Surname_Filter"))) {
            if (button->text() == c)
                return button;
        }
        return nullptr;
    }
    // Reads the surname list's rows top to bottom, as shown.
    QStringList listed()
    {
        QStringList texts;
        for (int row = 0; row < child<QListWidget>("SurnameList")->count(); ++row)
            texts << child<QListWidget>("SurnameList")->item(row)->text();
        return texts;
    }

private slots:
    void initTestCase()
    {
        m_fixture = std::make_unique<test::PeopleFixture>();
        f().clear();
        using P = test::PeopleFixture::Person;
        f().add(P{2, QStringLiteral("Dentist"), QStringLiteral("Ashworth"), QStringLiteral("Helen")});
        f().set(2, QStringLiteral("Title"), QStringLiteral("Dr"));
        f().add(P{101, QStringLiteral("Patient"), QStringLiteral("O'Neil"), QStringLiteral("Seán"), QDate(1970, 1, 2),
                  QStringLiteral("3 Queen's Road"), QStringLiteral("Leeds")});
        f().set(101, QStringLiteral("TheDentist"), 2);
        f().set(101, QStringLiteral("Mobile No"), QStringLiteral("07700 900123"));
        f().add(P{102, QStringLiteral("Patient"), QStringLiteral("O'Brien"), QStringLiteral("Niamh")});
        f().add(P{103, QStringLiteral("Patient"), QStringLiteral("Oakes"), QStringLiteral("Ruby")});
    }
    void cleanupTestCase() { m_fixture.reset(); }
    void init()
    {
        prompter().clear();
        // Clears saved contact rows so each test starts with none, while the people added once
        // stay.
        f().db().exec(u"DELETE FROM tblContacts2");
    }
    void cleanup() { m_window.reset(); }

    void showsThePatientsRecord()
    {
        open(101);
        QCOMPARE(m_window->windowTitle(), QStringLiteral("Patient Communication Details"));
        QCOMPARE(child<QLabel>("PatientName")->text(), QStringLiteral("Seán O'Neil"));
        // The date of birth is shown day first as dd/MM/yyyy, and the address lines are joined by
        // a newline.
        QCOMPARE(child<QLabel>("DateOfBirth")->text(), QStringLiteral("02/01/1970"));
        QCOMPARE(child<QLabel>("Address")->text(), QStringLiteral("3 Queen's Road\nLeeds"));
        QCOMPARE(child<QLabel>("Mobile")->text(), QStringLiteral("07700 900123"));
        // The dentist label is built from the TheDentist person's row as title, forename and
        // surname.
        QCOMPARE(child<QLabel>("Dentist")->text(), QStringLiteral("Dr Helen Ashworth"));
        QVERIFY(child<QPushButton>("Save")->isEnabled());
    }

    void withoutAPatientNothingCanBeSaved()
    {
        open(0);
        // With no patient, saving and the previous-address button are off, while Find stays on so
        // a patient can be looked up.
        QVERIFY(!child<QPushButton>("Save")->isEnabled());
        QVERIFY(!child<QPushButton>("PreviousAddress")->isEnabled());
        QVERIFY(child<QPushButton>("Find")->isEnabled());
    }

    void letterFilterListsAndCountsSurnames()
    {
        open(0);
        QCOMPARE(m_window->findChildren<QPushButton *>(QStringLiteral("Surname_Filter")).size(), 26);
        letter(u'O')->click();
        // The count label shows the number of listed surnames in square brackets.
        QCOMPARE(child<QLabel>("SurnameCount")->text(), QStringLiteral("[3]"));
        // O'Brien and O'Neil come before Oakes, so the apostrophe sorts ahead of letters; each row
        // reads "Surname, Forenames  (id)".
        QCOMPARE(listed(), (QStringList{"O'Brien, Niamh  (102)", "O'Neil, Seán  (101)", "Oakes, Ruby  (103)"}));
        letter(u'Z')->click();
        QCOMPARE(child<QLabel>("SurnameCount")->text(), QStringLiteral("[0]"));
    }

    void prefixWithAnApostropheListsThoseSurnames()
    {
        open(0);
        QLineEdit *prefix = child<QLineEdit>("SurnamePrefix");
        // The apostrophe in the typed prefix must match literally, giving the two O' surnames and
        // not Oakes.
        QTest::keyClicks(prefix, QStringLiteral("O'"));
        QTest::keyClick(prefix, Qt::Key_Return);
        QCOMPARE(child<QLabel>("SurnameCount")->text(), QStringLiteral("[2]"));
        QCOMPARE(listed(), (QStringList{"O'Brien, Niamh  (102)", "O'Neil, Seán  (101)"}));
    }

    void choosingFromTheListShowsThatPatient()
    {
        open(101);
        letter(u'O')->click();
        // Row 2 of the O list is Oakes, so choosing it switches the window to patient 103.
        child<QListWidget>("SurnameList")->setCurrentRow(2);
        QCOMPARE(m_window->patientId(), 103);
        QCOMPARE(child<QLabel>("PatientName")->text(), QStringLiteral("Ruby Oakes"));
    }

    void savingNeedsTheMarkedFields()
    {
        open(101);
        // Category and Position are still at index 0, which counts as not entered, so the save is
        // refused and no row is written.
        child<QPushButton>("Save")->click();
        QCOMPARE(prompter().texts(), QStringList{"Items marked * must be entered"});
        QCOMPARE(f().db().scalarInteger(u"SELECT COUNT(*) FROM tblContacts2"), qint64(0));

        // Index 1 picks a real entry; the recall frequency and the dd/mm/yyyy last visit are
        // parsed into the saved record.
        child<QComboBox>("Category")->setCurrentIndex(1);
        child<QComboBox>("Position")->setCurrentIndex(1);
        child<QLineEdit>("RecallFrequency")->setText(QStringLiteral("6"));
        child<QLineEdit>("LastVisit")->setText(QStringLiteral("03/11/2026"));
        child<QPushButton>("Save")->click();
        QCOMPARE(prompter().texts().last(), QStringLiteral("Patient details now Saved"));
        const people::ContactDetails saved = people::contactDetailsOf(f().db(), 101);
        QCOMPARE(saved.recallFrequency, std::optional<int>(6));
        QCOMPARE(saved.lastVisit, QDate(2026, 11, 3));
        // The saved id is the combo's item data, not its index.
        QCOMPARE(saved.categoryId, child<QComboBox>("Category")->currentData().toInt());
    }

    void anInvalidDateIsRefused()
    {
        open(101);
        child<QComboBox>("Category")->setCurrentIndex(1);
        child<QComboBox>("Position")->setCurrentIndex(1);
        // 31 February is not a date. The message names the box and the text typed, and since it is
        // the only prompt, checking happens before anything is written.
        child<QLineEdit>("LastMail")->setText(QStringLiteral("31/02/2026"));
        child<QPushButton>("Save")->click();
        QCOMPARE(prompter().texts(), QStringList{"Last mail: \"31/02/2026\" is not a date. Please type the date as "
                                                 "dd/mm/yyyy, for example 07/03/2025."});
        QCOMPARE(f().db().scalarInteger(u"SELECT COUNT(*) FROM tblContacts2"), qint64(0));
    }

    void noBoxTakesMoreThanItsColumnHolds()
    {
        open(101);
        child<QComboBox>("Category")->setCurrentIndex(1);
        child<QComboBox>("Position")->setCurrentIndex(1);
        // Reads the width of the Account No column from the schema; the box's maxLength must equal
        // it.
        const int width = int(f().db().scalarInteger(
            u"SELECT CHARACTER_MAXIMUM_LENGTH FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
            u"AND TABLE_NAME = 'tblContacts2' AND COLUMN_NAME = 'Account No'"));
        QLineEdit *account = child<QLineEdit>("AccountNo");
        QCOMPARE(account->maxLength(), width);
        // Types five more characters than fit; the box keeps only the first width of them, and
        // that is what gets saved.
        QTest::keyClicks(account, QString(width + 5, u'7'));
        child<QPushButton>("Save")->click();
        QCOMPARE(prompter().texts(), QStringList{"Patient details now Saved"});
        QCOMPARE(people::contactDetailsOf(f().db(), 101).accountNo, QString(width, u'7'));
    }

    void deletingAsksAndEmptiesTheBoxes()
    {
        open(101);
        child<QComboBox>("Category")->setCurrentIndex(1);
        child<QComboBox>("Position")->setCurrentIndex(1);
        child<QLineEdit>("AccountNo")->setText(QStringLiteral("ACC-1"));
        child<QPushButton>("Save")->click();
        // The Yes answer is queued before Delete is clicked because the question is asked during
        // the click.
        prompter().answerYes();
        child<QPushButton>("Delete")->click();
        QCOMPARE(prompter().shown().back().text, QStringLiteral("Are you sure?"));
        QCOMPARE(prompter().shown().back().title, QStringLiteral("Delete Contact details"));
        QCOMPARE(f().db().scalarInteger(u"SELECT COUNT(*) FROM tblContacts2"), qint64(0));
        // After deleting, the boxes are emptied and the combos go back to index 0.
        QCOMPARE(child<QLineEdit>("AccountNo")->text(), QString());
        QCOMPARE(child<QComboBox>("Category")->currentIndex(), 0);
    }
};

KEST_TEST(ContactsWindowTest)
#include "ContactsWindowTest.moc"
