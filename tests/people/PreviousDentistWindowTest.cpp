/*
 * Drives the previous-dentist window for patient 120 with two dentists already saved, Evans first
 * and D'Arcy second. It checks the dentist list, that choosing a row links it and that saving or
 * deleting updates the list. Each case recreates `FP17B Header` with one empty claim for 120 and
 * one for 121, so it can also see which claims a link changes. cleanup checks that every queued
 * answer was used, then destroys the window before the next case.
 */
#include "people/PreviousDentist.h"
#include "people/ui/PreviousDentistWindow.h"
#include "support/TestRegistry.h"
#include "PeopleFixture.h"
#include "support/WindowLookup.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace kest;

class PreviousDentistWindowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::PeopleFixture> m_fixture;
    // Held as a member so cleanup can destroy it after checking the prompter, whatever the case
    // did.
    std::unique_ptr<people::PreviousDentistWindow> m_window;
    test::PeopleFixture &f() { return *m_fixture; }
    // Keys returned when init saves the two dentists, so cases can compare links without
    // hard-coding numbers.
    int m_darcy = 0;
    int m_evans = 0;

    template <typename T> T *child(const char *name) { return test::child<T>(m_window.get(), QString::fromLatin1(name)); }
    void open()
    {
        m_window = std::make_unique<people::PreviousDentistWindow>(f().services.services, 120);
        m_window->show();
    }
    // Saves a dentist with only the two required fields and a telephone, and dereferences the
    // result on the assumption that the save succeeds.
    int addDentist(const QString &surname, const QString &fullName, const QString &telephone)
    {
        people::PreviousDentist dentist;
        dentist.surname = surname;
        dentist.fullName = fullName;
        dentist.telephone = telephone;
        return *people::savePreviousDentist(f().services.services, dentist);
    }

private slots:
    void initTestCase() { m_fixture = std::make_unique<test::PeopleFixture>(); }
    void cleanupTestCase() { m_fixture.reset(); }
    void init()
    {
        f().clear();
        f().db().exec(u"DROP TABLE IF EXISTS `FP17B Header`");
        f().db().exec(u"CREATE TABLE `FP17B Header` (`id` INT AUTO_INCREMENT PRIMARY KEY, `PatientNu` INT, "
                      u"`prevdentnu` INT)");
        // Only PatientNu is given, so both claims start with a NULL prevdentnu.
        f().db().exec(u"INSERT INTO `FP17B Header` (`PatientNu`) VALUES (120), (121)");
        f().add({120, QStringLiteral("Patient"), QStringLiteral("O'Neil"), QStringLiteral("Seán")});
        m_evans = addDentist(QStringLiteral("Evans"), QStringLiteral("Evans & Partners, Bath"), QStringLiteral("01225 1"));
        m_darcy = addDentist(QStringLiteral("D'Arcy"), QStringLiteral("Dr K D'Arcy, Minster Dental"),
                             QStringLiteral("01904 2"));
    }
    void cleanup()
    {
        f().services.prompter.verifyAllAnswersUsed();
        m_window.reset();
    }

    void choosingADentistShowsAndLinksIt()
    {
        open();
        QListWidget *list = child<QListWidget>("Dentists");
        QCOMPARE(list->count(), 2);
        // D'Arcy is at row 0 although saved second, so the list is not in key order; "Dr K
        // D'Arcy…" sorts before "Evans…" by full name.
        QCOMPARE(list->item(0)->text(), QStringLiteral("Dr K D'Arcy, Minster Dental"));
        // Selecting a row without pressing any button shows the dentist, links it to patient 120
        // and stamps 120's claim only; 121's claim stays NULL.
        list->setCurrentRow(1);
        QCOMPARE(child<QLineEdit>("Telephone")->text(), QStringLiteral("01225 1"));
        QCOMPARE(people::previousDentistOf(f().db(), 120), m_evans);
        QCOMPARE(f().db().scalarInteger(u"SELECT prevdentnu FROM `FP17B Header` WHERE PatientNu = 120"),
                 qint64(m_evans));
        QCOMPARE(f().db().scalar(u"SELECT prevdentnu FROM `FP17B Header` WHERE PatientNu = 121"), std::nullopt);
        // The label shows rich text, so the ampersand in the name appears escaped as &amp; in its
        // text.
        QVERIFY(child<QLabel>("LinkedDentist")->text().contains(QStringLiteral("Evans &amp; Partners, Bath")));
    }

    void openingShowsTheLinkedDentist()
    {
        // With a link already stored, opening selects that dentist's row and fills the boxes from
        // it.
        f().set(120, QStringLiteral("prevdentnu"), m_darcy);
        open();
        QCOMPARE(child<QListWidget>("Dentists")->currentRow(), 0);
        QCOMPARE(child<QLineEdit>("Surname")->text(), QStringLiteral("D'Arcy"));
        QCOMPARE(child<QLineEdit>("Telephone")->text(), QStringLiteral("01904 2"));
    }

    void aNewDentistNeedsTheMarkedFieldsAndIsLinkedWhenSaved()
    {
        open();
        child<QPushButton>("New")->click();
        QTest::keyClicks(child<QLineEdit>("Surname"), QStringLiteral("Patel"));
        // Surname alone is not enough: the missing full name triggers the required-data prompt and
        // nothing is saved.
        child<QPushButton>("Save")->click();
        QCOMPARE(f().services.prompter.texts(), QStringList{"Items marked * require data"});
        QCOMPARE(f().services.prompter.shown()[0].title, QStringLiteral("Minimum information required"));

        QTest::keyClicks(child<QLineEdit>("FullName"), QStringLiteral("Patel Dental Care"));
        child<QPushButton>("Save")->click();
        // Once the full name is given the save succeeds, the list grows to three and the new
        // dentist is the one linked to patient 120.
        QCOMPARE(child<QListWidget>("Dentists")->count(), 3);
        const int linked = people::previousDentistOf(f().db(), 120);
        QCOMPARE(f().textOf(linked, QStringLiteral("Type")), QStringLiteral("PrevDentist"));
        // The full name line is stored in the `Consult Doctor` column.
        QCOMPARE(f().textOf(linked, QStringLiteral("Consult Doctor")), QStringLiteral("Patel Dental Care"));
    }

    void deletingAsksFirst()
    {
        open();
        child<QListWidget>("Dentists")->setCurrentRow(0);
        // No keeps both dentists on the first Delete; Yes lets the second Delete remove D'Arcy,
        // the dentist on row 0.
        f().services.prompter.answerNo().answerYes();
        child<QPushButton>("Delete")->click();
        QCOMPARE(child<QListWidget>("Dentists")->count(), 2);
        child<QPushButton>("Delete")->click();
        QCOMPARE(child<QListWidget>("Dentists")->count(), 1);
        QVERIFY(!people::previousDentist(f().db(), m_darcy).has_value());
        QCOMPARE(f().services.prompter.shown()[0].text, QStringLiteral("Are you sure?"));
        QCOMPARE(f().services.prompter.shown()[0].title, QStringLiteral("Delete record"));
    }
};

KEST_TEST(PreviousDentistWindowTest)
#include "PreviousDentistWindowTest.moc"
