/*
 * Drives a shown ToothSurfaceDiagram through the placement of all 32 teeth and their sections and
 * clicks that emit sectionChosen. It also covers arrow keys that move the choice across teeth and
 * arches, Return emitting sectionActivated, and marks painted on a section until clearMarks. Each
 * test opens a fresh widget with open(), and cleanup destroys it so no state carries over.
 */
#include "oha/SurfaceSections.h"
#include "oha/ui/ToothSurfaceDiagram.h"
#include "support/TestRegistry.h"

#include <QSignalSpy>
#include <QTest>

using namespace kest::oha;

// The surface diagram: every tooth with its nine sections, chosen by pointer or keyboard.
class ToothSurfaceDiagramTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ToothSurfaceDiagram> m_diagram;

    // Replaces any earlier widget. The fixed size and show() give it a layout, so its rectangles
    // and grabbed pixels are those of a visible widget.
    ToothSurfaceDiagram *open()
    {
        m_diagram = std::make_unique<ToothSurfaceDiagram>();
        m_diagram->resize(1200, 260);
        m_diagram->show();
        return m_diagram.get();
    }
    // Renders the widget into a pixmap and reads the colour of one pixel.
    QColor pixel(const QPoint &at) { return m_diagram->grab().toImage().pixelColor(at); }

    // Returns the 32 designations UR1 to UR8, UL1 to UL8, LL1 to LL8 and LR1 to LR8.
    static QStringList allTeeth()
    {
        QStringList teeth;
        for (const char *quadrant : {"UR", "UL", "LL", "LR"})
            for (int position = 1; position <= 8; ++position)
                teeth << QLatin1String(quadrant) + QString::number(position);
        return teeth;
    }

