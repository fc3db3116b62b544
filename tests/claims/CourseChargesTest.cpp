/*
 * Checks how workOutCourseCharges totals a course's NHS and private charges, picks the band and
 * caps the charge, and how it applies remission codes to the claim form. It also covers
 * courseBand, the short message chart::addItemByCode gives an urgent item, and the charge
 * setRemissionCode keeps or clears. init builds a fresh ChargesFixture before every slot, with
 * band rows, the PatMax row and four fee scales. cleanup checks that every scripted prompter
 * answer was used before dropping the fixture. Slots call startCourse to create patient 100, a
 * claim form and a course. They then insert Treatment rows directly through addItem, change the
 * form through setForm, and read the saved form back with stored.
 */
#include "ChargesFixture.h"
#include "claims/Charges.h"
#include "claims/ChargesRemission.h"
#include "chart/TreatmentItems.h"
#include "claims/Courses.h"
#include "practice/Regions.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace kest;
using namespace kest::claims;
namespace region = kest::practice::region;
using test::money;

namespace {
// Expected prompt texts, compared word for word with what the prompter records, so they keep the
// exact wording the charge routine shows.
const QString Recommended = QStringLiteral("Please note that this patients charge has exceeded the recommended max "
                                           "limit you must seek Approval first, you can do so by ticking the RPA flag");
const QString PriorApproval = QStringLiteral("Please note that this patient charge has exceeded the Prior Approval "
                                             "limit to process this cliam please Tick the RPA flag");
}

class CourseChargesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::ChargesFixture> f;
    // The claim form opened by startCourse; its id ties every inserted item and every form update
    // to it.
    ClaimForm form;
    // The id of the course startNewCourse opened, 0 until startCourse runs.
    int course = 0;

    // Writes one row to Treatment only, with the full fee and full charge equal to the fee and
    // charge given. Type "0" rows count towards the NHS totals and type "1" towards the private
    // ones. An invalid created date is written too; bandedCourseChargesItsHighestBand shows the
    // charges leave such an item out.
    void addItem(const QString &code, Money fee, Money charge, qint64 quantity = 1, const QString &type = u"0"_qs,
                 const QDate &created = QDate(2026, 11, 20))
    {
        f->db().exec(u"INSERT INTO Treatment (DummyIndex, `FP17B HeaderIndex`, TreatmentCode, Type, qty, "
                     u"`Dentist Fee`, `Patient Charges`, `Full Dentist Fee`, `Full Patient Charges`, DateCreated) "
                     u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                     {course, form.id(), code, type, quantity, fee, charge, fee, charge, created});
    }

    // The column name is quoted with db::quoteIdentifier because form columns such as "Part NHS"
    // hold spaces, while the value itself is bound.
    void setForm(const char *column, const db::SqlValue &value)
    {
        f->db().exec(QStringLiteral("UPDATE `FP17B Header` SET %1 = ? WHERE id = ?")
                         .arg(db::quoteIdentifier(QString::fromLatin1(column))),
                     {value, form.id()});
    }

    // Reloads the form from the database, so checks see what the charge routines saved rather than
    // the copy held here.
    ClaimForm stored() { return *loadClaimFormById(f->db(), form.id()); }

    // A patient born on `born` with a claim form and an open course.
    void startCourse(const QDate &born = QDate(1980, 5, 17))
    {
        f->addPatient(100, QStringLiteral("Patel"), born);
        form = f->openForm(100);
        // The course starts at 09:00 on the fixture's today.
        course = startNewCourse(f->db(), form, QDateTime(f->today, QTime(9, 0)));
    }

