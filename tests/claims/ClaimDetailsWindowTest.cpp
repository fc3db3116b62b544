/*
 * Drives ClaimDetailsWindow through real mouse and key events on its named child widgets. The
 * results are checked with the same claim-details functions and the fixture's database. init
 * builds a new ItemsFixture with fee rows for 9161 and 9165, shows a window on the adult course,
 * waits until it is exposed so events reach it, and clears the prompt shown on opening. Each test
 * types into boxes, clicks teeth on the CourseToothGrid or presses buttons, then compares box
 * values, table columns, dates and prompter texts.
 */
#include "WindowLookup.h"
#include "chart/ItemsFixture.h"
#include "claims/ClaimDetails.h"
#include "claims/ui/ClaimDetailsWindow.h"
#include "claims/ui/CourseToothGrid.h"
#include "practice/ui/FormWidgets.h"
#include "support/TestRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace kest;
using namespace kest::claims;
using kest::test::child;
using kest::test::ItemsFixture;

namespace {

// A click on the box itself: a wide check box takes clicks on its box and caption only.
void tick(QCheckBox *box)
{
    // For a box 20 pixels high the click lands at (10, 10), inside the square box at its left end.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->height() / 2, box->height() / 2));
}

// Selecting all and pressing Backspace clears any earlier text before typing. The final Return is
// sent even for an empty text, which is how a box is left empty.
void typeInto(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

void clickTooth(CourseToothGrid *grid, const char *designation)
{
    // Clicks the centre of the rectangle the grid reports for that tooth designation.
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->toothRect(QString::fromLatin1(designation)).center());
}

QStringList column(QTableWidget *table, int index)
{
    QStringList texts;
    // Reads the text of every row's cell in one column, top to bottom.
    for (int row = 0; row < table->rowCount(); ++row)
        texts << table->item(row, index)->text();
    return texts;
}

} // namespace

// "FP17B_Details": the part 7A boxes, the item lists with their tooth grids,
// the course's dates, stepping through courses and saving.
class ClaimDetailsWindowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ItemsFixture> f;
    std::unique_ptr<ClaimDetailsWindow> window;

    int course() const { return f->adultCourse; }
    test::ScriptedPrompter &prompter() { return f->env->prompter; }
    std::map<QString, int> boxes() { return detailBoxValues(f->db(), course()); }

