/*
 * Tests splitSegments, which cuts interchange text into segments at quotes, elements at plus signs
 * and components at colons, with "?" releasing the next character and line breaks ignored. Each
 * table row is turned into one "tag|element|element" string per segment, so a whole cut is
 * compared in one step. The other tests read tags, elements and components by position, including
 * positions past the end, and the text after a tag.
 */
#include "transmission/Segments.h"
#include "support/TestRegistry.h"

#include <QTest>

using kest::transmission::Segment;
using kest::transmission::splitSegments;

namespace {

// A segment written back as "tag|el1|el2" with components joined by ":" so a
// table can show the whole cut at a glance.
QString shape(const Segment &segment)
{
    QStringList parts;
    // Position 0 is the tag, so the loop runs up to elementCount inclusive; "UNB+UNOA:1+12345" has
    // an elementCount of 2 and gives three parts.
    for (int position = 0; position <= segment.elementCount(); ++position)
        parts += segment.element(position);
    return parts.join(u'|');
}

QStringList shapes(const QList<Segment> &segments)
{
    QStringList out;
    for (const auto &segment : segments)
        out += shape(segment);
    return out;
}

} // namespace

class SegmentsTest : public QObject {
    Q_OBJECT
private slots:
    void cutsSegmentsElementsAndComponents_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("two segments") << "UNB+UNOA:1+12345'UNZ+1+000057'"
                                      << QStringList{"UNB|UNOA:1|12345", "UNZ|1|000057"};
        QTest::newRow("released plus stays in its element")
            << "BUL+A?+B+C'" << QStringList{"BUL|A+B|C"};
        QTest::newRow("released colon, quote and release")
            << "RSP+O?:NEIL+O?'BRIEN+50?" "?'" << QStringList{"RSP|O:NEIL|O'BRIEN|50?"};
        QTest::newRow("line break inside a segment does not split it")
            << "ISP+0012\r\n34+2570'\nSDL+AB1+0312'" << QStringList{"ISP|001234|2570", "SDL|AB1|0312"};
        QTest::newRow("line break between release and its character")
            << "BUL+A?\r\n+B'" << QStringList{"BUL|A+B"};
        QTest::newRow("empty elements are kept") << "ISP+1++++5'" << QStringList{"ISP|1||||5"};
        QTest::newRow("empty segments are skipped") << "''UNH+1'''" << QStringList{"UNH|1"};
        QTest::newRow("text after the last terminator") << "UNH+1'UNT+2" << QStringList{"UNH|1", "UNT|2"};
        // A trailing "?" has nothing to release, so it is dropped rather than kept.
        QTest::newRow("release at the very end is dropped") << "BUL+A?" << QStringList{"BUL|A"};
        QTest::newRow("nothing") << "\r\n" << QStringList{};
    }
    void cutsSegmentsElementsAndComponents()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QCOMPARE(shapes(splitSegments(text)), expected);
    }

    void readsTagsElementsAndComponentsByPosition()
    {
        const auto segments = splitSegments(u"UNB+UNOA:1+A0DPB+240105:0930+000057'CHT1617");
        QCOMPARE(segments.size(), 2);
        const Segment &unb = segments.first();
        QCOMPARE(unb.tag(), "UNB");
        // elementCount counts only the elements after the tag, so four here.
        QCOMPARE(unb.elementCount(), 4);
        QCOMPARE(unb.component(3, 0), "240105");
        QCOMPARE(unb.component(3, 1), "0930");
        QCOMPARE(unb.components(1), QStringList({"UNOA", "1"}));
        QCOMPARE(unb.element(4), "000057");
        // Positions past the end or below zero give an empty string, not a failure.
        QCOMPARE(unb.element(5), QString());
        QCOMPARE(unb.component(3, 2), QString());
        QCOMPARE(unb.element(-1), QString());
        // A tag written with its data straight after it stays one element.
        QCOMPARE(segments.last().tag(), "CHT1617");
        QCOMPARE(segments.last().elementCount(), 0);
    }

    void textAfterTheTagHasSpacesForSeparatorsButKeepsReleasedOnes()
    {
        const auto segments = splitSegments(u"BUL+Fees rise?: see+notes:page 2'");
        QCOMPARE(segments.size(), 1);
        // Unreleased plus signs and colons become single spaces, while the released colon stays as
        // text.
        QCOMPARE(segments.first().textAfterTag(), "Fees rise: see notes page 2");
    }
};

KEST_TEST(SegmentsTest)
#include "SegmentsTest.moc"
