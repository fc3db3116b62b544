/*
 * Drives the mouth chart window and its side windows with simulated clicks, key presses and
 * context menus, then checks the outcome both on screen and in the chart, item, perio and header
 * tables. initTestCase opens one demo database for the whole run. init makes fresh services with a
 * fixed clock, opens a claim form for one patient, starts two courses and shows the window on the
 * later one. cleanup checks that every scripted prompt answer was used and deletes that patient's
 * rows, so each test starts from the same state. Modal windows are handled by whenShown, which
 * must be called before the action that opens the window.
 */
#include "chart/ApprovalCharting.h"
#include "chart/ChartCourse.h"
#include "chart/Charting.h"
#include "chart/Perio.h"
#include "chart/ui/ApprovalChartingWindow.h"
#include "chart/ui/ChartCustomWindow.h"
#include "chart/ui/DuplicatePerioWindow.h"
#include "chart/ui/InsertFullPerioWindow.h"
#include "chart/ui/MouthWindow.h"
#include "chart/ui/PerioWindow.h"
#include "chart/ui/PickerWindow.h"
#include "chart/ui/QuadrantChart.h"
#include "chart/ui/SupernumeraryWindow.h"
#include "chart/ui/ToothHistoryWindow.h"
#include "chart/ui/TreatmentCodeListWindow.h"
#include "claims/ClaimForm.h"
#include "claims/Courses.h"
#include "practice/ui/ModuleRegistry.h"
#include "support/TestDatabase.h"
#include "support/TestRegistry.h"
#include "support/WindowChecks.h"
#include "support/WindowLookup.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace kest;
using kest::test::child;
using namespace kest::chart;
using kest::test::TestDatabase;
using kest::test::TestServices;

namespace {

// Runs `act` on the modal window of the given name as soon as it is shown.
template <typename Window>
void whenShown(const QString &name, std::function<void(Window *)> act)
{
    // A zero-delay single shot only fires once an event loop runs. The modal window's own exec
    // loop provides that loop, so the action runs while the window is open.
    QTimer::singleShot(0, [name, act] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *window = qobject_cast<Window *>(w); window && window->objectName() == name && window->isVisible()) {
                act(window);
                return;
            }
        // QFAIL here only returns from the lambda. The failure is still recorded against the
        // running test.
        QFAIL(qPrintable(name + QStringLiteral(" was not shown")));
    });
}

} // namespace

// Each test slot works on one demo patient, payroll id 250, whose chart window is rebuilt in init
// and destroyed in cleanup.
class MouthWindowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_test;
    // The services are recreated per test, so the scripted prompter and the clock never carry
    // state from one test to the next.
    std::unique_ptr<TestServices> m_env;
    practice::ModuleRegistry m_modules;
    std::unique_ptr<MouthWindow> m_window;
    claims::ClaimForm m_form;
    // m_course is the newer of the form's two courses and the one the window shows. m_otherCourse
    // was started just before it.
    int m_course = 0;
    int m_otherCourse = 0;

    db::Database &db() { return m_test->db(); }
    // Every count query returns one integer, so a missing row reads as a count of zero rather than
    // as an error.
    qint64 count(QStringView sql, const db::Params &params = {}) { return db().scalarInteger(sql, params); }
    qint64 chartRows(const char *tooth)
    {
        return count(u"SELECT COUNT(*) FROM ChartTreatment WHERE TreatmentHdrIndex = ? AND Tooth = ?",
                     {m_course, QLatin1String(tooth)});
    }
    qint64 items(QStringView table)
    {
        // Both item tables key their rows to the course through DummyIndex, so one query serves
        // TreatmentNew and Treatment alike.
        return count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE DummyIndex = ?").arg(table), {m_course});
    }
    void press(int graphic)
    {
        // Graphic buttons are found by name, so press(13) clicks the child named Graphic13.
        QTest::mouseClick(child<QAbstractButton>(m_window.get(), QStringLiteral("Graphic%1").arg(graphic)),
                          Qt::LeftButton);
    }
    void clickTooth(Quadrant quadrant, int position)
    {
        QuadrantChart *chart = m_window->quadrantChart(quadrant);
        // Clicks the middle of the tooth's side rectangle, which makes that tooth the window's
        // selected tooth.
        QTest::mouseClick(chart, Qt::LeftButton, {}, chart->sideRect(position).center());
    }
    int startCourse(claims::ClaimForm &form)
    {
        return claims::startNewCourse(db(), form, QDateTime(QDate(2024, 6, 10), QTime(9, 0)));
    }

