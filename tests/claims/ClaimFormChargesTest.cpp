/*
 * Drives ClaimFormWindow through its widgets against a ChargesFixture database and checks three
 * things: the remission code and patient charge that saving the exemption ticks produces, the
 * partial-remission amount typed beside its tick, and the course's treatment rows as summed into
 * the fee and charge boxes. Each slot builds its own fixture and module registry and seeds patient
 * 100. It then writes any header changes straight to the database before constructing the window,
 * so the window starts from what the row held at that moment. Prompts go to the fixture's prompter
 * and are compared as text.
 */
#include "ChargesFixture.h"
#include "claims/Courses.h"
#include "claims/ui/ClaimFormWindow.h"
#include "practice/ui/ModuleRegistry.h"
#include "support/TestRegistry.h"
#include "support/WindowLookup.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <tuple>

using namespace kest;
using namespace kest::claims;
using kest::test::child;

// The claim form window works out the remission code when it saves the
// exemption entries, and shows the charges of its course.
class ClaimFormChargesTest : public QObject {
    Q_OBJECT

    // A banded course accepted on 2 November 2026 (fee year 2026, installed
    // from the standing list): an NHS item charged above the course maximum
    // and a private one.
    static int bandedCourse(test::ChargesFixture &f, ClaimForm &form)
    {
        f.addPatMax();
        // The year table is copied before the form is opened and saved, so it is already present
        // when the acceptance date below is saved.
        f.db().exec(u"CREATE TABLE FeeScales2026 LIKE FeeScales");
        f.db().exec(u"INSERT INTO FeeScales2026 SELECT * FROM FeeScales");
        f.addPatient(100, QStringLiteral("Okafor"));
        form = f.openForm(100);
        // startNewCourse returns the course id, and each Treatment row inserted below hangs off it
        // through DummyIndex; the acceptance date is set only after the course exists and is then
        // persisted by saveClaimForm.
        const int course = startNewCourse(f.db(), form, QDateTime(f.today, QTime(9, 0)));
        form.setDate(u"Acceptance Date"_qs, QDate(2026, 11, 2));
        saveClaimForm(f.db(), form);
        for (const auto &[code, type, fee, charge] :
             {std::tuple{"2712", "0", "1200.5", "250"}, std::tuple{"1001", "0", "3", "65"},
              std::tuple{"PSP", "1", "60", "60"}})
            f.db().exec(u"INSERT INTO Treatment (DummyIndex, TreatmentCode, Type, qty, `Dentist Fee`, "
                        u"`Patient Charges`, DateCreated) VALUES (?, ?, ?, 1, ?, ?, ?)",
                        {course, QLatin1String(code), QLatin1String(type), test::money(fee), test::money(charge),
                         f.today});
        return course;
    }

private slots:
    // Patient 100 is made male so that ticking "Expectant mother" raises the male-patient notice
    // at save and the tick is dropped, while IncomeSupport stays and the test expects remission
    // code 17 with a zero charge.
    void savingTheExemptionsSetsTheCodeAndClearsTheCharge()
    {
        test::ChargesFixture f;
        practice::ModuleRegistry modules;
        f.addPatient(100, QStringLiteral("Okafor"));
        f.db().exec(u"UPDATE `Employee Data` SET Sex = 'M' WHERE `Payroll ID` = 100");
        const int formId = f.openForm(100).id();
        f.db().exec(u"UPDATE `FP17B Header` SET `Patient Charges` = 65 WHERE id = ?", {formId});

        ClaimFormWindow window(f.services->services, modules, f.openForm(100));
        window.show();
        QCOMPARE(child<QLineEdit>(&window, "Patient Charges")->text(), u"\u00A365.00"_qs);
        child<QCheckBox>(&window, "Expectant mother")->click();
        child<QCheckBox>(&window, "IncomeSupport")->click();
        child<QPushButton>(&window, "Save")->click();

        // Exactly one prompt is expected, so the IncomeSupport tick raises nothing of its own.
        QCOMPARE(f.services->prompter.texts(), QStringList{u"Please note: this is a Male patient"_qs});
        QVERIFY(!child<QCheckBox>(&window, "Expectant mother")->isChecked());
        QCOMPARE(child<QLineEdit>(&window, "RemissionCode")->text(), u"17"_qs);
        QCOMPARE(child<QLineEdit>(&window, "Patient Charges")->text(), u"\u00A30.00"_qs);
        // Reloading by id checks that the code, the zero charge and the dropped tick were all
        // written, not only shown.
        const ClaimForm stored = *loadClaimFormById(f.db(), formId);
        QCOMPARE(stored.number(u"RemissionCode"_qs), qint64(17));
        QCOMPARE(stored.money(u"Patient Charges"_qs), Money());
        QVERIFY(!stored.isTicked(u"Expectant mother"_qs));
        // After the save nothing is left pending on the window's form.
        QVERIFY(window.form().changedColumns().isEmpty());
    }

