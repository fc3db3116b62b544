/*
 * Drives the private course window against an accounts fixture that is reset before each test. In
 * the fixture, patient 100 has two courses, and the second holds two priced treatment rows and one
 * zero-fee data row. Each test builds the window on that patient and works its widgets by object
 * name through child<>. It then checks the database or the prompter's recorded messages. The
 * scripted prompter is shared by every test, so cleanup fails any test that left a scripted answer
 * unasked.
 */
#include "AccountsFixture.h"
#include "accounts/ui/PrivateDetailsWindow.h"
#include "chart/FeeFixture.h"
#include "chart/FeeScales.h"
#include "chart/ui/MouthWindow.h"
#include "claims/WindowLookup.h"
#include "claims/ui/CourseToothGrid.h"
#include "practice/ui/FormWidgets.h"
#include "practice/ui/ModuleRegistry.h"
#include "support/TestRegistry.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

using namespace kest;
using namespace kest::accounts;
using kest::test::child;

// The private course screen: what opening it repairs, its checks and save,
// its items on the tooth grid, stepping.
class PrivateDetailsWindowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::AccountsFixture> f;
    practice::ModuleRegistry modules;
    // Course ids set in init: the window opens on the later one, so first is reached only by
    // stepping back.
    int first = 0;
    int second = 0;

    test::ScriptedPrompter &prompter() { return f->env->prompter; }
    // Picks the fixture's dentist by its item data rather than by row position, then sets both
    // dates, the three values Save checks.
    void enter(PrivateDetailsWindow &window, const QDate &acceptance, const QDate &completion)
    {
        auto *dentist = child<QComboBox>(&window, "Dentist");
        dentist->setCurrentIndex(dentist->findData(test::AccountsFixture::Dentist));
        child<practice::DateBox>(&window, "AcceptanceDate")->setDate(acceptance);
        child<practice::DateBox>(&window, "CompletionDate")->setDate(completion);
    }
    void click(PrivateDetailsWindow &window, const char *name)
    {
        QTest::mouseClick(child<QPushButton>(&window, name), Qt::LeftButton);
    }

