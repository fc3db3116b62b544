/*
 * Opens the patient information window over a claims fixture holding patients 100 (Begum, born 1
 * March 2006) and 101 (Okafor, born 30 June 2010). The window starts either with no form, waiting
 * for a PatientPickList choice, or with a patient's open form. closeAndSave returns false and
 * shows a prompter message when an entry is refused, and returns true once the patient and form
 * are saved. Tests type into boxes found by object name and read stored columns back with
 * f->stored, which shows a null as "<null>".
 */
#include "ClaimsFixture.h"
#include "WindowLookup.h"
#include "claims/ui/PatientInformationWindow.h"
#include "people/ui/PatientPickList.h"
#include "practice/ui/FormWidgets.h"
#include "support/TestRegistry.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace kest;
using namespace kest::claims;
using kest::test::child;

class PatientInformationWindowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::ClaimsFixture> f;

    // Focus, select-all and key clicks replace the box's text through real key events, so the
    // window's edit signals fire as they would for a user.
    static void type(QLineEdit *box, const QString &text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }

private slots:
    void init()
    {
        f = std::make_unique<test::ClaimsFixture>();
        f->addPatient(100, QStringLiteral("Begum"), QDate(2006, 3, 1)); // 20 on the fixture's today
        f->addPatient(101, QStringLiteral("Okafor"), QDate(2010, 6, 30));
    }
    void cleanup() { f.reset(); }

    void choosingAPatientOpensTheirFormAndClosingRunsTheAgeChecks_data()
    {
        QTest::addColumn<int>("region");
        QTest::addColumn<QString>("partNhs");
        // Region 1 is expected to leave Part NHS null when the form is saved, and region 6 to tick
        // it.
        QTest::newRow("England") << 1 << u"<null>"_qs;
        QTest::newRow("Wales") << 6 << u"X"_qs;
    }

    void choosingAPatientOpensTheirFormAndClosingRunsTheAgeChecks()
    {
        QFETCH(int, region);
        QFETCH(QString, partNhs);
        f->services->session.region = region;
        PatientInformationWindow window(f->services->services, std::nullopt);
        window.show();
        QVERIFY(!child<QLineEdit>(&window, "PSurname")->isEnabled());
        // The pick list's signal is emitted directly, as a user's choice would emit it.
        emit child<people::PatientPickList>(&window, "PatientPick")->patientChosen(101);
        QCOMPARE(child<QLabel>(&window, "PatientHeading")->text(), QStringLiteral("Patient 101: Mrs Siân Okafor"));
        QVERIFY(child<QRadioButton>(&window, "Female")->isChecked());
        // Choosing 100 after 101 must replace the open form, so the edit and the save below land
        // on patient 100.
        emit child<people::PatientPickList>(&window, "PatientPick")->patientChosen(100);
        type(child<QLineEdit>(&window, "PSurname"), QStringLiteral("Begum-Ahmed"));
        QVERIFY(window.closeAndSave());
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QCOMPARE(window.form()->patientNo(), 100);
        QCOMPARE(f->services->session.currentPatient, 100);
        QCOMPARE(f->stored("PSurname", 100), QStringLiteral("Begum-Ahmed"));
        // Patient 100 is 20, so closing leaves the under-18 box null; in the next test 101, born
        // 2010, gets it ticked.
        QCOMPARE(f->stored("Patient under18", 100), QStringLiteral("<null>"));
        QCOMPARE(f->stored("Part NHS", 100), partNhs);
    }

    void underEighteenIsTickedOnClosing()
    {
        PatientInformationWindow window(f->services->services, f->openForm(101));
        window.show();
        QVERIFY(window.closeAndSave());
        QCOMPARE(f->stored("Patient under18", 101), QStringLiteral("X"));
    }

    void aNewPatientIsAddedWithTheirForm()
    {
        PatientInformationWindow window(f->services->services, f->openForm(100));
        window.show();
        QTest::mouseClick(child<QPushButton>(&window, "NewPatient"), Qt::LeftButton);
        QVERIFY(child<QLineEdit>(&window, "PSurname")->text().isEmpty());
        type(child<QLineEdit>(&window, "PFirst Forename"), QStringLiteral("Kwame"));
        QVERIFY(!window.closeAndSave()); // no surname yet
        QCOMPARE(f->services->prompter.texts().last(), QStringLiteral("Please enter the patient's surname and forename."));
        type(child<QLineEdit>(&window, "PSurname"), QStringLiteral("Mensah"));
        practice::DateBox *born = child<practice::DateBox>(&window, "PDOB");
        born->setFocus();
        born->selectAll();
        // Six digits read as day, month and two-digit year: 010290 is 1 February 1990, as checked
        // below.
        QTest::keyClicks(born, QStringLiteral("010290"));
        QTest::mouseClick(child<QRadioButton>(&window, "Male"), Qt::LeftButton);
        type(child<QLineEdit>(&window, "prevadrln1"), QStringLiteral("4 Old Street"));
        // The next patient number is read before saving, and the added patient is expected to take
        // it.
        const qint64 next = f->db().scalarInteger(u"SELECT NumberValue FROM tblGlobalSysConfig WHERE Item = 'PatNo'");
        QVERIFY(window.closeAndSave());

        const int added = window.form()->patientNo();
        QCOMPARE(qint64(added), next);
        // A new patient also gets an Employee Data row of type Patient, with the fixture's
        // dentist.
        const db::ResultSet patient =
            f->db().query(u"SELECT * FROM `Employee Data` WHERE `Payroll ID` = ?", {added});
        QCOMPARE(patient.first().text(u"Type"), QStringLiteral("Patient"));
        QCOMPARE(patient.first().text(u"Surname"), QStringLiteral("Mensah"));
        QCOMPARE(patient.first().text(u"Sex"), QStringLiteral("M"));
        QCOMPARE(patient.first().date(u"Date of Birth"), QDate(1990, 2, 1));
        QCOMPARE(patient.first().int32(u"TheDentist"), test::ClaimsFixture::Dentist);
        QCOMPARE(f->stored("PFirst Forename", added), QStringLiteral("Kwame"));
        QCOMPARE(f->stored("prevadrln1", added), QStringLiteral("4 Old Street"));
    }

    void anNhsNumberIsCheckedBeforeItIsKept()
    {
        PatientInformationWindow window(f->services->services, f->openForm(100));
        window.show();
        auto *number = child<QLineEdit>(&window, "PNHS Number");
        // This number differs from the valid 943 476 5919 only in its last digit, so only the
        // check digit is wrong.
        type(number, QStringLiteral("943 476 5918"));
        QVERIFY(!window.closeAndSave());
        QCOMPARE(f->services->prompter.texts(),
                 QStringList{QStringLiteral("NHS number: \"943 476 5918\" is not an NHS number. An NHS number has ten "
                                            "digits, the last a check digit, as in 943 476 5919.")});
        // The refused number is not stored, and the earlier value stays.
        QCOMPARE(f->stored("PNHS Number", 100), QStringLiteral("4010232137"));
        type(number, QStringLiteral("943 476 5919"));
        QVERIFY(window.closeAndSave());
        // A valid number is stored with the spaces it was typed with.
        QCOMPARE(f->stored("PNHS Number", 100), QStringLiteral("943 476 5919"));
    }

    void aDateOfBirthTakesAFourDigitYear_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");
        QTest::newRow("born in 1920") << "01011920" << "01/01/1920" << "1920-01-01";
        // A two-digit year is taken in this century unless that would fall after the fixture's
        // today, and then in the last: 20 gives 2020, but 30 gives 1930.
        QTest::newRow("two digits, not ahead") << "010120" << "01/01/2020" << "2020-01-01";
        QTest::newRow("two digits, would be ahead") << "010130" << "01/01/1930" << "1930-01-01";
    }
    void aDateOfBirthTakesAFourDigitYear()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        PatientInformationWindow window(f->services->services, f->openForm(100));
        window.show();
        practice::DateBox *born = child<practice::DateBox>(&window, "PDOB");
        QCOMPARE(born->displayText(), QStringLiteral("01/03/2006"));
        born->setFocus();
        born->selectAll();
        QTest::keyClicks(born, typed);
        // Return is pressed before the display is read, and the display is expected in dd/MM/yyyy
        // form.
        QTest::keyClick(born, Qt::Key_Return);
        QCOMPARE(born->displayText(), shown);
        QVERIFY(window.closeAndSave());
        QCOMPARE(f->stored("PDOB", 100), stored);
    }

    void aPossibleDuplicateIsOnlyAddedWhenTheUserSaysSo()
    {
        PatientInformationWindow window(f->services->services, std::nullopt);
        window.show();
        QTest::mouseClick(child<QPushButton>(&window, "NewPatient"), Qt::LeftButton);
        type(child<QLineEdit>(&window, "PSurname"), QStringLiteral("Begum"));
        auto *forename = child<QLineEdit>(&window, "PFirst Forename");
        forename->setText(QStringLiteral("Siân")); // typed with an accent the test keyboard lacks
        // setText does not emit textEdited, so the signal is emitted by hand to match typing.
        emit forename->textEdited(forename->text());
        practice::DateBox *born = child<practice::DateBox>(&window, "PDOB");
        born->setFocus();
        born->selectAll();
        // Surname Begum and this birth date, 1 March 2006, match patient 100, so saving is
        // expected to ask about a duplicate.
        QTest::keyClicks(born, QStringLiteral("010306"));
        const qint64 patients = f->db().scalarInteger(u"SELECT COUNT(*) FROM `Employee Data`");
        // Answering No refuses the save, and the patient count must not change.
        f->services->prompter.answerNo();
        QVERIFY(!window.closeAndSave());
        QCOMPARE(f->services->prompter.shown().back().title, QStringLiteral("Duplicate Patient Found"));
        QCOMPARE(f->db().scalarInteger(u"SELECT COUNT(*) FROM `Employee Data`"), patients);
    }
};
KEST_TEST(PatientInformationWindowTest)

#include "PatientInformationWindowTest.moc"
