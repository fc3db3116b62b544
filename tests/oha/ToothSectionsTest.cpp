/*
 * Checks cellOfSection, sectionAtCell and surfaceName(section, tooth). cellOfSection and
 * sectionAtCell place the nine sections of a tooth on a three-by-three grid, turned by quadrant so
 * that section 1 lies towards the lips and the midline. The two grid functions invert each other
 * on the grid, and cells off it give section 0. surfaceName names the surface of each section,
 * independent of that turning.
 */
#include "oha/ToothSections.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace kest;
using namespace kest::oha;
using chart::Quadrant;

// The nine sections of a tooth: where each lies on the screen and the surface it stands for.
class ToothSectionsTest : public QObject {
    Q_OBJECT

private slots:
    void sectionsTurnTowardsTheLipsAndTheMidline_data()
    {
        QTest::addColumn<int>("quadrant");
        QTest::addColumn<int>("row");    // of section 1, the mesio-buccal corner
        QTest::addColumn<int>("column");
        // For UR, row 0 is towards the lips and column 2 towards the midline, so section 1 sits
        // top right.
        QTest::newRow("UR: lips above, midline right") << int(Quadrant::UpperRight) << 0 << 2;
        QTest::newRow("UL: lips above, midline left") << int(Quadrant::UpperLeft) << 0 << 0;
        QTest::newRow("LL: lips below, midline left") << int(Quadrant::LowerLeft) << 2 << 0;
        QTest::newRow("LR: lips below, midline right") << int(Quadrant::LowerRight) << 2 << 2;
    }
    void sectionsTurnTowardsTheLipsAndTheMidline()
    {
        QFETCH(int, quadrant);
        QFETCH(int, row);
        QFETCH(int, column);
        const GridCell corner = cellOfSection(Quadrant(quadrant), 1);
        QCOMPARE(corner.row, row);
        QCOMPARE(corner.column, column);
        const GridCell centre = cellOfSection(Quadrant(quadrant), 5);
        // The centre section 5 is at (1, 1) in every quadrant.
        QCOMPARE(centre.row, 1);
        QCOMPARE(centre.column, 1);
        // Every cell holds one section and gives it back.
        QSet<int> seen;
        for (int section = 1; section <= SectionCount; ++section) {
            const GridCell cell = cellOfSection(Quadrant(quadrant), section);
            QCOMPARE(sectionAtCell(Quadrant(quadrant), cell), section);
            // Each cell is flattened to one index so the set counts distinct cells.
            seen.insert(cell.row * SectionsPerSide + cell.column);
        }
        QCOMPARE(seen.size(), SectionCount);
        // Cells off the grid map to section 0.
        QCOMPARE(sectionAtCell(Quadrant(quadrant), {3, 0}), 0);
        QCOMPARE(sectionAtCell(Quadrant(quadrant), {0, -1}), 0);
    }

    void eachSectionNamesItsSurface_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("tooth");
        QTest::addColumn<QString>("surface");
        // Section 5 is incisal on incisors and canines and occlusal on premolars and molars.
        QTest::newRow("incisor edge") << 5 << "UR1" << "Incisal";
        QTest::newRow("canine edge") << 5 << "LL3" << "Incisal";
        QTest::newRow("premolar top") << 5 << "UL4" << "Occlusal";
        QTest::newRow("molar top") << 5 << "LL6" << "Occlusal";
        QTest::newRow("incisor face") << 2 << "UL2" << "Labial";
        QTest::newRow("molar cheek side") << 2 << "LR7" << "Buccal";
        // Section 8, on the inner side, is palatal in the upper arch and lingual in the lower.
        QTest::newRow("upper inner") << 8 << "UR6" << "Palatal";
        QTest::newRow("lower inner") << 8 << "LL6" << "Lingual";
        // Sections 4 and 7 are mesial and 3 and 6 distal, so a corner is named by its column here.
        QTest::newRow("mesial") << 4 << "LR6" << "Mesial";
        QTest::newRow("mesial corner") << 7 << "UL1" << "Mesial";
        QTest::newRow("distal") << 6 << "UR8" << "Distal";
        QTest::newRow("distal corner") << 3 << "LL5" << "Distal";
        // Section 0, section 10 or an unknown tooth names no surface.
        QTest::newRow("no section") << 0 << "UR1" << "";
        QTest::newRow("past the last section") << 10 << "UR1" << "";
        QTest::newRow("no tooth") << 5 << "XX1" << "";
    }
    void eachSectionNamesItsSurface()
    {
        QFETCH(int, section);
        QFETCH(QString, tooth);
        QFETCH(QString, surface);
        QCOMPARE(surfaceName(section, tooth), surface);
    }
};

KEST_TEST(ToothSectionsTest)
#include "ToothSectionsTest.moc"
