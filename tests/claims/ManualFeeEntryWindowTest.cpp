/*
 * Opens the manual fee window on an ItemsFixture adult course holding items 1501 and PFA, plus a
 * 9172 row of quantity 6 inserted straight into both TreatmentNew and Treatment. Tests select a
 * row of the Items table, type into the DentistFee and PatientCharge boxes and click Save. They
 * then check the prompter's texts, the table and either the FeeScales row or the item's stored
 * amounts.
 */
#include "WindowLookup.h"
#include "chart/ItemsFixture.h"
#include "claims/ui/ManualFeeEntryWindow.h"
#include "support/TestRegistry.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace kest;
using namespace kest::claims;
using kest::test::child;
using kest::test::ItemsFixture;

// "Manual_Fee_Entry": an item's fee and charge typed by hand.
class ManualFeeEntryWindowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ItemsFixture> f;
    // Held by pointer so cleanup can destroy the window before the fixture whose services it was
    // built with.
    std::unique_ptr<ManualFeeEntryWindow> window;

    test::ScriptedPrompter &prompter() { return f->env->prompter; }
    QLineEdit *box(const char *name) { return child<QLineEdit>(window.get(), name); }
    void save() { QTest::mouseClick(child<QPushButton>(window.get(), "Save"), Qt::LeftButton); }

private slots:
    void init()
    {
        f = std::make_unique<ItemsFixture>();
        f->add(f->adultCourse, "1501", "16");
        f->add(f->adultCourse, "PFA", "26");
        f->db().exec(u"INSERT INTO TreatmentNew (TreatmentCode, Type, DummyIndex, qty) VALUES ('9172', '0', ?, 6)",
                     {f->adultCourse});
        f->db().exec(u"INSERT INTO Treatment (TreatmentCode, Type, DummyIndex, qty) VALUES ('9172', '0', ?, 6)",
                     {f->adultCourse});
        window = std::make_unique<ManualFeeEntryWindow>(f->env->services, f->adultCourse);
        window->show();
        // Waits until the window is on screen so the mouse clicks that follow reach their widgets.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanup()
    {
        window.reset();
        f.reset();
    }

    void theChosenItemTakesTheTypedAmounts()
    {
        auto *items = child<QTableWidget>(window.get(), "Items");
        QCOMPARE(items->rowCount(), 2); // the recall interval, a data item, is no priced line
        items->selectRow(1);
        // Row 1 is PFA; selecting it fills DentistFee with the item's current fee.
        QCOMPARE(box("DentistFee")->text(), QStringLiteral("95.00"));
        box("DentistFee")->setText(QStringLiteral("80"));
        box("PatientCharge")->setText(QStringLiteral("85.50"));
        // Ticking WriteToFeeScale makes the save also update the PFA fee scale row, which is read
        // back below with four decimal places.
        QTest::mouseClick(child<QCheckBox>(window.get(), "WriteToFeeScale"), Qt::LeftButton);
        save();
        QCOMPARE(prompter().texts(), QStringList{"The fees of PFA are saved."});
        // Column 4 shows the new charge with a pound sign.
        QCOMPARE(items->item(1, 4)->text(), QStringLiteral("\u00A385.50"));
        QCOMPARE(f->db().scalar(u"SELECT CONCAT(`Dentist Fee`, '|', `patient Charges`) FROM FeeScales WHERE Code = 'PFA'"),
                 QStringLiteral("80.0000|85.5000"));
    }

    void nothingIsSavedWithoutAnItemOrWithAmountsThatAreNotMoney()
    {
        save();
        QCOMPARE(prompter().texts(), QStringList{"Please choose the item whose fees you are entering."});
        child<QTableWidget>(window.get(), "Items")->selectRow(0);
        box("PatientCharge")->setText(QStringLiteral("seventy"));
        save();
        QCOMPARE(prompter().texts().last(), QStringLiteral("Please check Fees or Charges entry"));
        // The refused save leaves row 0's charge at 73.50.
        QCOMPARE(f->items(f->adultCourse, chart::ItemTable::Treatment, false).front().patientCharges,
                 *Money::parse(u"73.50"));
    }
};

KEST_TEST(ManualFeeEntryWindowTest)
#include "ManualFeeEntryWindowTest.moc"
