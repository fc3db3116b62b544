/*
 * Tests how a remission code is worked out from a claim form's exemption entries, and what setting
 * it does to a saved form. The pure cases build a form in memory and call workOutRemissionCode
 * with a scripted prompter, a region and the fixed Today. The stored cases create a ChargesFixture
 * for each test, save a form for patient 100, call setRemissionCode on the form or on its id, and
 * read the row back. The data-driven tests pair a _data method that adds the rows with a method
 * that fetches them.
 */
#include "ChargesFixture.h"
#include "claims/ChargesRemission.h"
#include "practice/Regions.h"
#include "support/FakePlatform.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace kest;
using namespace kest::claims;
namespace region = kest::practice::region;
using test::money;

namespace {

// This date is passed to every call, so no age check depends on the real clock.
const QDate Today{2026, 12, 4};
// This is the only prompt these tests expect to see, and it appears when a mother entry is ticked
// for a man.
const QString MaleNote = QStringLiteral("Please note: this is a Male patient");

// Each exemption column gets one row in the data table below.
struct Entry {
    const char *column;
    int withoutEvidence;
    int withEvidence;
};
// The codes each exemption entry gives, without and with evidence seen.
const Entry Entries[] = {
    {"Aged 18FT Education", 1, 2}, {"Expectant mother", 3, 4}, {"Nursing mother", 5, 6},
    {"Full remission AG2", 13, 14}, {"Partial remission AG3", 15, 16}, {"IncomeSupport", 17, 18},
    {"WFamilyTaxCredit", 31, 32}, {"DPersonTaxCredit", 35, 35}, {"JobSeekerAllowance", 25, 26},
    {"PensionCredit", 33, 34}, {"IncomeEmpSupport", 84, 83}, {"universalcredit", 39, 38},
};

// The default 1985 birth date makes the patient an adult, and sex F keeps the mother entries
// ticked.
ClaimForm femaleForm(const QDate &born = QDate(1985, 6, 1))
{
    ClaimForm form;
    form.setText(u"PSex"_qs, u"F"_qs);
    form.setDate(u"PDOB"_qs, born);
    return form;
}

} // namespace

class RemissionTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::ChargesFixture> f;

    // A saved claim form of patient 100 charging 65.00, with the entries ticked.
    ClaimForm savedForm(const QStringList &ticked, const QString &sex = u"F"_qs)
    {
        // The caller must have created f first, because this dereferences it.
        f->addPatient(100, QStringLiteral("Patel"));
        ClaimForm form = f->openForm(100);
        form.setText(u"PSex"_qs, sex);
        // Partial remission amounts are compared against this charge: an amount of 80 is held to
        // 65.
        form.setMoney(u"Patient Charges"_qs, money("65"));
        for (const QString &column : ticked)
            form.setTicked(column, true);
        // The form is saved with its ticks, so calls by id and storedForm read the same data.
        saveClaimForm(f->db(), form);
        return form;
    }

    // The loaded form is dereferenced without a check, so the id must have a saved row.
    ClaimForm storedForm(int id) { return *loadClaimFormById(f->db(), id); }