private slots:
    void initTestCase() { f = std::make_unique<test::AccountsFixture>(); }
    void cleanupTestCase() { f.reset(); }
    // Runs before every test. Course second gets PCRN at 650 on UR6 and PFA at 95.5 on LL6. It
    // also gets 9321 with type '0' and no fee, which the window must leave out of its item list
    // and total.
    void init()
    {
        f->reset();
        f->addPatient(100);
        first = f->addCourse(100);
        second = f->addCourse(100);
        f->db().exec(u"INSERT INTO Treatment (DummyIndex, TreatmentCode, Type, `Dentist Fee`, `Short Msg`, UR6, LL6) "
                     u"VALUES (?, 'PCRN', '1', 650, 'Crown', '16X', NULL), (?, 'PFA', '1', 95.5, 'Amalgam', NULL, '36P'), "
                     u"(?, '9321', '0', 0, 'Band 2', NULL, NULL)",
                     {second, second, second});
    }
    // Fails the test if it scripted a prompter answer that no prompt consumed.
    void cleanup() { QVERIFY2(prompter().allAnswersUsed(), "a scripted answer was not asked for"); }

    // Construction alone, without show, rewrites the NULL Cinout to zero and leaves DCinout's 7 as
    // it was.
    void openingMakesNullAmountsZero()
    {
        f->db().exec(u"INSERT INTO `Transaction` (AccountHolder, Item, Cinout, DCinout) VALUES (100, 'x', NULL, 7)");
        PrivateDetailsWindow window(f->env->services, modules, 100);
        QCOMPARE(f->text(u"SELECT CONCAT(Cinout, '/', DCinout) FROM `Transaction`"), QStringLiteral("0.0000/7.0000"));
    }

    void showsTheCoursesItemsTeethAndTotal()
    {
        PrivateDetailsWindow window(f->env->services, modules, 100);
        window.show();
        // Opening lands on the latest course, not the first.
        QCOMPARE(window.course(), second);
        auto *items = child<QTreeWidget>(&window, "Items");
        QCOMPARE(items->topLevelItemCount(), 2); // 9321 is a data item, not treatment
        // 650 + 95.50 = 745.50; the zero-fee 9321 row adds nothing.
        QCOMPARE(child<QLabel>(&window, "CourseTotal")->text(), QStringLiteral("745.50"));
        auto *teeth = child<claims::CourseToothGrid>(&window, "CourseTeeth");
        // Each tooth column's value is shown without its trailing letter: '16X' on UR6 shows as 16
        // and '36P' on LL6 as 36.
        QCOMPARE(teeth->toothOn(QStringLiteral("UR6")), QStringLiteral("16"));
        QCOMPARE(teeth->toothOn(QStringLiteral("LL6")), QStringLiteral("36"));
        // Selecting the second item, the amalgam, narrows the grid to that item's teeth, so the
        // crown's UR6 goes blank while LL6 stays.
        items->setCurrentItem(items->topLevelItem(1));
        QCOMPARE(teeth->toothOn(QStringLiteral("UR6")), QString());
        QCOMPARE(teeth->toothOn(QStringLiteral("LL6")), QStringLiteral("36"));
    }

    void completionBeforeAcceptanceIsRefusedAndNothingSaved()
    {
        PrivateDetailsWindow window(f->env->services, modules, 100);
        window.show();
        // The completion date is two days before acceptance.
        enter(window, f->today.addDays(-3), f->today.addDays(-5));
        click(window, "Save");
        QCOMPARE(prompter().texts(), QStringList{"Completion date can not be less then Acceptance date"});
        // FormUsed stays NULL and the 9321 data row is still there, so a refused save writes
        // nothing.
        QCOMPARE(f->text(u"SELECT COALESCE(FormUsed, 'none') FROM `FP17B Header` WHERE PatientNu = 100"),
                 QStringLiteral("none"));
        QCOMPARE(f->count(u"SELECT COUNT(*) FROM Treatment WHERE TreatmentCode = '9321'"), qint64(1));
    }

    void aSaveWritesTheCourseAsPrivateAndSaysSo()
    {
        PrivateDetailsWindow window(f->env->services, modules, 100);
        window.show();
        // A thirty-day course ending today passes the date check.
        enter(window, f->today.addDays(-30), f->today);
        click(window, "Save");
        QCOMPARE(prompter().texts(), QStringList{"The private course has been saved."});
        // The header records the PRI form, the saved course's id and the fixture's today as
        // completion date; the 9321 data row is removed by the save.
        QCOMPARE(f->text(u"SELECT CONCAT_WS('|', FormUsed, CurrentTmntHdrIndex, `Completion Date`) FROM `FP17B Header` "
                         u"WHERE PatientNu = 100"),
                 QStringLiteral("PRI|%1|2026-12-04").arg(second));
        QCOMPARE(f->count(u"SELECT COUNT(*) FROM Treatment WHERE TreatmentCode = '9321'"), qint64(0));
    }

    void theChartOpensPrivatePricedFromThePatientsOwnList()
    {
        // The patient's care plan has a price list of its own (list 7).
        f->db().exec(u"INSERT INTO tblOrganisation (`Organisation ID`, Organisation) VALUES (7, 'Practice Care Plan')");
        // Fee rows live in a per-year table named FeeScales plus the year found from the second
        // course's fee date, so the rows go into that course's year.
        const QString yearTable =
            QStringLiteral("FeeScales%1").arg(chart::feeYearFor(f->db(), chart::feeDateOfCourse(f->db(), second, true)));
        // Two PFA rows, type 1 at 95 and type 7 at 120, plus an NHS row for another code.
        test::addFeeRows(f->db(), yearTable,
                         {{"PFA", "95", "95", "P", "1", "T"}, {"PFA", "120", "120", "P", "7", "T"},
                          {"1421", "30", "30", "NHS+B+2", "0", "T"}});
        PrivateDetailsWindow window(f->env->services, modules, 100);
        window.show();
        click(window, "Chart");
        // The chart window is a child of the details window and is found by type.
        auto *mouth = window.findChild<chart::MouthWindow *>();
        QVERIFY(mouth);
        QVERIFY(child<QRadioButton>(mouth, "Private")->isChecked());
        // The chart's working FeeScales table holds one PFA row, typed 1 but priced 120, so the
        // list-7 price replaced the general private one.
        QCOMPARE(f->text(u"SELECT GROUP_CONCAT(CONCAT(Type, ' ', `Dentist Fee`) ORDER BY id) FROM FeeScales "
                         u"WHERE Code = 'PFA'"),
                 QStringLiteral("1 120.0000"));
        // Undoes what this test created: the chart, the temporary FeeScales table, the year table
        // and organisation 7.
        delete mouth;
        f->db().exec(u"DROP TEMPORARY TABLE IF EXISTS FeeScales");
        f->db().exec(QStringLiteral("DROP TABLE %1").arg(yearTable));
        f->db().exec(u"DELETE FROM tblOrganisation WHERE `Organisation ID` = 7");
    }

    void stepsThroughThePatientsCourses()
    {
        PrivateDetailsWindow window(f->env->services, modules, 100);
        window.show();
        // The window already shows the last course, so Next only reports the end and does not
        // move.
        click(window, "NextCourse");
        QCOMPARE(prompter().texts(), QStringList{"You are at the End of the patient treatment record"});
        click(window, "PreviousCourse");
        // Stepping back reaches first, which has no treatment rows, hence an empty list and a 0.00
        // total.
        QCOMPARE(window.course(), first);
        QCOMPARE(child<QTreeWidget>(&window, "Items")->topLevelItemCount(), 0);
        QCOMPARE(child<QLabel>(&window, "CourseTotal")->text(), QStringLiteral("0.00"));
    }
};
KEST_TEST(PrivateDetailsWindowTest)

#include "PrivateDetailsWindowTest.moc"
