/*
 * Drives CourseToothGrid as a shown widget: setTeeth places an item's teeth on grid positions read
 * back with toothOn, toothRect gives each position's rectangle, and mouse clicks or arrow and
 * Space keys change the chosen teeth, reported through choiceChanged.
 */
#include "claims/ui/CourseToothGrid.h"
#include "support/TestRegistry.h"

#include <QSignalSpy>
#include <QTest>

using namespace kest::claims;

// The tooth grid of the claim screens: the teeth of an item, and the teeth chosen.
class CourseToothGridTest : public QObject {
    Q_OBJECT
    std::unique_ptr<CourseToothGrid> grid;

    // Clicks at the centre of the position's own rectangle, so the test follows the grid's layout.
    void click(const char *designation)
    {
        QTest::mouseClick(grid.get(), Qt::LeftButton, {}, grid->toothRect(QString::fromLatin1(designation)).center());
    }

private slots:
    void init()
    {
        grid = std::make_unique<CourseToothGrid>();
        // Sized to its hint and exposed before each test so rectangles and mouse positions are
        // valid.
        grid->resize(grid->sizeHint());
        grid->show();
        QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
    }
    void cleanup() { grid.reset(); }

    void showsTheTeethOfTheItem()
    {
        // Suffixes such as P and X are dropped from the shown number: "36P" appears on LL6 as
        // "36", while UR1 stays empty.
        grid->setTeeth({"36P", "85X", "16", "99X", "P", ""});
        QCOMPARE(grid->toothOn("LL6"), QStringLiteral("36"));
        QCOMPARE(grid->toothOn("LR5"), QStringLiteral("85"));
        QCOMPARE(grid->toothOn("UR6"), QStringLiteral("16"));
        QCOMPARE(grid->toothOn("UR1"), QString());
        // A new set replaces the previous one: LL6 is empty again.
        grid->setTeeth({"21X"});
        QCOMPARE(grid->toothOn("LL6"), QString());
        QCOMPARE(grid->toothOn("UL1"), QStringLiteral("21"));
    }

    void thePatientsRightIsDrawnOnTheLeft()
    {
        // The upper row runs UR8 to UR1 then UL1 to UL9 from left to right; lower teeth sit under
        // their upper ones, and an unknown position has a null rectangle.
        QVERIFY(grid->toothRect("UR8").right() < grid->toothRect("UR1").left());
        QVERIFY(grid->toothRect("UR1").right() < grid->toothRect("UL1").left());
        QVERIFY(grid->toothRect("UL1").right() < grid->toothRect("UL9").left());
        QCOMPARE(grid->toothRect("LR3").left(), grid->toothRect("UR3").left());
        QVERIFY(grid->toothRect("LL4").top() > grid->toothRect("UL4").bottom());
        QVERIFY(grid->toothRect("XX1").isNull());
    }

    void clicksAndKeysChooseTeeth()
    {
        // Each change of the choice emits once: three additions and one removal give the count of
        // four below.
        QSignalSpy reported(grid.get(), &CourseToothGrid::choiceChanged);
        click("UR6");
        QCOMPARE(grid->chosenTeeth(), QStringList{"UR6"});
        QTest::keyClick(grid.get(), Qt::Key_Right); // towards the midline: UR5
        QTest::keyClick(grid.get(), Qt::Key_Space);
        QTest::keyClick(grid.get(), Qt::Key_Down); // LR5
        QTest::keyClick(grid.get(), Qt::Key_Space);
        // The list is not in the order chosen: UR5 comes before UR6.
        QCOMPARE(grid->chosenTeeth(), (QStringList{"UR5", "UR6", "LR5"}));
        click("UR6");
        QCOMPARE(grid->chosenTeeth(), (QStringList{"UR5", "LR5"}));
        QCOMPARE(reported.count(), 4);
        QCOMPARE(reported.last().first().toStringList(), (QStringList{"UR5", "LR5"}));

        // With choosing turned off clicks leave the choice alone, but clearChoice still empties
        // it.
        grid->setChoosable(false);
        click("UL1");
        QCOMPARE(grid->chosenTeeth(), (QStringList{"UR5", "LR5"}));
        grid->clearChoice();
        QVERIFY(grid->chosenTeeth().isEmpty());
    }
};

KEST_TEST(CourseToothGridTest)
#include "CourseToothGridTest.moc"