private slots:
    // This runs after every test function, including each data row. Tests that never created a
    // fixture leave f null, so the check is skipped for them.
    void cleanup()
    {
        if (f)
            f->services->prompter.verifyAllAnswersUsed();
        f.reset();
    }

    void eachEntryGivesItsCode_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("evidence");
        QTest::addColumn<int>("code");
        for (const Entry &entry : Entries) {
            // Each entry gives two rows. For example, "Expectant mother, no evidence" expects 3
            // and "Expectant mother, evidence seen" expects 4.
            QTest::addRow("%s, no evidence", entry.column) << QString::fromLatin1(entry.column) << false
                                                           << entry.withoutEvidence;
            QTest::addRow("%s, evidence seen", entry.column) << QString::fromLatin1(entry.column) << true
                                                             << entry.withEvidence;
        }
    }

    void eachEntryGivesItsCode()
    {
        QFETCH(QString, column);
        QFETCH(bool, evidence);
        QFETCH(int, code);
        ClaimForm form = femaleForm();
        form.setTicked(column, true);
        // The RemissionEvidence tick chooses between the entry's two codes.
        form.setTicked(u"RemissionEvidence"_qs, evidence);
        test::ScriptedPrompter prompter;
        QCOMPARE(workOutRemissionCode(form, prompter, 1, Today), code);
        // A woman with one entry ticked should get her code without any prompt.
        QVERIFY(prompter.shown().empty());
    }

    void remissionCases_data()
    {
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<bool>("evidence");
        QTest::addColumn<int>("region");
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QDate>("born");
        QTest::addColumn<QDate>("accepted");
        QTest::addColumn<int>("code");
        const QDate adult(1985, 6, 1);
        const QDate accepted(2026, 5, 1);
        // 23725 days is 65 × 365. The two rows that follow expect 75 at exactly this many days and
        // 17 one day later, so region 2 counts age in days.
        const QDate sixtyFiveYearsOfDays = accepted.addDays(-23725);
        QTest::newRow("nothing ticked") << QStringList{} << false << region::England << "F" << adult << accepted << 0;
        // When both entries are ticked with evidence, PensionCredit's evidence code 34 is the one
        // that comes out.
        QTest::newRow("income support and pension credit, evidence")
            << QStringList{"IncomeSupport", "PensionCredit"} << true << region::England << "F" << adult << accepted << 34;
        // universalcredit comes later in Entries than the 18FT entry, so 39 wins even though it
        // was ticked first.
        QTest::newRow("later entry wins whatever the ticking order")
            << QStringList{"universalcredit", "Aged 18FT Education"} << false << region::England << "F" << adult << accepted << 39;
        // The value "Y" is stored as text and is not "X", so IncomeSupport does not count as
        // ticked and the result is 0.
        QTest::newRow("a tick is X, nothing else") << QStringList{"IncomeSupport=Y"} << false << region::England << "F" << adult
                                                   << accepted << 0;
        // A written amount counts as a tick, so with evidence seen the code is 16.
        QTest::newRow("partial remission amount counts as ticked")
            << QStringList{"Partial remission AG3=25"} << true << region::England << "F" << adult << accepted << 16;
        QTest::newRow("region 2, woman aged 65 years of days")
            << QStringList{"IncomeSupport"} << false << region::AgeRemission << "F" << sixtyFiveYearsOfDays << accepted << 75;
        QTest::newRow("region 2, a day short")
            << QStringList{"IncomeSupport"} << false << region::AgeRemission << "F" << sixtyFiveYearsOfDays.addDays(1) << accepted << 17;
        // An elderly patient in region 2 with nothing ticked gets 76 for a man and 75 for a woman.
        // With evidence seen, the codes are 72 and 71.
        QTest::newRow("region 2, man") << QStringList{} << false << region::AgeRemission << "M" << QDate(1950, 1, 1) << accepted << 76;
        QTest::newRow("region 2, woman, evidence") << QStringList{} << true << region::AgeRemission << "F" << QDate(1950, 1, 1)
                                                   << accepted << 71;
        QTest::newRow("region 2, man, evidence") << QStringList{} << true << region::AgeRemission << "M" << QDate(1950, 1, 1)
                                                 << accepted << 72;
        // With no acceptance date, the age is measured on Today.
        QTest::newRow("region 2, age on today without acceptance")
            << QStringList{} << false << region::AgeRemission << "F" << Today.addDays(-23725) << QDate() << 75;
        // Region 1 gives no age code, so the same birth date yields 0.
        QTest::newRow("region 1, same age") << QStringList{} << false << region::England << "F" << QDate(1950, 1, 1) << accepted << 0;
        // In Wales, Part NHS gives 36, which beats income support's 17. With evidence it gives 37.
        // Region 1 ignores Part NHS.
        QTest::newRow("region 6, Part NHS over income support")
            << QStringList{"IncomeSupport", "Part NHS"} << false << region::Wales << "F" << adult << accepted << 36;
        QTest::newRow("region 6, Part NHS, evidence") << QStringList{"Part NHS"} << true << region::Wales << "F" << adult
                                                      << accepted << 37;
        QTest::newRow("region 1, Part NHS") << QStringList{"Part NHS"} << false << region::England << "F" << adult << accepted << 0;
        // A patient born in 2010 gets 28 even with evidence seen and other entries ticked.
        QTest::newRow("under 18 last of all") << QStringList{"Part NHS", "Patient under18", "IncomeSupport"} << true
                                              << region::Wales << "F" << QDate(2010, 1, 1) << accepted << 28;
    }

    void remissionCases()
    {
        QFETCH(QStringList, ticked);
        QFETCH(bool, evidence);
        QFETCH(int, region);
        QFETCH(QString, sex);
        QFETCH(QDate, born);
        QFETCH(QDate, accepted);
        QFETCH(int, code);
        // The sex set by femaleForm is overwritten here so that rows can describe men.
        ClaimForm form = femaleForm(born);
        form.setText(u"PSex"_qs, sex);
        form.setDate(u"Acceptance Date"_qs, accepted);
        form.setTicked(u"RemissionEvidence"_qs, evidence);
        for (const QString &entry : ticked) {
            // An entry written "column=value" sets that text instead of a tick, which the rows at
            // 216 and 218 rely on.
            const QStringList parts = entry.split(u'=');
            if (parts.size() > 1)
                form.setText(parts[0], parts[1]);
            else
                form.setTicked(entry, true);
        }
        test::ScriptedPrompter prompter;
        QCOMPARE(workOutRemissionCode(form, prompter, region, Today), code);
    }

    // For a man, both mother ticks are cleared and one untitled note is shown. The 18FT entry is
    // kept and gives code 1.
    void malePatientLosesTheMotherEntries()
    {
        ClaimForm form = femaleForm();
        form.setText(u"PSex"_qs, u"M"_qs);
        form.setTicked(u"Expectant mother"_qs, true);
        form.setTicked(u"Nursing mother"_qs, true);
        form.setTicked(u"Aged 18FT Education"_qs, true);
        test::ScriptedPrompter prompter;
        QCOMPARE(workOutRemissionCode(form, prompter, 1, Today), 1);
        QVERIFY(!form.isTicked(u"Expectant mother"_qs));
        QVERIFY(!form.isTicked(u"Nursing mother"_qs));
        QCOMPARE(prompter.texts(), QStringList{MaleNote});
        QCOMPARE(prompter.shown()[0].title, QString());

        // After switching back to F and ticking Nursing mother again, code 5 replaces 1 and no
        // note is shown.
        form.setText(u"PSex"_qs, u"F"_qs);
        form.setTicked(u"Nursing mother"_qs, true);
        // The prompter is cleared so that only the second call's prompts are checked.
        prompter.clear();
        QCOMPARE(workOutRemissionCode(form, prompter, 1, Today), 5);
        QVERIFY(prompter.shown().empty());
    }

    void writesTheCodeAndClearsAnExemptCharge()
    {
        f = std::make_unique<test::ChargesFixture>();
        ClaimForm form = savedForm({u"IncomeSupport"_qs, u"Expectant mother"_qs}, u"M"_qs);
        // This change exists only in memory. It shows that setRemissionCode writes just the code
        // and the charge: the stored Observations stays null while the change stays pending on the
        // form.
        form.setText(u"Observations"_qs, u"not saved yet"_qs);

        // Because the patient is a man, the Expectant mother tick is dropped with the note.
        // IncomeSupport alone then gives 17, and the exempt charge is set to zero rather than
        // null.
        const RemissionOutcome outcome = setRemissionCode(f->services->services, form);
        QCOMPARE(outcome.code, 17);
        QVERIFY(outcome.chargeCleared);
        QCOMPARE(f->services->prompter.texts(), QStringList{MaleNote});
        const ClaimForm stored = storedForm(form.id());
        QCOMPARE(stored.number(u"RemissionCode"_qs), qint64(17));
        QCOMPARE(stored.money(u"Patient Charges"_qs), Money());
        QVERIFY(!stored.isNull(u"Patient Charges"_qs));
        QVERIFY(!stored.isTicked(u"Expectant mother"_qs));
        QVERIFY(stored.isTicked(u"IncomeSupport"_qs));
        QVERIFY(stored.isNull(u"Observations"_qs));
        QCOMPARE(form.number(u"RemissionCode"_qs), qint64(17));
        QCOMPARE(form.money(u"Patient Charges"_qs), Money());
        // The code and the charge were also written to the in-memory form, so Observations is the
        // only column still marked as changed.
        QCOMPARE(form.changedColumns(), QStringList{u"Observations"_qs});
    }

    void partialRemissionLimitsTheCharge_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<Money>("charge");
        QTest::addColumn<bool>("cleared");
        // A written amount replaces the charge but is held to 65. A bare X clears the charge and
        // reports it cleared. The code is 15 throughout because savedForm never ticks the
        // evidence.
        QTest::newRow("amount below the charge") << "20" << money("20") << false;
        QTest::newRow("amount in pence") << "25.50" << money("25.50") << false;
        QTest::newRow("amount above the charge") << "80" << money("65") << false;
        QTest::newRow("ticked without an amount") << "X" << Money() << true;
    }

    void partialRemissionLimitsTheCharge()
    {
        QFETCH(QString, entry);
        QFETCH(Money, charge);
        QFETCH(bool, cleared);
        f = std::make_unique<test::ChargesFixture>();
        ClaimForm form = savedForm({});
        form.setText(u"Partial remission AG3"_qs, entry);
        saveClaimForm(f->db(), form);
        QCOMPARE(storedForm(form.id()).text(u"Partial remission AG3"_qs), entry);
        const RemissionOutcome outcome = *setRemissionCode(f->services->services, form.id());
        QCOMPARE(outcome.code, 15);
        QCOMPARE(outcome.chargeCleared, cleared);
        QCOMPARE(storedForm(form.id()).money(u"Patient Charges"_qs), charge);
    }

    void noExemptionKeepsTheChargeAndResetsTheCode()
    {
        f = std::make_unique<test::ChargesFixture>();
        ClaimForm form = savedForm({});
        // A stale code of 17 is written straight into the row. With nothing ticked, it is reset to
        // 0 and the 65 charge is left as it is.
        f->db().exec(u"UPDATE `FP17B Header` SET RemissionCode = 17 WHERE id = ?", {form.id()});
        const RemissionOutcome outcome = *setRemissionCode(f->services->services, form.id());
        QCOMPARE(outcome.code, 0);
        QVERIFY(!outcome.chargeCleared);
        QCOMPARE(storedForm(form.id()).number(u"RemissionCode"_qs), qint64(0));
        QCOMPARE(storedForm(form.id()).money(u"Patient Charges"_qs), money("65"));
        // The only saved form is this one, so an id one higher has no row and gives no outcome.
        QVERIFY(!setRemissionCode(f->services->services, form.id() + 1));
    }

    void demoExemptionsCarryTheirCodes()
    {
        // Demo patients 140 to 144 that have no form are skipped. Every stored code must equal the
        // one worked out for region 1, and at least one must be non-zero so the loop checks
        // something.
        test::TestDatabase demo(test::TestDatabase::Content::Demo);
        test::ScriptedPrompter prompter;
        int exempt = 0;
        for (int patient = 140; patient <= 144; ++patient) {
            std::optional<ClaimForm> form = loadClaimForm(demo.db(), patient);
            if (!form)
                continue;
            const qint64 stored = form->number(u"RemissionCode"_qs);
            QCOMPARE(qint64(workOutRemissionCode(*form, prompter, 1, Today)), stored);
            exempt += stored != 0;
        }
        QVERIFY(exempt > 0);
    }
};

// The class is declared in this .cpp file, so the moc output included after this line supplies its
// Q_OBJECT and slot code.
KEST_TEST(RemissionTest)
#include "RemissionTest.moc"