private slots:
    void cleanup() { m_diagram.reset(); }

    void everyToothIsDrawnWhereTheMouthHasIt()
    {
        ToothSurfaceDiagram *diagram = open();
        QSet<QPair<int, int>> corners;
        for (const QString &tooth : allTeeth()) {
            const QRect whole = diagram->toothRect(tooth);
            QVERIFY2(diagram->rect().contains(whole), qPrintable(tooth));
            for (int section = 1; section <= SurfaceSections; ++section) {
                const QRect area = diagram->sectionRect(tooth, section);
                QVERIFY2(whole.contains(area), qPrintable(tooth));
                // Sections are told apart by their top-left corners.
                corners.insert({area.left(), area.top()});
            }
        }
        QCOMPARE(corners.size(), 32 * SurfaceSections); // no two sections overlap
        const auto x = [diagram](const char *tooth) { return diagram->toothRect(QLatin1String(tooth)).center().x(); };
        const auto y = [diagram](const char *tooth) { return diagram->toothRect(QLatin1String(tooth)).center().y(); };
        // The patient's right on the viewer's left; the upper arch above.
        QVERIFY(x("UR8") < x("UR1") && x("UR1") < x("UL1") && x("UL1") < x("UL8"));
        QVERIFY(x("LR8") < x("LR1") && x("LR1") < x("LL1") && x("LL1") < x("LL8"));
        // Teeth at the same position in the upper and lower arch share a column.
        QCOMPARE(x("LR6"), x("UR6"));
        QVERIFY(y("UR6") < y("LR6"));
        for (const char *tooth : {"UR6", "LL6"}) { // numbered row by row as drawn
            const QRect first = diagram->sectionRect(QLatin1String(tooth), 1);
            const QRect third = diagram->sectionRect(QLatin1String(tooth), 3);
            const QRect seventh = diagram->sectionRect(QLatin1String(tooth), 7);
            // In both UR6 and LL6, section 3 lies right of section 1 on the same row and section 7
            // below it in the same column, whatever the quadrant.
            QVERIFY(first.left() < third.left() && first.top() == third.top());
            QVERIFY(first.top() < seventh.top() && first.left() == seventh.left());
        }
        // An unknown tooth or section 0 gives a null rectangle.
        QVERIFY(diagram->sectionRect(QStringLiteral("UR9"), 5).isNull());
        QVERIFY(diagram->sectionRect(QStringLiteral("LL6"), 0).isNull());
    }

    void aClickReportsTheToothAndTheSection_data()
    {
        QTest::addColumn<QString>("tooth");
        QTest::addColumn<int>("section");
        QTest::newRow("LL6 top left") << "LL6" << 1;
        QTest::newRow("LR6 top left") << "LR6" << 1;
        QTest::newRow("UR1 centre") << "UR1" << 5;
        // Section 9 is the bottom-right one as drawn.
        QTest::newRow("UL8 bottom right") << "UL8" << 9;
    }
    void aClickReportsTheToothAndTheSection()
    {
        QFETCH(QString, tooth);
        QFETCH(int, section);
        ToothSurfaceDiagram *diagram = open();
        QSignalSpy chosen(diagram, &ToothSurfaceDiagram::sectionChosen);
        // Clicks the centre of the section so the point lies inside it.
        QTest::mouseClick(diagram, Qt::LeftButton, {}, diagram->sectionRect(tooth, section).center());
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first().at(0).toString(), tooth);
        QCOMPARE(chosen.first().at(1).toInt(), section);
        QCOMPARE(diagram->selectedTooth(), tooth);
        QCOMPARE(diagram->selectedSection(), section);
        // The same section again is no new choice; a click beside the teeth chooses nothing.
        QTest::mouseClick(diagram, Qt::LeftButton, {}, diagram->sectionRect(tooth, section).center());
        // The point (1, 1) lies beside the teeth.
        QTest::mouseClick(diagram, Qt::LeftButton, {}, QPoint(1, 1));
        // Neither of the last two clicks emitted another sectionChosen.
        QCOMPARE(chosen.size(), 1);
    }

    void theKeyboardMovesAcrossTeethAndArches()
    {
        ToothSurfaceDiagram *diagram = open();
        // The diagram needs focus for the key clicks to reach it.
        diagram->setFocus();
        QSignalSpy chosen(diagram, &ToothSurfaceDiagram::sectionChosen);
        QSignalSpy activated(diagram, &ToothSurfaceDiagram::sectionActivated);
        QTest::keyClick(diagram, Qt::Key_Right); // nothing chosen yet: the first tooth's centre
        QCOMPARE(diagram->selectedTooth(), QStringLiteral("UR8"));
        QCOMPARE(diagram->selectedSection(), 5);

        // Sections are numbered as drawn: UR1's right-hand column (6) lies at the
        // midline, and one step on is UL1's left-hand column (4).
        diagram->choose(QStringLiteral("UR1"), 6);
        // Right from UR1's column at the midline crosses to the first column of UL1.
        QTest::keyClick(diagram, Qt::Key_Right);
        QCOMPARE(diagram->selectedTooth(), QStringLiteral("UL1"));
        QCOMPARE(diagram->selectedSection(), 4);
        QTest::keyClick(diagram, Qt::Key_Right);
        // Within a tooth, Right moves one column, here from 4 to 5.
        QCOMPARE(diagram->selectedSection(), 5);

        // Down from the bottom row of an upper tooth reaches the top row of the lower one.
        diagram->choose(QStringLiteral("UR6"), 8);
        QTest::keyClick(diagram, Qt::Key_Down);
        QCOMPARE(diagram->selectedTooth(), QStringLiteral("LR6"));
        // The choice keeps its column: bottom middle 8 becomes top middle 2.
        QCOMPARE(diagram->selectedSection(), 2);
        QTest::keyClick(diagram, Qt::Key_Up);
        QCOMPARE(diagram->selectedTooth(), QStringLiteral("UR6"));
        // Up reverses the step exactly.
        QCOMPARE(diagram->selectedSection(), 8);

        // At the edge of the mouth the choice stays.
        diagram->choose(QStringLiteral("LR8"), 7);
        // LR8 is drawn leftmost in the lower arch, which is the bottom one, so neither Left from
        // its left column nor Down from its bottom row has anywhere to go.
        QTest::keyClick(diagram, Qt::Key_Left);
        QTest::keyClick(diagram, Qt::Key_Down);
        QCOMPARE(diagram->selectedTooth(), QStringLiteral("LR8"));
        QCOMPARE(diagram->selectedSection(), 7);

        // Return activates the current choice rather than moving it.
        QTest::keyClick(diagram, Qt::Key_Return);
        QCOMPARE(activated.size(), 1);
        QCOMPARE(activated.first().at(0).toString(), QStringLiteral("LR8"));
        QCOMPARE(activated.first().at(1).toInt(), 7);
        QCOMPARE(chosen.last().at(0).toString(), QStringLiteral("LR8"));
    }

    void aSectionShowsWhatIsRecordedOnIt()
    {
        ToothSurfaceDiagram *diagram = open();
        // This is the colour given to the mark, and the pixel checks compare against it.
        const QColor caries(230, 80, 80);
        diagram->setMark(QStringLiteral("LL6"), 5, {QStringLiteral("3"), caries, QStringLiteral("Caries: 3+")});
        // A tooth note puts no mark on the tooth's sections.
        diagram->setToothNote(QStringLiteral("LR6"), QStringLiteral("U"));
        QCOMPARE(diagram->mark(QStringLiteral("LL6"), 5).toolTip, QStringLiteral("Caries: 3+"));
        QVERIFY(diagram->mark(QStringLiteral("LR6"), 5).text.isEmpty());
        const QRect marked = diagram->sectionRect(QStringLiteral("LL6"), 5);
        // A pixel three pixels inside the section's top-left corner, away from its edge, is
        // painted in the mark's colour.
        QCOMPARE(pixel(marked.topLeft() + QPoint(3, 3)), caries);
        QVERIFY(pixel(diagram->sectionRect(QStringLiteral("LR6"), 5).topLeft() + QPoint(3, 3)) != caries);
        diagram->clearMarks();
        // After clearMarks the same pixel no longer has that colour.
        QVERIFY(pixel(marked.topLeft() + QPoint(3, 3)) != caries);
    }
};

KEST_TEST(ToothSurfaceDiagramTest)
#include "ToothSurfaceDiagramTest.moc"
