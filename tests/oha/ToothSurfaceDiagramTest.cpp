#include "oha/ToothSections.h"
#include "oha/ui/ToothSurfaceDiagram.h"
#include "support/TestRegistry.h"

#include <QSignalSpy>
#include <QTest>

using namespace kest::oha;

// The surface diagram: every tooth with its nine sections, chosen by pointer or keyboard.
class ToothSurfaceDiagramTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ToothSurfaceDiagram> m_diagram;

    ToothSurfaceDiagram *open()
    {
        m_diagram = std::make_unique<ToothSurfaceDiagram>();
        m_diagram->resize(1200, 260);
        m_diagram->show();
        return m_diagram.get();
    }
    QColor pixel(const QPoint &at) { return m_diagram->grab().toImage().pixelColor(at); }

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
            for (int section = 1; section <= SectionCount; ++section) {
                const QRect area = diagram->sectionRect(tooth, section);
                QVERIFY2(whole.contains(area), qPrintable(tooth));
                corners.insert({area.left(), area.top()});
            }
        }
        QCOMPARE(corners.size(), 32 * SectionCount); // no two sections overlap
        const auto x = [diagram](const char *tooth) { return diagram->toothRect(QLatin1String(tooth)).center().x(); };
        const auto y = [diagram](const char *tooth) { return diagram->toothRect(QLatin1String(tooth)).center().y(); };
        // The patient's right on the viewer's left; the upper arch above.
        QVERIFY(x("UR8") < x("UR1") && x("UR1") < x("UL1") && x("UL1") < x("UL8"));
        QVERIFY(x("LR8") < x("LR1") && x("LR1") < x("LL1") && x("LL1") < x("LL8"));
        QCOMPARE(x("LR6"), x("UR6"));
        QVERIFY(y("UR6") < y("LR6"));
        QVERIFY(diagram->sectionRect(QStringLiteral("UR9"), 5).isNull());
        QVERIFY(diagram->sectionRect(QStringLiteral("LL6"), 0).isNull());
    }

    void aClickReportsTheToothAndTheSection_data()
    {
        QTest::addColumn<QString>("tooth");
        QTest::addColumn<int>("section");
        QTest::newRow("LL6 mesio-buccal") << "LL6" << 1;
        QTest::newRow("LR6 mesio-buccal") << "LR6" << 1;
        QTest::newRow("UR1 incisal") << "UR1" << 5;
        QTest::newRow("UL8 disto-palatal") << "UL8" << 9;
    }
    void aClickReportsTheToothAndTheSection()
    {
        QFETCH(QString, tooth);
        QFETCH(int, section);
        ToothSurfaceDiagram *diagram = open();
        QSignalSpy chosen(diagram, &ToothSurfaceDiagram::sectionChosen);
        QTest::mouseClick(diagram, Qt::LeftButton, {}, diagram->sectionRect(tooth, section).center());
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.first().at(0).toString(), tooth);
        QCOMPARE(chosen.first().at(1).toInt(), section);
        QCOMPARE(diagram->selectedTooth(), tooth);
        QCOMPARE(diagram->selectedSection(), section);
        // The same section again is no new choice; a click beside the teeth chooses nothing.
        QTest::mouseClick(diagram, Qt::LeftButton, {}, diagram->sectionRect(tooth, section).center());
        QTest::mouseClick(diagram, Qt::LeftButton, {}, QPoint(1, 1));
        QCOMPARE(chosen.size(), 1);
    }

    void theKeyboardMovesAcrossTeethAndArches()
    {
        ToothSurfaceDiagram *diagram = open();
        diagram->setFocus();
        QSignalSpy chosen(diagram, &ToothSurfaceDiagram::sectionChosen);
        QSignalSpy activated(diagram, &ToothSurfaceDiagram::sectionActivated);
        QTest::keyClick(diagram, Qt::Key_Right); // nothing chosen yet: the first tooth's centre
        QCOMPARE(diagram->selectedTooth(), QStringLiteral("UR8"));
        QCOMPARE(diagram->selectedSection(), 5);

        // UR1's mesial column lies at the midline; one step on is UL1's mesial column.
        diagram->choose(QStringLiteral("UR1"), 4);
        QTest::keyClick(diagram, Qt::Key_Right);
        QCOMPARE(diagram->selectedTooth(), QStringLiteral("UL1"));
        QCOMPARE(diagram->selectedSection(), 4);
        QTest::keyClick(diagram, Qt::Key_Right);
        QCOMPARE(diagram->selectedSection(), 5);

        // Down from the inner row of an upper tooth reaches the inner row of the lower one.
        diagram->choose(QStringLiteral("UR6"), 8);
        QTest::keyClick(diagram, Qt::Key_Down);
        QCOMPARE(diagram->selectedTooth(), QStringLiteral("LR6"));
        QCOMPARE(diagram->selectedSection(), 8);
        QTest::keyClick(diagram, Qt::Key_Up);
        QCOMPARE(diagram->selectedTooth(), QStringLiteral("UR6"));

        // At the edge of the mouth the choice stays.
        diagram->choose(QStringLiteral("LR8"), 3);
        QTest::keyClick(diagram, Qt::Key_Left);
        QTest::keyClick(diagram, Qt::Key_Down);
        QCOMPARE(diagram->selectedTooth(), QStringLiteral("LR8"));
        QCOMPARE(diagram->selectedSection(), 3);

        QTest::keyClick(diagram, Qt::Key_Return);
        QCOMPARE(activated.size(), 1);
        QCOMPARE(activated.first().at(0).toString(), QStringLiteral("LR8"));
        QCOMPARE(activated.first().at(1).toInt(), 3);
        QCOMPARE(chosen.last().at(0).toString(), QStringLiteral("LR8"));
    }

    void aSectionShowsWhatIsRecordedOnIt()
    {
        ToothSurfaceDiagram *diagram = open();
        const QColor caries(230, 80, 80);
        diagram->setMark(QStringLiteral("LL6"), 5, {QStringLiteral("3"), caries, QStringLiteral("Caries: 3+")});
        diagram->setToothNote(QStringLiteral("LR6"), QStringLiteral("U"));
        QCOMPARE(diagram->mark(QStringLiteral("LL6"), 5).toolTip, QStringLiteral("Caries: 3+"));
        QVERIFY(diagram->mark(QStringLiteral("LR6"), 5).text.isEmpty());
        const QRect marked = diagram->sectionRect(QStringLiteral("LL6"), 5);
        QCOMPARE(pixel(marked.topLeft() + QPoint(3, 3)), caries);
        QVERIFY(pixel(diagram->sectionRect(QStringLiteral("LR6"), 5).topLeft() + QPoint(3, 3)) != caries);
        diagram->clearMarks();
        QVERIFY(pixel(marked.topLeft() + QPoint(3, 3)) != caries);
    }
};

KEST_TEST(ToothSurfaceDiagramTest)
#include "ToothSurfaceDiagramTest.moc"
