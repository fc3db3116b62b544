/*
 * Checks oha::surfaceName and oha::toothDesignation. oha::surfaceName names the surface that a
 * section from 1 to 9 of a tooth's diagram stands for, which depends on the tooth's arch and side.
 * oha::toothDesignation turns a stored tooth number into quadrant letters and a position. Sections
 * run in three rows of three: 1 to 3 on top, 4 to 6 across the middle with 5 at the centre, and 7
 * to 9 below.
 */
#include "oha/SurfaceSections.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace kest;

// Which surface a section of a tooth's diagram stands for, and the tooth's
// name as the chart gives it.
class SurfaceSectionsTest : public QObject {
    Q_OBJECT

private slots:
    void aSectionNamesItsSurface_data()
    {
        QTest::addColumn<QString>("tooth");
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("surface");
        QTest::newRow("UR1 top") << "UR1" << 2 << "Labial";
        // Here a corner section takes the surface of its top or bottom row, not of its side.
        QTest::newRow("UR1 corner") << "UR1" << 3 << "Labial";
        QTest::newRow("UR1 bottom") << "UR1" << 7 << "Palatal";
        QTest::newRow("UR1 centre") << "UR1" << 5 << "Incisal";
        // For UR teeth the right-hand column on the chart is mesial; for UL teeth the left-hand
        // one is.
        QTest::newRow("UR1 chart's right") << "UR1" << 6 << "Mesial";
        QTest::newRow("UL6 chart's left") << "UL6" << 4 << "Mesial";
        QTest::newRow("UL6 chart's right") << "UL6" << 6 << "Distal";
        QTest::newRow("UL6 top") << "UL6" << 1 << "Buccal";
        // On lower teeth the top row is lingual, and the bottom row faces the lips or the cheek.
        QTest::newRow("LL3 top") << "LL3" << 2 << "Lingual";
        QTest::newRow("LL3 bottom") << "LL3" << 9 << "Labial";
        QTest::newRow("LR6 bottom") << "LR6" << 8 << "Buccal";
        QTest::newRow("LR6 chart's left") << "LR6" << 4 << "Distal";
        QTest::newRow("LR8 centre") << "LR8" << 5 << "Occlusal";
        // A section outside 1 to 9, or an unknown tooth, gives an empty name.
        QTest::newRow("no section") << "LR6" << 0 << "";
        QTest::newRow("past the last") << "LR6" << 10 << "";
        QTest::newRow("not a tooth") << "XX6" << 5 << "";
    }
    void aSectionNamesItsSurface()
    {
        QFETCH(QString, tooth);
        QFETCH(int, section);
        QFETCH(QString, surface);
        QCOMPARE(oha::surfaceName(tooth, section), surface);
    }

    void aStoredToothBecomesItsDesignation_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("designation");
        // The first digit gives the quadrant (1 upper right, 2 upper left, 3 lower left, 4 lower
        // right, and 7 lower left for a deciduous tooth), and the second digit gives the position.
        QTest::newRow("lower left") << "36" << "LL6";
        QTest::newRow("lower right") << "46" << "LR6";
        QTest::newRow("upper right") << "11" << "UR1";
        QTest::newRow("upper left") << "27" << "UL7";
        QTest::newRow("deciduous") << "75" << "LL5";
        // A designation is uppercased; anything else is trimmed and returned as it is.
        QTest::newRow("designation") << "ll6" << "LL6";
        QTest::newRow("neither") << " 9 " << "9";
    }
    void aStoredToothBecomesItsDesignation()
    {
        QFETCH(QString, stored);
        QFETCH(QString, designation);
        QCOMPARE(oha::toothDesignation(stored), designation);
    }
};

KEST_TEST(SurfaceSectionsTest)
#include "SurfaceSectionsTest.moc"