private slots:
    void init()
    {
        f = std::make_unique<ItemsFixture>();
        f->addFee("9161", "0", "0", "0", "B");
        f->addFee("9165", "0", "0", "0", "B");
        window = std::make_unique<ClaimDetailsWindow>(f->env->services, course());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        prompter().clear(); // the fee year of the course is not installed
    }
    void cleanup()
    {
        // The window is destroyed before the fixture whose services it was built on.
        window.reset();
        f.reset();
    }

    void boxesAddAndRemoveItems()
    {
        tick(child<QCheckBox>(window.get(), "0101"));
        typeInto(child<QLineEdit>(window.get(), "0201"), QStringLiteral("2"));
        // The two Down presses move the referral combo to the entry "02", which the test confirms
        // before going on. That entry is stored as the 9161 value 2.
        auto *referral = child<QComboBox>(window.get(), "9161");
        referral->setFocus();
        QTest::keyClick(referral, Qt::Key_Down);
        QTest::keyClick(referral, Qt::Key_Down);
        QCOMPARE(referral->currentText(), QStringLiteral("02"));
        typeInto(child<QLineEdit>(window.get(), "9165"), QStringLiteral("4"));
        // Each control sets its own box, and the items list shows the four codes in box order with
        // no prompt.
        QCOMPARE(boxes(), (std::map<QString, int>{{"0101", 1}, {"0201", 2}, {"9161", 2}, {"9165", 4}}));
        QVERIFY(prompter().shown().empty());
        QCOMPARE(column(child<QTableWidget>(window.get(), "Part7AItems"), 0),
                 (QStringList{"0101", "0201", "9161", "9165"}));

        // Emptying the IOTN box gives its prompt, and ticking 0101 a second time removes it. That
        // leaves only 0201 and 9161, so the emptied 9165 is also gone.
        typeInto(child<QLineEdit>(window.get(), "9165"), QString());
        QCOMPARE(prompter().texts(), QStringList{"Please enter a value for IOTN"});
        tick(child<QCheckBox>(window.get(), "0101"));
        QCOMPARE(boxes(), (std::map<QString, int>{{"0201", 2}, {"9161", 2}}));
    }

    void codesGoOnAndComeOffTheChosenTeeth()
    {
        auto *grid = child<CourseToothGrid>(window.get(), "Part7ATeeth");
        auto *items = child<QTableWidget>(window.get(), "Part7AItems");
        // The teeth are chosen before the code is typed. Entering the code puts both teeth on one
        // item and clears the grid's choice.
        clickTooth(grid, "UR6");
        clickTooth(grid, "LL6");
        typeInto(child<QLineEdit>(window.get(), "Part7ACode"), QStringLiteral("1501"));
        QCOMPARE(column(items, 0), QStringList{"1501"});
        QCOMPARE(column(items, 1), QStringList{"16P 36P"});
        QVERIFY(grid->chosenTeeth().isEmpty());

        // Selecting the item's row shows its teeth on the grid, so LL6 shows 36. Clicking LL6 and
        // pressing remove-teeth takes it off the item and the grid.
        items->selectRow(0);
        QCOMPARE(grid->toothOn("LL6"), QStringLiteral("36"));
        clickTooth(grid, "LL6");
        QTest::mouseClick(child<QPushButton>(window.get(), "Part7ARemoveTeeth"), Qt::LeftButton);
        QCOMPARE(column(items, 1), QStringList{"16P"});
        QCOMPARE(grid->toothOn("LL6"), QString());

        QTest::mouseClick(child<QPushButton>(window.get(), "Part7ARemoveItem"), Qt::LeftButton);
        QCOMPARE(items->rowCount(), 0);
        QVERIFY(prompter().shown().empty());
    }

    void eachListTakesItsOwnItems()
    {
        // Each list's code box adds only to its own list: the charge-free 1501 and the part 7B
        // PEX, with part 7A still empty.
        typeInto(child<QLineEdit>(window.get(), "ChargeFreeCode"), QStringLiteral("1501"));
        typeInto(child<QLineEdit>(window.get(), "Part7BCode"), QStringLiteral("PEX"));
        QCOMPARE(column(child<QTableWidget>(window.get(), "ChargeFreeItems"), 0), QStringList{"1501"});
        QCOMPARE(column(child<QTableWidget>(window.get(), "Part7BItems"), 0), QStringList{"PEX"});
        QCOMPARE(child<QTableWidget>(window.get(), "Part7AItems")->rowCount(), 0);
        QCOMPARE(f->items(course(), chart::ItemTable::Treatment, true).size(), size_t(1));

        // Pressing Add with an empty part 7B code box asks for a code instead of adding.
        QTest::mouseClick(child<QPushButton>(window.get(), "Part7BAdd"), Qt::LeftButton);
        QCOMPARE(prompter().texts().last(), QStringLiteral("Please type the treatment code to add."));
    }

    void theCourseDatesAreKeptAndDeleted()
    {
        auto *referral = child<practice::DateBox>(window.get(), "Referral Date");
        // "011026" is read as day, month and two-digit year, giving 1 October 2026.
        typeInto(referral, QStringLiteral("011026"));
        QCOMPARE(courseDate(f->db(), course(), CourseDateKind::Referral), QDate(2026, 10, 1));
        // One Yes answers the referral delete's question. The assessment delete asks nothing,
        // because there is no date, and shows "No Date present".
        prompter().answerYes();
        QTest::mouseClick(child<QPushButton>(window.get(), "DeleteReferralDate"), Qt::LeftButton);
        QCOMPARE(courseDate(f->db(), course(), CourseDateKind::Referral), QDate());
        QCOMPARE(referral->displayText(), QStringLiteral("__/__/__"));
        QTest::mouseClick(child<QPushButton>(window.get(), "DeleteAssessmentDate"), Qt::LeftButton);
        QCOMPARE(prompter().texts(), (QStringList{"Are you sure you wish to delete Date", "No Date present"}));
    }

    void stepsThroughTheFormsCourses()
    {
        // The window's course is the only course on its form, so Next shows the end-of-record
        // message.
        QTest::mouseClick(child<QPushButton>(window.get(), "NextCourse"), Qt::LeftButton);
        QCOMPARE(prompter().texts(), QStringList{"You are at the end of the patient record"});
        const int form = int(f->db().scalarInteger(u"SELECT `FP17B HeaderIndex` FROM `Treatment Header` WHERE id = ?",
                                                   {course()}));
        // A second header is inserted on the same form and patient, so Next can reach it.
        f->db().exec(u"INSERT INTO `Treatment Header` (`FP17B HeaderIndex`, Patid, DateCreated) VALUES (?, ?, '2026-12-01')",
                     {form, ItemsFixture::Adult});
        const int newer = int(f->db().lastInsertId());
        QTest::mouseClick(child<QPushButton>(window.get(), "NextCourse"), Qt::LeftButton);
        QCOMPARE(window->course(), newer);
        // Moving on also updates the session's current course and the course line label to "Course
        // 2 of 2".
        QCOMPARE(f->env->session.currentCourse, newer);
        QVERIFY(child<QLabel>(window.get(), "CourseLine")->text().startsWith(QStringLiteral("Course 2 of 2")));
    }

    void savingDerivesTheClinicalDataSet()
    {
        // Typing 1426 and saving shows the saved message, writes a 9306 row with qty 1 to
        // Treatment, and leaves 1426 as the only part 7A item.
        typeInto(child<QLineEdit>(window.get(), "Part7ACode"), QStringLiteral("1426"));
        QTest::mouseClick(child<QPushButton>(window.get(), "Save"), Qt::LeftButton);
        QCOMPARE(prompter().texts().last(), QStringLiteral("The claim details are saved."));
        QCOMPARE(f->db().scalar(u"SELECT qty FROM Treatment WHERE DummyIndex = ? AND TreatmentCode = '9306'", {course()}),
                 QStringLiteral("1"));
        QCOMPARE(column(child<QTableWidget>(window.get(), "Part7AItems"), 0), QStringList{"1426"});
    }
};

KEST_TEST(ClaimDetailsWindowTest)
#include "ClaimDetailsWindowTest.moc"