private slots:
    // The demo content is loaded once for the whole run. Per-test rows are removed in cleanup
    // rather than by rebuilding the database.
    void initTestCase() { m_test = std::make_unique<TestDatabase>(TestDatabase::Content::Demo); }

    void init()
    {
        m_env = std::make_unique<TestServices>(db());
        // A fixed clock makes saved timestamps and date checks repeat from run to run.
        m_env->clock.set(QDateTime(QDate(2024, 6, 10), QTime(10, 0)));
        // An adult NHS patient of the demo practice with a course of their own.
        db().exec(u"UPDATE `Employee Data` SET Contract = 'NHS' WHERE `Payroll ID` = 250");
        m_form = *claims::openClaimForm(db(), 250, QDate(2024, 6, 10));
        // Sets the patient's date of birth. On the course date this gives an age of 49.
        db().exec(u"UPDATE `FP17B Header` SET PDOB = '1975-03-02' WHERE id = ?", {m_form.id()});
        // The order matters. The first course started becomes the previous record, which
        // movingPastTheLastRecordSaysSoAndStays steps back to.
        m_otherCourse = startCourse(m_form);
        m_course = startCourse(m_form);
        m_window = std::make_unique<MouthWindow>(m_env->services, m_modules, m_course);
        m_window->show();
        // Opening the window must raise no prompt. Otherwise every later prompt check would be off
        // by one.
        QVERIFY(m_env->prompter.shown().empty());
    }
    void cleanup()
    {
        // This fails the test if an answer queued with answerYes or answerNo was never asked for.
        m_env->prompter.verifyAllAnswersUsed();
        m_window.reset();
        // The rows are deleted here, after the window is reset, so that closing the window cannot
        // write rows back.
        for (const char *table : {"ChartTreatment", "TreatmentNew", "Treatment", "tblPerio"})
            db().exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        db().exec(u"DELETE FROM `Treatment Header` WHERE Patid = 250");
        db().exec(u"DELETE FROM `FP17B Header` WHERE PatientNu = 250");
    }

    void opensOnTheCourse()
    {
        QCOMPARE(m_window->objectName(), QStringLiteral("frmMouth"));
        QCOMPARE(m_window->state().course.id, m_course);
        QVERIFY(child<QLabel>(m_window.get(), QStringLiteral("Heading"))->text().startsWith(QLatin1String("Dentist: ")));
        QCOMPARE(m_window->quadrantChart(Quadrant::LowerLeft)->caption(), QStringLiteral("LL/3"));
        QCOMPARE(child<QLabel>(m_window.get(), QStringLiteral("UpperHeaderLine"))->text(),
                 QStringLiteral("8  7  6  5  4 3  2 1       1  2  3  4 5  6  7 8"));
    }

    // A second press of the same graphic moves the mark from Planned to Completed and changes the
    // stored item tooth to '36X'. A third press removes the chart row and the TreatmentNew item,
    // and leaves no Treatment row with a tooth notation.
    void threePressesLeaveNoRowAndNoItem()
    {
        clickTooth(Quadrant::LowerLeft, 6);
        QCOMPARE(m_window->state().tooth, QStringLiteral("LL6"));
        press(13);
        QCOMPARE(chartRows("LL6"), qint64(1));
        QCOMPARE(items(u"TreatmentNew"), qint64(1));
        QCOMPARE(items(u"Treatment"), qint64(1));
        // After the first press, the chart row and one item in each of the two tables exist
        // together.
        QCOMPARE(m_window->quadrantChart(Quadrant::LowerLeft)->marks(6).front().state, MarkState::Planned);
        press(13);
        QCOMPARE(m_window->quadrantChart(Quadrant::LowerLeft)->marks(6).front().state, MarkState::Completed);
        QCOMPARE(count(u"SELECT COUNT(*) FROM TreatmentNew WHERE DummyIndex = ? AND Tooth = '36X'", {m_course}), qint64(1));
        press(13);
        QCOMPARE(chartRows("LL6"), qint64(0));
        QCOMPARE(items(u"TreatmentNew"), qint64(0));
        QCOMPARE(count(u"SELECT COUNT(*) FROM Treatment WHERE DummyIndex = ? AND TeethNotationCount > 0", {m_course}),
                 qint64(0));
        QVERIFY(m_window->quadrantChart(Quadrant::LowerLeft)->marks(6).empty());
    }

    // The graphic still marks the chart, but neither item table gains a row.
    void aMinusOneGraphicStoresARowButNoItem()
    {
        clickTooth(Quadrant::UpperRight, 4);
        press(24); // a temporary dressing: part of the NHS course, no fee
        QCOMPARE(chartRows("UR4"), qint64(1));
        QCOMPARE(items(u"TreatmentNew"), qint64(0));
        QCOMPARE(items(u"Treatment"), qint64(0));
    }

    // The refusal comes as a single titled message, and neither the chart row nor an item is
    // written.
    void aMinusTwoGraphicIsRefused()
    {
        clickTooth(Quadrant::UpperLeft, 5);
        press(32); // an implant: private only
        QCOMPARE(m_env->prompter.shown().size(), size_t(1));
        QCOMPARE(m_env->prompter.shown()[0].text, QStringLiteral("You cannot chart for this Treatment plan"));
        QCOMPARE(m_env->prompter.shown()[0].title, QStringLiteral("Clinical charting"));
        QCOMPARE(chartRows("UL5"), qint64(0));
        QCOMPARE(items(u"TreatmentNew"), qint64(0));
    }

    // No tooth has been clicked, so the graphic press stops at a message before any chart row is
    // written.
    void aGraphicNeedsATooth()
    {
        press(10);
        QCOMPARE(m_env->prompter.texts(), QStringList{QStringLiteral("You must select a Tooth first")});
        QCOMPARE(count(u"SELECT COUNT(*) FROM ChartTreatment WHERE TreatmentHdrIndex = ?", {m_course}), qint64(0));
    }

    // First charts a denture on the other course through the chart functions, without the window.
    // On the window's course it then charts a lower-arch graphic, places an upper full denture
    // from UR3, removes the denture again, and checks that the lower row and the other course's 16
    // rows are untouched.
    void anUpperFullDentureCoversTheArchAndGoesWithoutTouchingOtherCourses()
    {
        // The same denture charted on the form's other course stays put.
        ChartState other = m_window->state();
        other.course = *loadChartCourse(db(), m_otherCourse);
        other.tooth = QStringLiteral("UL3");
        chart::pressGraphic(m_env->services, other, {29, 1, {}, {}, {}});
        const qint64 otherRows = count(u"SELECT COUNT(*) FROM ChartTreatment WHERE TreatmentHdrIndex = ?", {m_otherCourse});
        QCOMPARE(otherRows, qint64(16));

        clickTooth(Quadrant::UpperRight, 3);
        // LL2 is selected and charted first, then UR3 is selected again, so that the denture press
        // starts from UR3.
        clickTooth(Quadrant::LowerLeft, 2);
        press(86); // something on the lower arch that must stay
        clickTooth(Quadrant::UpperRight, 3);
        // The picker is modal and opens during press(29), so its action has to be queued before
        // the press.
        whenShown<PickerWindow>(QStringLiteral("frmFullDentures"), [](PickerWindow *picker) {
            picker->choose(0); // full, synthetic resin
            picker->accept();
        });
        press(29);
        // The single denture press writes one row for each of the 16 upper teeth, and a single
        // item with code 2733.
        QCOMPARE(count(u"SELECT COUNT(*) FROM ChartTreatment WHERE TreatmentHdrIndex = ? AND ChartIndex = 2901 "
                       u"AND LEFT(Tooth, 1) = 'U'",
                       {m_course}),
                 qint64(16));
        QCOMPARE(count(u"SELECT COUNT(*) FROM TreatmentNew WHERE DummyIndex = ? AND TreatmentCode = '2733'", {m_course}),
                 qint64(1));
        QCOMPARE(m_window->quadrantChart(Quadrant::UpperLeft)->marks(8).front().kind, MarkKind::Denture);

        whenShown<PickerWindow>(QStringLiteral("frmFullDentures"), [](PickerWindow *picker) {
            QTest::mouseClick(child<QPushButton>(picker, QStringLiteral("Delete")), Qt::LeftButton);
            picker->accept();
        });
        // The removal confirmation is asked during press(29), so its Yes answer is queued in
        // advance.
        m_env->prompter.answerYes();
        press(29);
        QCOMPARE(m_env->prompter.shown().back().text, QStringLiteral("Remove the dentures charted on UR3?"));
        QCOMPARE(count(u"SELECT COUNT(*) FROM ChartTreatment WHERE TreatmentHdrIndex = ? AND ChartIndex = 2901",
                       {m_course}),
                 qint64(0));
        QCOMPARE(count(u"SELECT COUNT(*) FROM TreatmentNew WHERE DummyIndex = ? AND TreatmentCode = '2733'", {m_course}),
                 qint64(0));
        QCOMPARE(chartRows("LL2"), qint64(1));
        QCOMPARE(count(u"SELECT COUNT(*) FROM ChartTreatment WHERE TreatmentHdrIndex = ?", {m_otherCourse}), otherRows);
        QVERIFY(m_window->quadrantChart(Quadrant::UpperLeft)->marks(8).empty());
    }

    // Return in the crown picker closes it with the choice kept. Delete followed by accept asks
    // before removing. A No answer leaves the crown row in place and a Yes answer removes it.
    void enterInAPickerNeverRemovesAndDeleteAsksFirst()
    {
        clickTooth(Quadrant::UpperRight, 6);
        whenShown<PickerWindow>(QStringLiteral("frmCrowns"), [](PickerWindow *picker) {
            picker->choose(0);
            QTest::keyClick(picker, Qt::Key_Return); // Enter is Close
            QVERIFY(!picker->isVisible());
        });
        press(28);
        QCOMPARE(chartRows("UR6"), qint64(1));
        // The same Delete-and-accept sequence is queued before each press, because every press
        // opens a new picker.
        const auto pressDelete = [] {
            whenShown<PickerWindow>(QStringLiteral("frmCrowns"), [](PickerWindow *picker) {
                QTest::mouseClick(picker->findChild<QPushButton *>(QStringLiteral("Delete")), Qt::LeftButton);
                picker->accept();
            });
        };
        pressDelete();
        m_env->prompter.answerNo();
        press(28);
        QCOMPARE(m_env->prompter.shown().back().text, QStringLiteral("Remove the crowns charted on UR6?"));
        QCOMPARE(m_env->prompter.shown().back().title, QStringLiteral("Crowns"));
        // The confirmation is raised as a BeforeRemoving prompt, which tells it apart from plain
        // messages.
        QCOMPARE(m_env->prompter.shown().back().kind, test::ScriptedPrompter::Kind::BeforeRemoving);
        QCOMPARE(chartRows("UR6"), qint64(1));
        pressDelete();
        m_env->prompter.answerYes();
        press(28);
        QCOMPARE(chartRows("UR6"), qint64(0));
    }

    // The first message shown is the surface warning, titled Inlays. After surface 1 is chosen,
    // the stored row reads Mesial.
    void inlaysNeedTheirSurface()
    {
        clickTooth(Quadrant::LowerRight, 5);
        whenShown<PickerWindow>(QStringLiteral("frmInlays"), [](PickerWindow *picker) {
            picker->choose(0);
            picker->chooseSurface(1);
            picker->choose(0);
            picker->accept();
        });
        press(27);
        QCOMPARE(m_env->prompter.shown().front().text, QStringLiteral("You must select surface information"));
        QCOMPARE(m_env->prompter.shown().front().title, QStringLiteral("Inlays"));
        QCOMPARE(db().scalar(u"SELECT SurfaceInfo FROM ChartTreatment WHERE TreatmentHdrIndex = ? AND Tooth = 'LR5'",
                             {m_course}),
                 QStringLiteral("Mesial"));
    }

    // Typing 2 selects UR2, and two Right presses step to UR1 and then across the midline to UL1,
    // which clears the upper-right selection to 0. Down moves to LL1, where graphic 14 is charted.
    // Left crosses back to LR1, and Return there places the last graphic again on LR1.
    void theKeyboardChoosesAToothAndPlacesTheLastGraphic()
    {
        QuadrantChart *ur = m_window->quadrantChart(Quadrant::UpperRight);
        ur->setFocus();
        QTest::keyClick(ur, Qt::Key_2);
        QTest::keyClick(ur, Qt::Key_Right);
        QTest::keyClick(ur, Qt::Key_Right); // across the midline
        QCOMPARE(m_window->state().tooth, QStringLiteral("UL1"));
        QCOMPARE(ur->selectedPosition(), 0);
        QuadrantChart *ul = m_window->quadrantChart(Quadrant::UpperLeft);
        QTest::keyClick(ul, Qt::Key_Down);
        QCOMPARE(m_window->state().tooth, QStringLiteral("LL1"));
        press(14);
        QuadrantChart *ll = m_window->quadrantChart(Quadrant::LowerLeft);
        QTest::keyClick(ll, Qt::Key_Left); // back across to LR1
        QTest::keyClick(m_window->quadrantChart(Quadrant::LowerRight), Qt::Key_Return);
        QCOMPARE(chartRows("LL1"), qint64(1));
        QCOMPARE(chartRows("LR1"), qint64(1));
    }

    void theToothMenuSetsAnEruptionState()
    {
        QuadrantChart *ul = m_window->quadrantChart(Quadrant::UpperLeft);
        // The menu action is chosen from inside the menu's own event loop, by matching its text
        // exactly.
        whenShown<QMenu>(QStringLiteral("ToothMenu"), [](QMenu *menu) {
            for (QAction *action : menu->actions())
                if (action->text() == QLatin1String("2  1/2 - Erupted"))
                    action->trigger();
            menu->close();
        });
        const QPoint at = ul->sideRect(7).center();
        // A context menu event is sent straight to the quadrant, at the centre of tooth 7, to open
        // the tooth menu.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, ul->mapToGlobal(at));
        QApplication::sendEvent(ul, &event);
        // The eruption choice shows as the label 7S2 and is also stored in the header's UL7LBL
        // column.
        QCOMPARE(ul->label(7), QStringLiteral("7S2"));
        QCOMPARE(db().scalar(u"SELECT UL7LBL FROM `Treatment Header` WHERE id = ?", {m_course}), QStringLiteral("7S2"));
        // A click on the label steps it on.
        QTest::mouseClick(ul, Qt::LeftButton, {}, ul->labelRect(7).center());
        QCOMPARE(ul->label(7), QStringLiteral("7S3"));
    }

    // On the child chart the tooth entry switches a letter to its permanent
    // tooth and back, and the chart keeps the digit it shows.
    void theChildChartSwitchesAToothToPermanentAndBack()
    {
        m_window->setChildChart(true);
        QuadrantChart *ul = m_window->quadrantChart(Quadrant::UpperLeft);
        // Each call opens the tooth menu on position 1 and triggers whichever action text starts
        // with "Tooth ".
        const auto switchTooth = [&] {
            whenShown<QMenu>(QStringLiteral("ToothMenu"), [](QMenu *menu) {
                for (QAction *action : menu->actions())
                    if (action->text().startsWith(QLatin1String("Tooth ")))
                        action->trigger();
                menu->close();
            });
            const QPoint at = ul->sideRect(1).center();
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, ul->mapToGlobal(at));
            QApplication::sendEvent(ul, &event);
        };
        const auto stored = [&] {
            return db().scalar(u"SELECT UL1LBL FROM `Treatment Header` WHERE id = ?", {m_course}).value_or(QString());
        };
        // On the child chart, position 1 shows A. One switch shows and stores 1, and a second
        // switch shows A again and leaves the stored label empty.
        QCOMPARE(ul->shownLabel(1), QStringLiteral("A"));
        switchTooth();
        QCOMPARE(ul->shownLabel(1), QStringLiteral("1"));
        QCOMPARE(stored(), QStringLiteral("1"));
        switchTooth();
        QCOMPARE(ul->shownLabel(1), QStringLiteral("A"));
        QCOMPARE(stored(), QString());
    }

    void movingPastTheLastRecordSaysSoAndStays()
    {
        // m_course is the newer course, so Next has nowhere to go. It gives a message and the
        // window stays on the same course.
        QTest::mouseClick(child<QPushButton>(m_window.get(), QStringLiteral("NextRecord")), Qt::LeftButton);
        QCOMPARE(m_env->prompter.texts(), QStringList{QStringLiteral("This is the last record for this patient")});
        QCOMPARE(m_window->state().course.id, m_course);
        QTest::mouseClick(child<QPushButton>(m_window.get(), QStringLiteral("PreviousRecord")), Qt::LeftButton);
        // Previous loads the older course that init started first.
        QCOMPARE(m_window->state().course.id, m_otherCourse);
    }

    void aBpeBoxGoesFromFourToStarToNought()
    {
        QPushButton *box = child<QPushButton>(m_window.get(), QStringLiteral("BPE4"));
        // Four clicks bring the box to 4. The fifth click shows "*", which is stored in the
        // header's BPE4 column. The sixth click shows "0", which is stored as Sector4 of the
        // course's BPE row in tblPerio.
        for (int i = 0; i < 4; ++i)
            QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(box->text(), QStringLiteral("4"));
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(box->text(), QStringLiteral("*"));
        QCOMPARE(db().scalar(u"SELECT BPE4 FROM `Treatment Header` WHERE id = ?", {m_course}), QStringLiteral("*"));
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(box->text(), QStringLiteral("0"));
        QCOMPARE(db().scalar(u"SELECT Sector4 FROM tblPerio WHERE TntHdrIdx = ? AND Type = 'BPE'", {m_course}),
                 QStringLiteral("0"));
    }

    void duplicatingIntoAChartWithPerioIsRefused()
    {
        const ChartCourse target = m_window->state().course;
        const ChartCourse source = *loadChartCourse(db(), m_otherCourse);
        // Both courses are given a reading at UR6, so the target already has a perio examination
        // before anything is duplicated.
        for (const ChartCourse &c : {source, target}) {
            PerioTooth t = loadPerioTooth(db(), c, QStringLiteral("UR6"));
            t.sites[0] = QStringLiteral("4");
            savePerioTooth(db(), t, m_env->clock.now());
        }
        DuplicatePerioWindow window(m_env->services, target);
        // Index 1 picks the second listed chart, which is the source course because the list runs
        // newest first.
        window.duplicate(1); // the charts are listed newest first: the source is second
        QCOMPARE(m_env->prompter.texts(),
                 QStringList{QStringLiteral("You cannot Add a Perio Examination to this chart, as one already exists "
                                            "for it. ")});
        // The refused duplication leaves the target with its own single tblPerio row.
        QCOMPARE(count(u"SELECT COUNT(*) FROM tblPerio WHERE ChartIndex = ?", {target.id}), qint64(1));
    }

    // Delete with no row selected, Add without the Supernumerary tick, and Add without a quadrant
    // are each refused, in that order. Once UL9 and code 2101 are set, Add stores an item whose
    // tooth starts with '29', and that item is listed as UL9.
    void supernumeraryItemsNeedTheirTickAndQuadrant()
    {
        SupernumeraryWindow window(m_env->services, m_window->state());
        window.deleteItem();
        window.addItem();
        child<QCheckBox>(&window, QStringLiteral("Supernumerary"))->setChecked(true);
        window.addItem();
        QCOMPARE(m_env->prompter.texts(),
                 (QStringList{QStringLiteral("Please select a line item first"), QStringLiteral("Please tick Supernumerary first"),
                              QStringLiteral("Please select a quadrant")}));
        child<QComboBox>(&window, QStringLiteral("Quadrant"))->setCurrentText(QStringLiteral("UL9"));
        child<QLineEdit>(&window, QStringLiteral("Code"))->setText(QStringLiteral("2101"));
        window.addItem();
        QCOMPARE(count(u"SELECT COUNT(*) FROM TreatmentNew WHERE DummyIndex = ? AND LEFT(Tooth, 2) = '29'", {m_course}),
                 qint64(1));
        auto *table = child<QTableWidget>(&window, QStringLiteral("Items"));
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("UL9"));
        table->selectRow(0);
        // Answers are used in the order they are queued. The first delete below gets No and keeps
        // the item, and the second gets Yes and removes it.
        m_env->prompter.answerNo().answerYes();
        window.deleteItem();
        QCOMPARE(m_env->prompter.texts().last(), QStringLiteral("Remove item 2101 on UL9?"));
        QCOMPARE(count(u"SELECT COUNT(*) FROM TreatmentNew WHERE DummyIndex = ?", {m_course}), qint64(1));
        window.deleteItem();
        QCOMPARE(count(u"SELECT COUNT(*) FROM TreatmentNew WHERE DummyIndex = ?", {m_course}), qint64(0));
    }

    void theItemListRefusesAnInvalidQuantityAndKeepsTheOld()
    {
        clickTooth(Quadrant::UpperRight, 6);
        // The radiograph press gives the course a single item, which becomes row 0 of the item
        // list.
        press(83); // a radiograph, counted by quantity
        TreatmentCodeListWindow window(m_env->services, m_course);
        auto *table = child<QTableWidget>(&window, QStringLiteral("Items"));
        table->selectRow(0);
        auto *quantity = child<QLineEdit>(&window, QStringLiteral("Quantity"));
        QCOMPARE(quantity->text(), QStringLiteral("1"));
        // Types a quantity, presses SetQuantity, and returns the stored qty of the course's
        // TreatmentNew item.
        const auto setQuantity = [&](const QString &typed) {
            quantity->setText(typed);
            QTest::mouseClick(child<QPushButton>(&window, QStringLiteral("SetQuantity")), Qt::LeftButton);
            return count(u"SELECT qty FROM TreatmentNew WHERE DummyIndex = ?", {m_course});
        };
        // "two" is refused with one message, and the stored quantity stays at 1.
        QCOMPARE(setQuantity(QStringLiteral("two")), qint64(1));
        QCOMPARE(m_env->prompter.texts(), QStringList{QStringLiteral("Invalid Quantity")});
        // A valid 3 is written to both item tables and to column 4 of the list, with no further
        // message.
        QCOMPARE(setQuantity(QStringLiteral("3")), qint64(3));
        QCOMPARE(count(u"SELECT qty FROM Treatment WHERE DummyIndex = ?", {m_course}), qint64(3));
        QCOMPARE(table->item(0, 4)->text(), QStringLiteral("3"));
        QCOMPARE(m_env->prompter.shown().size(), size_t(1));
    }

    void theItemListNamesTheAmountItCannotTake()
    {
        clickTooth(Quadrant::UpperRight, 6);
        press(83);
        TreatmentCodeListWindow window(m_env->services, m_course);
        window.show();
        window.findChild<QTableWidget *>(QStringLiteral("Items"))->selectRow(0);
        // The fee is valid but the charge is not. The refusal names the field and the text typed,
        // and focus goes back to the charge box.
        auto *charge = window.findChild<QLineEdit *>(QStringLiteral("Charge"));
        window.findChild<QLineEdit *>(QStringLiteral("Fee"))->setText(QStringLiteral("30.00"));
        charge->setText(QStringLiteral("12.50p"));
        window.updateSelected();
        QCOMPARE(m_env->prompter.texts(),
                 QStringList{QStringLiteral("Charge: \"12.50p\" is not an amount. Please enter it in pounds, for "
                                            "example 25.80.")});
        QCOMPARE(window.focusWidget(), charge);
        charge->setText(QStringLiteral("12.50"));
        window.updateSelected();
        // The fee is checked after the corrected update, comparing only the first five characters
        // of the stored value.
        QCOMPARE(db().scalar(u"SELECT `Dentist Fee` FROM TreatmentNew WHERE DummyIndex = ?", {m_course})->left(5),
                 QStringLiteral("30.00"));
        QCOMPARE(m_env->prompter.shown().size(), size_t(1));
    }

    // Back at the front, the chart prices from its course's fee scale again,
    // whatever another window built meanwhile.
    void theChartRebuildsItsFeeScaleWhenItComesToTheFront()
    {
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        const auto unitCharge = [&] {
            return db().scalar(u"SELECT `Patient Charges` FROM FeeScales WHERE Code = '0101' ORDER BY id LIMIT 1");
        };
        const std::optional<QString> charged = unitCharge();
        QVERIFY(charged);
        // Every FeeScales row is overwritten, so any unchanged result after activation can only
        // come from the window's rebuild.
        db().exec(u"UPDATE FeeScales SET `Patient Charges` = 999"); // another year's copy, as far as the chart knows
        QEvent activated(QEvent::ActivationChange);
        QApplication::sendEvent(m_window.get(), &activated);
        QCOMPARE(unitCharge(), charged);
    }

    // The save step receives the id of the window's course. A step that throws stops the success
    // message from being shown.
    void savingRunsWhatTheProgramAddsToASave()
    {
        int derivedFor = 0;
        m_window->setSaveStep([&](int course) { derivedFor = course; });
        m_window->save();
        QCOMPARE(derivedFor, m_course);
        QCOMPARE(m_env->prompter.texts(), QStringList{"Record saved successfully"});

        // The prompter is cleared so that the second check sees only the messages from the failing
        // save.
        m_env->prompter.clear();
        m_window->setSaveStep([](int) { throw std::runtime_error("the derivation failed"); });
        m_window->save();
        QVERIFY(!m_env->prompter.texts().contains(QStringLiteral("Record saved successfully")));
    }

    // Both ways of leaving the window are run: the Close button and the Escape key.
    void leavingOffersPatientNotes_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("Close") << false;
        QTest::newRow("Esc") << true;
    }
    void leavingOffersPatientNotes()
    {
        QFETCH(bool, byEscape);
        // The question about patient notes is answered No before leaving, and the window is then
        // expected to be hidden.
        m_env->prompter.answerNo();
        if (byEscape)
            test::pressEscape(*m_window);
        else
            QTest::mouseClick(m_window->findChild<QPushButton *>(QStringLiteral("Close")), Qt::LeftButton);
        QVERIFY(!m_window->isVisible());
        QCOMPARE(m_env->prompter.shown().back().text,
                 QStringLiteral("Do you wish to add Patient Notes before leaving clinical Charting?"));
        QCOMPARE(m_env->prompter.shown().back().title, QStringLiteral("Exit Clinical Charting"));
    }

    void theChartFitsTheScreenAndItsTeethTakeTheRoom()
    {
        int lastRoom = 0;
        // The screens are listed from smallest to largest, and each must give the upper-right
        // quadrant strictly more area than the one before. lastRoom starts at 0, so the first
        // screen only needs a non-empty quadrant.
        for (const QRect &area : {test::SmallScreen, test::TrialScreen, QRect(0, 0, 1920, 1080)}) {
            // The screen area is held for one loop pass, while a new window is built and laid out
            // inside it.
            const test::ScreenArea screen(area);
            MouthWindow window(m_env->services, m_modules, m_course);
            window.show();
            KEST_VERIFY_WINDOW(window, area);
            const QSize quadrant = window.quadrantChart(Quadrant::UpperRight)->size();
            QVERIFY2(quadrant.width() * quadrant.height() > lastRoom,
                     qPrintable(QStringLiteral("%1 x %2 on %3 x %4")
                                    .arg(quadrant.width())
                                    .arg(quadrant.height())
                                    .arg(area.width())
                                    .arg(area.height())));
            lastRoom = quadrant.width() * quadrant.height();
        }
    }

    // Builds every side window of the chart, including each picker kind, on the smallest screen.
    // Each must fit that screen, close on Escape with a Rejected result, and show no prompt.
    void theChartsWindowsKeepTheConventions()
    {
        clickTooth(Quadrant::UpperRight, 6);
        const ChartState state = m_window->state();
        const auto picker = [&](PickerWindow::Kind kind) {
            // Every picker is given the scripted prompter and empty actions, with the mouth window
            // as its parent.
            return std::make_unique<PickerWindow>(kind, 1, m_env->prompter, PickerWindow::Actions{}, m_window.get());
        };
        std::vector<std::unique_ptr<QDialog>> windows;
        for (PickerWindow::Kind kind : {PickerWindow::Kind::Retainers, PickerWindow::Kind::Pontic,
                                        PickerWindow::Kind::Inlays, PickerWindow::Kind::Crowns,
                                        PickerWindow::Kind::FullDentures, PickerWindow::Kind::MovingTooth,
                                        PickerWindow::Kind::MoreFillings})
            windows.push_back(picker(kind));
        windows.push_back(std::make_unique<PerioWindow>(m_env->services, state.course, state.tooth, m_window.get()));
        windows.push_back(std::make_unique<SupernumeraryWindow>(m_env->services, state, m_window.get()));
        windows.push_back(std::make_unique<TreatmentCodeListWindow>(m_env->services, m_course, m_window.get()));
        windows.push_back(std::make_unique<ToothHistoryWindow>(m_env->services, 250, state.tooth, m_window.get()));
        windows.push_back(std::make_unique<ChartCustomWindow>(m_env->services, state, m_window.get()));
        windows.push_back(std::make_unique<ApprovalChartingWindow>(m_env->services, m_course, state.tooth, m_window.get()));
        windows.push_back(std::make_unique<DuplicatePerioWindow>(m_env->services, state.course, m_window.get()));
        windows.push_back(std::make_unique<InsertFullPerioWindow>(m_env->services, state.course, m_window.get()));
        const test::ScreenArea screen(test::SmallScreen);
        for (const auto &window : windows) {
            window->show();
            KEST_VERIFY_WINDOW(*window, screen.area());
            test::pressEscape(*window);
            QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
            QCOMPARE(window->result(), int(QDialog::Rejected));
        }
        QVERIFY(m_env->prompter.shown().empty());
    }

    // Remove All asks first. A No answer leaves the one approval notation, and a Yes answer clears
    // it. Only the two BeforeRemoving prompts are shown.
    void removingEveryApprovalAsksFirst()
    {
        QVERIFY(setApprovalNotation(m_env->services.db, m_course, QStringLiteral("UR6"), QStringLiteral("+M:")));
        ApprovalChartingWindow window(m_env->services, m_course, QStringLiteral("UR6"), m_window.get());
        window.show();
        m_env->prompter.answerNo();
        child<QPushButton>(&window, "RemoveAll")->click();
        QCOMPARE(approvalChart(m_env->services.db, m_course).size(), size_t(1));
        m_env->prompter.answerYes();
        child<QPushButton>(&window, "RemoveAll")->click();
        QVERIFY(approvalChart(m_env->services.db, m_course).empty());
        QCOMPARE(m_env->prompter.shown().size(), size_t(2));
        QCOMPARE(m_env->prompter.shown().front().kind, test::ScriptedPrompter::Kind::BeforeRemoving);
    }

    // A depth of 123 in Sector5 is refused on Escape with a message naming the site. The window
    // stays open and nothing is saved. Once 15 replaces it, Escape saves the row, which reads
    // 4/15, and closes the window.
    void aSiteDeeperThanAProbeReadsIsRefusedNamingIt()
    {
        clickTooth(Quadrant::UpperRight, 6);
        PerioWindow perio(m_env->services, m_window->state().course, QStringLiteral("UR6"));
        perio.show();
        perio.findChild<QLineEdit *>(QStringLiteral("Sector1"))->setText(QStringLiteral("4"));
        perio.findChild<QLineEdit *>(QStringLiteral("Sector5"))->setText(QStringLiteral("123"));
        test::pressEscape(perio);
        QVERIFY(perio.isVisible());
        QCOMPARE(m_env->prompter.texts(),
                 QStringList{QStringLiteral("Lingual, site 2: \"123\" is not a pocket depth. Enter a whole number of "
                                            "millimetres from 0 to 15.")});
        QCOMPARE(count(u"SELECT COUNT(*) FROM tblPerio WHERE ChartIndex = ?", {m_course}), qint64(0));
        perio.findChild<QLineEdit *>(QStringLiteral("Sector5"))->setText(QStringLiteral("15"));
        test::pressEscape(perio);
        QVERIFY(!perio.isVisible());
        QCOMPARE(db().scalar(u"SELECT CONCAT(Sector1, '/', Sector5) FROM tblPerio WHERE ChartIndex = ?", {m_course}),
                 QStringLiteral("4/15"));
    }

    // The accepted rows are empty, whole numbers from 0 to 15, and a value with spaces around it.
    // The refused rows are 16, more digits, a minus sign, a decimal and letters.
    void readingsAProbeGives_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<bool>("reading");
        QTest::newRow("none yet") << "" << true;
        QTest::newRow("nought") << "0" << true;
        QTest::newRow("deepest") << "15" << true;
        QTest::newRow("spaces around") << " 6 " << true;
        QTest::newRow("beyond the probe") << "16" << false;
        QTest::newRow("three digits") << "123" << false;
        QTest::newRow("negative") << "-1" << false;
        QTest::newRow("half a millimetre") << "3.5" << false;
        QTest::newRow("letters") << "B" << false;
    }
    void readingsAProbeGives()
    {
        QFETCH(QString, site);
        QFETCH(bool, reading);
        QCOMPARE(isProbeReading(site), reading);
    }
};

KEST_TEST(MouthWindowTest)
#include "MouthWindowTest.moc"
