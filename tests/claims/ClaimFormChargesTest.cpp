#include "ChargesFixture.h"
#include "WindowLookup.h"
#include "claims/ui/ClaimFormWindow.h"
#include "shell/ui/ModuleRegistry.h"
#include "support/TestRegistry.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace kest;
using namespace kest::claims;
using kest::test::child;

// The claim form window works out the remission code when it saves the exemption entries.
class ClaimFormChargesTest : public QObject {
    Q_OBJECT

private slots:
    void savingTheExemptionsSetsTheCodeAndClearsTheCharge()
    {
        test::ChargesFixture f;
        shell::ModuleRegistry modules;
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

        QCOMPARE(f.services->prompter.texts(), QStringList{u"Please note: this is a Male patient"_qs});
        QVERIFY(!child<QCheckBox>(&window, "Expectant mother")->isChecked());
        QCOMPARE(child<QLineEdit>(&window, "RemissionCode")->text(), u"17"_qs);
        QCOMPARE(child<QLineEdit>(&window, "Patient Charges")->text(), u"\u00A30.00"_qs);
        const ClaimForm stored = *loadClaimFormById(f.db(), formId);
        QCOMPARE(stored.number(u"RemissionCode"_qs), qint64(17));
        QCOMPARE(stored.money(u"Patient Charges"_qs), Money());
        QVERIFY(!stored.isTicked(u"Expectant mother"_qs));
        QVERIFY(window.form().changedColumns().isEmpty());
    }
};

KEST_TEST(ClaimFormChargesTest)
#include "ClaimFormChargesTest.moc"