    void aPartialRemissionAmountIsTypedBesideItsTick()
    {
        test::ChargesFixture f;
        practice::ModuleRegistry modules;
        f.addPatient(100, QStringLiteral("Okafor"));
        const int formId = f.openForm(100).id();
        f.db().exec(u"UPDATE `FP17B Header` SET `Patient Charges` = 65 WHERE id = ?", {formId});
        ClaimFormWindow window(f.services->services, modules, f.openForm(100));
        window.show();
        auto *tick = child<QCheckBox>(&window, "Partial remission AG3");
        auto *amount = child<QLineEdit>(&window, "PartialRemissionAmount");
        QTest::keyClicks(amount, u"25.5x"_qs); // the x is not taken
        QVERIFY(tick->isChecked());
        child<QPushButton>(&window, "Save")->click();
        // The typed 25.5 is stored with two decimals in the tick's own column, and the test
        // expects remission code 15 with the charge set to the typed amount.
        QCOMPARE(f.stored("Partial remission AG3"), u"25.50"_qs);
        QCOMPARE(f.stored("RemissionCode"), u"15"_qs);
        QCOMPARE(child<QLineEdit>(&window, "Patient Charges")->text(), u"\u00A325.50"_qs);
        QCOMPARE(amount->text(), u"25.50"_qs);

        QTest::mouseClick(tick, Qt::LeftButton); // untick: the amount goes with it
        QTest::mouseClick(tick, Qt::LeftButton); // a tick alone: no charge
        // Re-ticking after an untick does not bring back the cleared amount.
        QVERIFY(amount->text().isEmpty());
        child<QPushButton>(&window, "Save")->click();
        // With no amount, the tick is stored as the plain mark "X" and the charge falls to 0.00.
        QCOMPARE(f.stored("Partial remission AG3"), u"X"_qs);
        QCOMPARE(child<QLineEdit>(&window, "Patient Charges")->text(), u"\u00A30.00"_qs);
    }

    void theCourseChargesAreShownWithTheirWarnings()
    {
        test::ChargesFixture f;
        practice::ModuleRegistry modules;
        ClaimForm form;
        bandedCourse(f, form);
        f.services->session.bandedCharging = false;
        ClaimFormWindow window(f.services->services, modules, form);
        window.show();
        const auto shown = [&](const char *box) { return child<QLineEdit>(&window, box)->text(); };
        QCOMPARE(shown("Dentist_Fee"), u"\u00A31,200.50"_qs);
        QCOMPARE(shown("Patient_Charges"), u"\u00A3200.00"_qs); // the course maximum
        QCOMPARE(shown("PrvDenFees"), u"\u00A360.00"_qs);
        // The private 60 is added to the shown dentist fee: 1,200.50 + 60 = 1,260.50; the patient
        // total is likewise the capped 200 + 60 = 260.00.
        QCOMPARE(shown("TotalDentistFee"), u"\u00A31,260.50"_qs);
        QCOMPARE(shown("TotalPatientCharge"), u"\u00A3260.00"_qs);
        QCOMPARE(child<QLabel>(&window, "BandedCharging")->text(), u"Banded charging: the highest band is charged"_qs);
        // Only showing the charges raises no warning; the over-maximum warning comes from
        // WorkOutCharges.
        QVERIFY(f.services->prompter.shown().empty());

        child<QPushButton>(&window, "WorkOutCharges")->click();
        QCOMPARE(f.services->prompter.texts(),
                 QStringList{u"Please note that this patients charge has exceeded the recommended max limit you must "
                             u"seek Approval first, you can do so by ticking the RPA flag"_qs});

        // Opening the chart from the form holds the course's banded charging.
        f.services->session.bandedCharging = false;
        child<QPushButton>(&window, "Chart")->click();
        QVERIFY(f.services->session.bandedCharging);
    }
};

KEST_TEST(ClaimFormChargesTest)
#include "ClaimFormChargesTest.moc"
