/*
 * Checks how makeMark turns a chart graphic number, a material, a state and optional stored
 * surface text into a ToothMark. It also checks how surfaces round-trip through text, which marks
 * count as the tooth being gone, and the order in which marks are painted.
 */
#include "chart/Materials.h"
#include "chart/ToothMarks.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace kest::chart;

// Registering MarkKind and Surfaces as metatypes lets them serve as QTest data columns.
Q_DECLARE_METATYPE(kest::chart::MarkKind)
Q_DECLARE_METATYPE(kest::chart::Surfaces)

class ToothMarksTest : public QObject {
    Q_OBJECT

private slots:
    // Each row gives a graphic number and the kind and surfaces expected from it. A number with no
    // picture yields Other and no surfaces.
    void everyGraphicHasItsPicture_data()
    {
        using S = Surface;
        QTest::addColumn<int>("graphic");
        QTest::addColumn<QString>("surfaceInfo");
        QTest::addColumn<MarkKind>("kind");
        QTest::addColumn<Surfaces>("surfaces");
        QTest::newRow("MOD filling") << 13 << "" << MarkKind::Filling << Surfaces(S::Mesial | S::Occlusal | S::Distal);
        QTest::newRow("buccal filling") << 14 << "" << MarkKind::Filling << Surfaces(S::Buccal);
        QTest::newRow("other fillings: disto-lingual") << 53 << "" << MarkKind::Filling << Surfaces(S::Distal | S::Lingual);
        QTest::newRow("cervical") << 63 << "" << MarkKind::Filling << Surfaces(S::Cervical);
        QTest::newRow("all surfaces") << 72 << ""
                                       << MarkKind::Filling
                                       << Surfaces(S::Mesial | S::Occlusal | S::Distal | S::Buccal | S::Lingual);
        // Graphic 27 gives different surfaces depending on the stored text, so for inlays the text
        // decides, not the number. Palatal / Lingual maps to the single Lingual flag.
        QTest::newRow("inlay takes its stored surfaces") << 27 << "Mesial/Occlusal/Distal" << MarkKind::Inlay
                                                         << Surfaces(S::Mesial | S::Occlusal | S::Distal);
        QTest::newRow("inlay palatal") << 27 << "Palatal / Lingual" << MarkKind::Inlay << Surfaces(S::Lingual);
        // A temporary filling with no stored text falls back to occlusal.
        QTest::newRow("temporary filling without surfaces") << 24 << "" << MarkKind::TemporaryFilling
                                                            << Surfaces(S::Occlusal);
        QTest::newRow("crown") << 28 << "" << MarkKind::Crown << Surfaces();
        QTest::newRow("pontic") << 26 << "" << MarkKind::Pontic << Surfaces();
        QTest::newRow("denture") << 29 << "" << MarkKind::Denture << Surfaces();
        QTest::newRow("rotated") << 41 << "" << MarkKind::Rotated << Surfaces();
        QTest::newRow("reason") << 81 << "" << MarkKind::Reason << Surfaces();
        QTest::newRow("watch notes") << 43 << "" << MarkKind::WatchNotes << Surfaces();
        QTest::newRow("caries") << 86 << "" << MarkKind::Caries << Surfaces(S::Occlusal);
        QTest::newRow("a number without a picture") << 99 << "" << MarkKind::Other << Surfaces();
    }
    void everyGraphicHasItsPicture()
    {
        QFETCH(int, graphic);
        QFETCH(QString, surfaceInfo);
        QFETCH(MarkKind, kind);
        QFETCH(Surfaces, surfaces);
        const ToothMark mark = makeMark(graphic, 1, MarkState::Planned, surfaceInfo);
        QCOMPARE(mark.kind, kind);
        QCOMPARE(mark.surfaces, surfaces);
    }

    void surfacesAreKeptAsTextTheChartReadsBack()
    {
        // surfaceText joins surface names with slashes, and surfacesFromText reads that form back.
        // It also accepts a spaced two-name entry such as Buccal / Labial as one flag.
        const Surfaces mod = surfacesOf(13);
        QCOMPARE(surfaceText(mod), QStringLiteral("Mesial/Occlusal/Distal"));
        QCOMPARE(surfacesFromText(surfaceText(mod)), mod);
        QCOMPARE(surfacesFromText(QStringLiteral("Buccal / Labial")), Surfaces(Surface::Buccal));
    }

    void aToothIsTakenAwayOnlyWhenItIsGone()
    {
        // Graphic 18 removes the tooth only once completed, not while planned.
        QVERIFY(!replacesTooth(makeMark(18, 1, MarkState::Planned)));
        QVERIFY(replacesTooth(makeMark(18, 1, MarkState::Completed)));
        QVERIFY(replacesTooth(makeMark(34, 1, MarkState::History)));
        // A denture of any of the three full materials removes the tooth even while planned; a
        // partial denture or a completed crown leaves it.
        for (int full : {material::FullResinDenture, material::FullChromeDenture, material::FullMetalDenture})
            QVERIFY(replacesTooth(makeMark(29, full, MarkState::Planned)));
        QVERIFY(!replacesTooth(makeMark(29, 2, MarkState::Planned))); // partial denture
        QVERIFY(!replacesTooth(makeMark(28, 1, MarkState::Completed)));
    }

    void theToothsStateIsPaintedFirstAndAnnotationsLast()
    {
        // Whatever the input order, the result starts with a Missing mark, then the crown, the
        // filling, and the reason last, so the annotation is drawn over the tooth.
        const std::vector<ToothMark> order = paintingOrder({makeMark(81, 1, MarkState::Planned),
                                                            makeMark(10, 1, MarkState::Planned),
                                                            makeMark(28, 1, MarkState::History),
                                                            makeMark(34, 1, MarkState::History)});
        QCOMPARE(order[0].kind, MarkKind::Missing);
        QCOMPARE(order[1].kind, MarkKind::Crown);
        QCOMPARE(order[2].kind, MarkKind::Filling);
        QCOMPARE(order[3].kind, MarkKind::Reason);
    }
};

KEST_TEST(ToothMarksTest)
#include "ToothMarksTest.moc"
