/*
 * Opens the hospital edit window for patient 120 and checks that it shows the patient's birth
 * date, e-mail and mobile, and that saving the recall boxes writes them. The fixture and its one
 * patient are set up once; cleanup requires every queued prompter answer to have been used.
 */
#include "people/ContactDetails.h"
#include "people/ui/HospitalEditWindow.h"
#include "support/TestRegistry.h"
#include "PeopleFixture.h"
#include "support/WindowLookup.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace kest;
using kest::test::child;

class HospitalEditWindowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::PeopleFixture> m_fixture;
    test::PeopleFixture &f() { return *m_fixture; }

private slots:
    void initTestCase()
    {
        m_fixture = std::make_unique<test::PeopleFixture>();
        f().clear();
        f().add({120, QStringLiteral("Patient"), QStringLiteral("O'Neil"), QStringLiteral("Seán"), QDate(1970, 1, 2)});
        f().set(120, QStringLiteral("E-Mail"), QStringLiteral("sean@example.org"));
        f().set(120, QStringLiteral("Mobile No"), QStringLiteral("07700 900123"));
    }
    void cleanupTestCase() { m_fixture.reset(); }
    void cleanup() { f().services.prompter.verifyAllAnswersUsed(); }

    void showsThePatientAndSavesTheRecall()
    {
        people::HospitalEditWindow window(f().services.services, 120);
        window.show();
        QCOMPARE(child<QLabel>(&window, "DateOfBirth")->text(), QStringLiteral("02/01/1970"));
        QCOMPARE(child<QLabel>(&window, "EMail")->text(), QStringLiteral("sean@example.org"));
        QCOMPARE(child<QLabel>(&window, "Mobile")->text(), QStringLiteral("07700 900123"));
        child<QLineEdit>(&window, "RecallFrequency")->setText(QStringLiteral("6"));
        child<QLineEdit>(&window, "LastVisit")->setText(QStringLiteral("01/11/2026"));
        // Only frequency and last visit are filled; the save still succeeds without a category or
        // position being chosen.
        child<QPushButton>(&window, "Save")->click();
        QCOMPARE(f().services.prompter.texts(), QStringList{"Patient details now Saved"});
        const people::ContactDetails saved = people::contactDetailsOf(f().db(), 120);
        QCOMPARE(saved.recallFrequency, std::optional<int>(6));
        QCOMPARE(saved.lastVisit, QDate(2026, 11, 1));
        // No recall level was given, so it stays null rather than becoming 0.
        QCOMPARE(saved.recallLevel, std::nullopt);
    }
};

KEST_TEST(HospitalEditWindowTest)
#include "HospitalEditWindowTest.moc"
