/*
 * Table-driven checks of the tooth notation helpers. They cover converting designations such as
 * UR6 to two-digit FDI numbers and back, quadrant captions, deciduous letters, stepping eruption
 * markers on position labels, and choosing deciduous numbers by patient age. Labels are a position
 * digit or letter, optionally followed by an S marker, and the helpers are expected to keep that
 * form.
 */
#include "chart/ToothNotation.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace kest::chart;

class ToothNotationTest : public QObject {
    Q_OBJECT

private slots:
    // UR, UL, LL and LR give first digits 1 to 4, or 5 to 8 for a child. The tested positions 6
    // and 9 keep the permanent number even for a child. Input is trimmed, and an unknown quadrant
    // or a missing position gives an empty string.
    void designationToToothNumber_data()
    {
        QTest::addColumn<QString>("designation");
        QTest::addColumn<bool>("child");
        QTest::addColumn<QString>("number");
        QTest::newRow("supernumerary") << "UR9" << false << "19";
        QTest::newRow("supernumerary has no deciduous number") << "UR9" << true << "19";
        QTest::newRow("child keeps permanent molars") << "UR6" << true << "16";
        QTest::newRow("child position 5") << "UR5" << true << "55";
        QTest::newRow("lower right") << "LR1" << false << "41";
        QTest::newRow("lower right child") << "LR1" << true << "81";
        QTest::newRow("lower left") << "LL1" << false << "31";
        QTest::newRow("lower left child") << "LL1" << true << "71";
        QTest::newRow("upper left child") << "UL3" << true << "63";
        QTest::newRow("trimmed") << " LL8 " << false << "38";
        QTest::newRow("not a quadrant") << "XX1" << false << "";
        QTest::newRow("no position") << "UR" << false << "";
    }
    void designationToToothNumber()
    {
        QFETCH(QString, designation);
        QFETCH(bool, child);
        QFETCH(QString, number);
        QCOMPARE(toothNumberFromDesignation(designation, child), number);
    }