private slots:
    void init()
    {
        f = std::make_unique<test::ChargesFixture>();
        f->addBandRows();
        f->addPatMax();
        // CAP carries a 1.00 fee and no charge. The exemption rows add it to the dentist fee, so
        // 12 becomes 13 where capitation applies.
        f->addFee(u"CAP"_qs, money("1"), {}, u"0"_qs);
        f->addFee(u"0101"_qs, money("1"), money("20"), u"NHS+B+1"_qs);
        f->addFee(u"2712"_qs, money("12"), money("200"), u"NHS+B+3"_qs);
        f->addFee(u"3001"_qs, money("21"), money("200"), u"NHS+B+O"_qs);
    }
    void cleanup()
    {
        // An unused scripted answer means a prompt a slot expected was never shown.
        f->services->prompter.verifyAllAnswersUsed();
        f.reset();
    }

    // With banding, the NHS charge is the highest item's 200; without it, the items add up to 20 +
    // 200 = 220.
    void bandedCourseChargesItsHighestBand_data()
    {
        QTest::addColumn<bool>("banded");
        QTest::addColumn<Money>("charge");
        QTest::newRow("banded") << true << money("200");
        QTest::newRow("not banded") << false << money("220");
    }

    void bandedCourseChargesItsHighestBand()
    {
        QFETCH(bool, banded);
        QFETCH(Money, charge);
        // PatMax is raised to 500 so that the 220 unbanded total is not capped.
        f->db().exec(u"UPDATE FeeScales SET `patient Charges` = 500 WHERE Code = 'PatMax'");
        startCourse();
        addItem(u"1001"_qs, money("1"), money("20"));
        addItem(u"2712"_qs, money("12"), money("200"));
        addItem(u"PSP"_qs, money("60"), money("60"), 1, u"1"_qs);
        addItem(u"2712"_qs, money("12"), money("200"), 1, u"0"_qs, QDate()); // no creation date: not counted
        const CourseCharges charges = workOutCourseCharges(f->services->services, course, banded);
        QCOMPARE(charges.totals.nhsPatientCharge, charge);
        QCOMPARE(charges.totals.privatePatientCharge, money("60"));
        QVERIFY(!charges.capped);
        // The band is 3 in both rows, since courseBand takes no banded flag.
        QCOMPARE(claims::courseBand(f->db(), course), 3);
    }

    // courseBand follows the items: 3001 gives band 3, adding two 9150 items changes it to 2, and
    // a course id with no items gives 0.
    void bandOfACourse()
    {
        startCourse();
        addItem(u"3001"_qs, money("21"), money("200"));
        QCOMPARE(claims::courseBand(f->db(), course), 3);
        addItem(u"9150"_qs, {}, {}, 2);
        QCOMPARE(claims::courseBand(f->db(), course), 2);
        QCOMPARE(claims::courseBand(f->db(), course + 1), 0);
    }

    // The cap is 200. A charge of 199.99 stays uncapped with no prompt. Exactly 200 is capped and
    // shows the recommended-maximum prompt, and 650 is capped and shows the prior approval prompt
    // instead.
    void chargeAtTheCourseMaximumIsCappedAndWarned_data()
    {
        QTest::addColumn<Money>("itemCharge");
        QTest::addColumn<bool>("capped");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("below") << money("199.99") << false << QStringList{};
        QTest::newRow("exactly the maximum") << money("200") << true << QStringList{Recommended};
        QTest::newRow("past prior approval") << money("650") << true << QStringList{PriorApproval};
    }

    void chargeAtTheCourseMaximumIsCappedAndWarned()
    {
        QFETCH(Money, itemCharge);
        QFETCH(bool, capped);
        QFETCH(QStringList, messages);
        startCourse();
        addItem(u"2712"_qs, money("12"), itemCharge);
        // CapWarnings::Quiet works out the charges without any prompt, so the prompter must still
        // be empty before the CapWarnings::Show run.
        CourseCharges charges = workOutCourseCharges(f->services->services, course, true, 0, CapWarnings::Quiet);
        QVERIFY(f->services->prompter.shown().empty());
        charges = workOutCourseCharges(f->services->services, course, true, 0, CapWarnings::Show);
        QCOMPARE(charges.capped, capped);
        // The NHS total is held at the cap while chargeBeforeCap keeps the item's charge. For
        // example, 650 stays 650 there and becomes 200 in the totals.
        QCOMPARE(charges.totals.nhsPatientCharge, std::min(itemCharge, money("200")));
        QCOMPARE(charges.chargeBeforeCap, itemCharge);
        QCOMPARE(f->services->prompter.texts(), messages);
    }

    // With the PatMax row deleted there is no cap to apply: 900 passes through, and no prompt is
    // shown even with CapWarnings::Show.
    void missingPatMaxLeavesTheChargeUncapped()
    {
        f->db().exec(u"DELETE FROM FeeScales WHERE Code = 'PatMax'");
        startCourse();
        addItem(u"2712"_qs, money("12"), money("900"));
        const CourseCharges charges = workOutCourseCharges(f->services->services, course, true, 0, CapWarnings::Show);
        QCOMPARE(charges.totals.nhsPatientCharge, money("900"));
        QVERIFY(f->services->prompter.shown().empty());
    }

    // Columns: the region, the remission code on the form, whether evidence is ticked, the partial
    // remission text and whether the course is examination only. Then come the birth date, the
    // expected NHS charge and dentist fee, the remission code written back, and the Part NHS text.
    void exemptions_data()
    {
        QTest::addColumn<int>("region");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("evidence");
        QTest::addColumn<QString>("partial");
        QTest::addColumn<bool>("examinationOnly");
        QTest::addColumn<QDate>("born");
        QTest::addColumn<Money>("charge");
        QTest::addColumn<Money>("fee");
        QTest::addColumn<int>("finalCode");
        QTest::addColumn<QString>("partNhs");
        const QDate adult(1980, 5, 17);
        const QDate aged20(2006, 1, 1);
        const QDate aged60(1966, 1, 1);
        const QDate aged70(1956, 1, 1);
        const Money none;
        // Courses: examination only 1 / 20.00, otherwise 12 / 200.00 (banded). CAP is 1.
        QTest::newRow("no exemption") << region::England << 0 << false << "" << false << adult << money("200") << money("12") << 0 << "";
        QTest::newRow("exempt") << region::England << 17 << false << "" << false << adult << none << money("12") << 17 << "";
        QTest::newRow("exempt, evidence seen: capitation")
            << region::England << 18 << true << "" << false << adult << none << money("13") << 18 << "";
        QTest::newRow("partial remission amount") << region::England << 15 << false << "25" << false << adult << money("25")
                                                  << money("12") << 15 << "";
        QTest::newRow("partial remission amount, evidence: no capitation")
            << region::England << 16 << true << "25.50" << false << adult << money("25.50") << money("12") << 16 << "";
        QTest::newRow("partial remission amount above the charge")
            << region::England << 15 << false << "250" << false << adult << money("200") << money("12") << 15 << "";
        QTest::newRow("partial remission ticked") << region::England << 15 << false << "X" << false << adult << none
                                                  << money("12") << 15 << "";
        QTest::newRow("partial remission ticked, evidence: capitation")
            << region::England << 16 << true << "X" << false << adult << none << money("13") << 16 << "";
        QTest::newRow("region 1 keeps a 36") << region::England << 36 << false << "" << false << adult << none << money("12") << 36
                                             << "X";
        // In Wales, a 36 on a course with more than an examination falls back to 0 and is charged.
        // An examination-only course for a patient aged 20 or 70 turns code 0 into 36, or 37 with
        // evidence, and sets Part NHS. At 60 that course is still charged 20. In England the same
        // examination at 20 is charged.
        QTest::newRow("wales, 36 on more than an examination")
            << region::Wales << 36 << false << "" << false << adult << money("200") << money("12") << 0 << "";
        QTest::newRow("wales, 36 on an examination") << region::Wales << 36 << false << "" << true << adult << none << money("1")
                                                     << 36 << "X";
        QTest::newRow("wales, exempt on more than an examination")
            << region::Wales << 17 << false << "" << false << adult << none << money("12") << 17 << "";
        QTest::newRow("wales, examination at 20") << region::Wales << 0 << false << "" << true << aged20 << none << money("1")
                                                  << 36 << "X";
        QTest::newRow("wales, examination at 20, evidence")
            << region::Wales << 0 << true << "" << true << aged20 << none << money("1") << 37 << "X";
        QTest::newRow("wales, examination at 70") << region::Wales << 0 << false << "" << true << aged70 << none << money("1")
                                                  << 36 << "X";
        QTest::newRow("wales, examination at 60") << region::Wales << 0 << false << "" << true << aged60 << money("20")
                                                  << money("1") << 0 << "";
        QTest::newRow("wales, treatment at 20") << region::Wales << 0 << false << "" << false << aged20 << money("200")
                                                << money("12") << 0 << "";
        QTest::newRow("england, examination at 20") << region::England << 0 << false << "" << true << aged20 << money("20")
                                                    << money("1") << 0 << "";
    }

    void exemptions()
    {
        QFETCH(int, region);
        QFETCH(int, code);
        QFETCH(bool, evidence);
        QFETCH(QString, partial);
        QFETCH(bool, examinationOnly);
        QFETCH(QDate, born);
        QFETCH(Money, charge);
        QFETCH(Money, fee);
        QFETCH(int, finalCode);
        QFETCH(QString, partNhs);
        startCourse(born);
        // Patient 101's form starts with code 17 and Part NHS ticked. The final checks show that
        // working out this course leaves that form untouched.
        f->addPatient(101, QStringLiteral("Jones"));
        const int otherForm = f->openForm(101).id();
        f->db().exec(u"UPDATE `FP17B Header` SET RemissionCode = 17, `Part NHS` = 'X' WHERE id = ?", {otherForm});
        setForm("RemissionCode", code);
        setForm("RemissionEvidence", evidence ? u"X"_qs : QString());
        setForm("Partial remission AG3", partial);
        // Part NHS starts ticked only when isWelshExaminationCode accepts the starting code. The
        // partNhs column gives its expected value after the run.
        setForm("Part NHS", isWelshExaminationCode(code) ? u"X"_qs : QString());
        if (examinationOnly) {
            addItem(u"0101"_qs, money("1"), money("20"));
            // 9317 is added with no fee or charge beside the examination, which makes the course
            // examination only.
            addItem(u"9317"_qs, {}, {});
        } else {
            addItem(u"0101"_qs, money("1"), money("20"));
            addItem(u"2712"_qs, money("12"), money("200"));
        }
        // The region only has to be set before workOutCourseCharges runs; the items are already
        // written.
        f->services->session.region = region;

        const CourseCharges charges = workOutCourseCharges(f->services->services, course, true);
        QCOMPARE(charges.totals.nhsPatientCharge, charge);
        QCOMPARE(charges.totals.nhsDentistFee, fee);
        QCOMPARE(charges.remissionCode, finalCode);
        // Besides returning the final code, the routine saves it, along with the Part NHS flag, to
        // this course's form.
        QCOMPARE(stored().number(u"RemissionCode"_qs), qint64(finalCode));
        QCOMPARE(stored().text(u"Part NHS"_qs), partNhs);
        const ClaimForm other = *loadClaimFormById(f->db(), otherForm);
        QCOMPARE(other.number(u"RemissionCode"_qs), qint64(17));
        QCOMPARE(other.text(u"Part NHS"_qs), u"X"_qs);
    }

    // With the CAP row deleted, code 18 with evidence adds nothing, so the dentist fee stays 12
    // while the charge is still cleared.
    void missingCapitationRowReadsAsNothing()
    {
        f->db().exec(u"DELETE FROM FeeScales WHERE Code = 'CAP'");
        startCourse();
        setForm("RemissionCode", 18);
        setForm("RemissionEvidence", u"X"_qs);
        addItem(u"2712"_qs, money("12"), money("200"));
        const CourseCharges charges = workOutCourseCharges(f->services->services, course, true);
        QCOMPARE(charges.totals.nhsDentistFee, money("12"));
        QCOMPARE(charges.totals.nhsPatientCharge, Money());
    }

    // A 9151 item at a fee of exactly 1.2 is named "Urgent Treatment". The fee 1.2001, or the
    // private P151 at 1.2, keeps the fee scale's short code "Urgent care".
    void urgentTreatmentIsNamedSoWhenAdded_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("type");
        QTest::addColumn<Money>("fee");
        QTest::addColumn<QString>("shortMessage");
        QTest::newRow("NHS at 1.2") << "9151" << "0" << money("1.2") << "Urgent Treatment";
        QTest::newRow("NHS at 1.2001") << "9151" << "0" << money("1.2001") << "Urgent care";
        QTest::newRow("private at 1.2") << "P151" << "1" << money("1.2") << "Urgent care";
    }

    void urgentTreatmentIsNamedSoWhenAdded()
    {
        QFETCH(QString, code);
        QFETCH(QString, type);
        QFETCH(Money, fee);
        QFETCH(QString, shortMessage);
        // The fee row's ShortCode, "Urgent care", is the short message an added item keeps unless
        // the urgent rule renames it.
        f->db().exec(u"INSERT INTO FeeScales (Code, `Dentist Fee`, `patient Charges`, ScaleCode, ShortCode, Type, "
                     u"`Cat Code`) VALUES (?, ?, 20, 'NHS+B+1', 'Urgent care', ?, 'A')",
                     {code, fee, type});
        startCourse();
        QCOMPARE(chart::addItemByCode(f->services->services, {course, code, {}, 1, false, {}}), chart::AddResult::Added);
        // The name must match on both item tables.
        for (const chart::ItemTable table : {chart::ItemTable::Treatment, chart::ItemTable::TreatmentNew}) {
            const std::vector<chart::TreatmentItem> items = chart::courseItems(f->db(), course, table, false);
            QCOMPARE(items.size(), size_t(1));
            QCOMPARE(items[0].shortMsg, shortMessage);
        }
    }

    // With IncomeSupport ticked, setRemissionCode returns 17. While a 9162 item is on the course,
    // the form's 65.00 charge is kept. Once the item is removed, the same call clears the charge
    // and reports chargeCleared.
    void collectedChargeKeepsTheFormCharge()
    {
        startCourse();
        form.setMoney(u"Patient Charges"_qs, money("65"));
        form.setTicked(u"IncomeSupport"_qs, true);
        saveClaimForm(f->db(), form);
        f->addFee(u"9162"_qs, {}, {}, u"0"_qs);
        QCOMPARE(chart::addItemByCode(f->services->services, {course, u"9162"_qs, {}, 1, false, {}}), chart::AddResult::Added);
        RemissionOutcome outcome = setRemissionCode(f->services->services, form);
        QCOMPARE(outcome.code, 17);
        QVERIFY(!outcome.chargeCleared);
        QCOMPARE(stored().money(u"Patient Charges"_qs), money("65"));

        chart::removeCode(f->db(), course, u"9162"_qs);
        outcome = setRemissionCode(f->services->services, form);
        QVERIFY(outcome.chargeCleared);
        QCOMPARE(stored().money(u"Patient Charges"_qs), Money());
    }
};

KEST_TEST(CourseChargesTest)
#include "CourseChargesTest.moc"