    // Deciduous quadrants 5 to 8 fold back onto UR to LR. An empty result comes from a deciduous
    // position above 5 (86), position 0 (10), quadrant 9 (95), or a trailing letter (36P).
    void toothNumberToDesignation_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("designation");
        QTest::newRow("UR9") << "19" << "UR9";
        QTest::newRow("UL1") << "21" << "UL1";
        QTest::newRow("LL8") << "38" << "LL8";
        QTest::newRow("LR9") << "49" << "LR9";
        QTest::newRow("deciduous folds onto its position") << "55" << "UR5";
        QTest::newRow("deciduous lower right") << "81" << "LR1";
        QTest::newRow("no deciduous molar 6") << "86" << "";
        QTest::newRow("position 0") << "10" << "";
        QTest::newRow("quadrant 9") << "95" << "";
        QTest::newRow("with status letter") << "36P" << "";
    }
    void toothNumberToDesignation()
    {
        QFETCH(QString, number);
        QFETCH(QString, designation);
        QCOMPARE(designationFromToothNumber(number), designation);
    }

    void quadrantNumberOfKeepsTheLastCharacter()
    {
        // A known quadrant prefix becomes its digit in front of the last character; an unknown
        // prefix leaves only that character.
        QCOMPARE(quadrantNumberOf(QStringLiteral("UR3")), QStringLiteral("13"));
        QCOMPARE(quadrantNumberOf(QStringLiteral("LR8")), QStringLiteral("48"));
        QCOMPARE(quadrantNumberOf(QStringLiteral("XY5")), QStringLiteral("5"));
        // The caption pairs the letters with the permanent quadrant digit, or the deciduous one
        // for a child.
        QCOMPARE(quadrantCaption(Quadrant::UpperRight, false), QStringLiteral("UR/1"));
        QCOMPARE(quadrantCaption(Quadrant::LowerLeft, true), QStringLiteral("LL/7"));
    }

    void digitsAndLettersConvertBothWays()
    {
        // Letters A to E pair with digits 1 to 5, and other values pass through unchanged.
        QCOMPARE(deciduousLetterFor(QStringLiteral("1")), QStringLiteral("A"));
        QCOMPARE(deciduousLetterFor(QStringLiteral("5")), QStringLiteral("E"));
        QCOMPARE(deciduousLetterFor(QStringLiteral("6")), QStringLiteral("6"));
        QCOMPARE(permanentDigitFor(QStringLiteral("C")), QStringLiteral("3"));
        QCOMPARE(permanentDigitFor(QStringLiteral("F")), QStringLiteral("F"));
        // effectiveLabel prefers a stored label. Otherwise it uses the position number, lettered
        // only on a child chart and only when a letter exists.
        QCOMPARE(effectiveLabel(QString(), 7, false), QStringLiteral("7"));
        QCOMPARE(effectiveLabel(QStringLiteral("BS1"), 2, false), QStringLiteral("BS1"));
        QCOMPARE(effectiveLabel(QString(), 2, true), QStringLiteral("B"));
        QCOMPARE(effectiveLabel(QString(), 7, true), QStringLiteral("7"));
    }

    // Markers run SU, S1, S2, S3, SF, SO and then back to the bare label. A label in the other
    // chart's form restarts at SU in this chart's form. On a child chart, 7 and 8 are not stepped.
    // An unknown suffix is left unchanged.
    void steppingALabel_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("childForm");
        QTest::addColumn<QString>("stepped");
        QTest::newRow("bare tooth becomes unerupted") << "6" << false << "6SU";
        QTest::newRow("unerupted to a quarter") << "6SU" << false << "6S1";
        QTest::newRow("three quarters to full") << "6S3" << false << "6SF";
        QTest::newRow("full to over") << "6SF" << false << "6SO";
        QTest::newRow("over returns to the bare tooth") << "6SO" << false << "6";
        QTest::newRow("adult turns a letter into its digit") << "A" << false << "1SU";
        QTest::newRow("adult restarts a deciduous marker") << "AS2" << false << "1SU";
        QTest::newRow("child turns a digit into its letter") << "3" << true << "CSU";
        QTest::newRow("child letter") << "CS1" << true << "CS2";
        QTest::newRow("child first permanent molar") << "6" << true << "6SU";
        QTest::newRow("child leaves 7 alone") << "7" << true << "7";
        QTest::newRow("child leaves 8 with a marker alone") << "8S1" << true << "8S1";
        QTest::newRow("child over returns to the letter") << "ASO" << true << "A";
        QTest::newRow("unknown marker unchanged") << "6XX" << false << "6XX";
    }
    void steppingALabel()
    {
        QFETCH(QString, label);
        QFETCH(bool, childForm);
        QFETCH(QString, stepped);
        QCOMPARE(stepPositionLabel(label, childForm), stepped);
    }

    void sevenStepsComeBackToTheBareTooth()
    {
        QString label = QStringLiteral("4");
        QStringList seen;
        // Seven steps from a bare 4 visit each of the six markers once and return to 4.
        for (int i = 0; i < 7; ++i) {
            label = stepPositionLabel(label, false);
            seen << label;
        }
        QCOMPARE(seen, QStringList({"4SU", "4S1", "4S2", "4S3", "4SF", "4SO", "4"}));
        QVERIFY(labelShowsEruption(QStringLiteral("4SU")));
        QVERIFY(!labelShowsEruption(QStringLiteral("4")));
    }

    void toothMenuSetsTheChosenState()
    {
        // The chosen state replaces any existing marker, and a child chart turns the digit into
        // its letter; 7 on a child chart stays bare.
        QCOMPARE(labelWithEruptionState(QStringLiteral("6S1"), EruptionState::HalfErupted, false), QStringLiteral("6S2"));
        QCOMPARE(labelWithEruptionState(QStringLiteral("6"), EruptionState::OverErupted, false), QStringLiteral("6SO"));
        QCOMPARE(labelWithEruptionState(QStringLiteral("3"), EruptionState::ThreeQuartersErupted, true),
                 QStringLiteral("CS3"));
        QCOMPARE(labelWithEruptionState(QStringLiteral("7"), EruptionState::Unerupted, true), QStringLiteral("7"));
        // switchDeciduous flips between digit and letter and drops any marker, so CS2 becomes 3; 6
        // has no letter and is unchanged.
        QCOMPARE(switchDeciduous(QStringLiteral("3")), QStringLiteral("C"));
        QCOMPARE(switchDeciduous(QStringLiteral("CS2")), QStringLiteral("3"));
        QCOMPARE(switchDeciduous(QStringLiteral("6")), QStringLiteral("6"));
    }

    void aLabelTellsItsEruptionState()
    {
        QCOMPARE(eruptionStateOf(QStringLiteral("6S2")), EruptionState::HalfErupted);
        QCOMPARE(eruptionStateOf(QStringLiteral("ASU")), EruptionState::Unerupted);
        QCOMPARE(eruptionStateOf(QStringLiteral("8SO")), EruptionState::OverErupted);
        // Only the S markers are recognised, so a bare label or another suffix gives no state.
        QVERIFY(!eruptionStateOf(QStringLiteral("6")));
        QVERIFY(!eruptionStateOf(QStringLiteral("6X2")));
    }

    void itemsOfYoungPatientsUseDeciduousNumbers_data()
    {
        // The 18th-birthday rows are computed from this course date so that they fall exactly on
        // the boundary. Under 18 on the course date, or with the child option, positions up to 5
        // take deciduous numbers, while the molar row keeps its permanent number. An unknown date
        // of birth counts as adult.
        const QDate course(2024, 6, 10);
        QTest::addColumn<QString>("designation");
        QTest::addColumn<bool>("childOption");
        QTest::addColumn<QDate>("dateOfBirth");
        QTest::addColumn<QString>("number");
        QTest::newRow("child on the adult chart") << "UR4" << false << QDate(2012, 1, 1) << "54";
        QTest::newRow("day before 18th birthday") << "UR4" << false << course.addYears(-18).addDays(1) << "54";
        QTest::newRow("on 18th birthday") << "UR4" << false << course.addYears(-18) << "14";
        QTest::newRow("young patient molar") << "LL6" << false << QDate(2012, 1, 1) << "36";
        QTest::newRow("adult with child option") << "LR5" << true << QDate(1970, 1, 1) << "85";
        QTest::newRow("unknown date of birth") << "UL2" << false << QDate() << "22";
    }
    void itemsOfYoungPatientsUseDeciduousNumbers()
    {
        QFETCH(QString, designation);
        QFETCH(bool, childOption);
        QFETCH(QDate, dateOfBirth);
        QFETCH(QString, number);
        // This course date must match the one in the data function, or the birthday rows shift off
        // the boundary.
        QCOMPARE(itemToothNumber(designation, childOption, dateOfBirth, QDate(2024, 6, 10)), number);
    }
};

KEST_TEST(ToothNotationTest)
#include "ToothNotationTest.moc"
