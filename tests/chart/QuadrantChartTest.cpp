/*
 * Drives a QuadrantChart widget, one quadrant of eight tooth positions, through real mouse,
 * keyboard and paint events. It checks the widget's geometry, signals, labels and colours. open
 * replaces the widget in m_chart with a fresh, shown, 560 by 260 one, and cleanup destroys it
 * after each test. pixel renders the widget and reads one colour, which the three predicates sort
 * into planned red, completed blue or history grey. Positions run 1 to 8 with 1 at the midline, so
 * the direction from 1 to 8 depends on the quadrant.
 */
#include "chart/ui/QuadrantChart.h"
#include "support/TestRegistry.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

using namespace kest::chart;

namespace {

// The thresholds are loose bands so shading and antialiasing still match: a strong red with weak
// green and blue counts as planned.
bool isPlannedRed(const QColor &c) { return c.red() > 150 && c.green() < 110 && c.blue() < 110; }
bool isCompletedBlue(const QColor &c) { return c.blue() > 150 && c.red() < 100; }
// Grey means the three channels stay close together and red sits in a middle range, which rules
// out both near white and near black.
bool isHistoryGrey(const QColor &c)
{
    return std::abs(c.red() - c.blue()) < 40 && std::abs(c.red() - c.green()) < 30 && c.red() > 50 && c.red() < 160;
}

} // namespace

class QuadrantChartTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QuadrantChart> m_chart;

    // Each call drops the previous widget. The widget is shown so that grabbing and sent events
    // act on a laid-out window.
    QuadrantChart *open(Quadrant quadrant)
    {
        m_chart = std::make_unique<QuadrantChart>(quadrant);
        m_chart->resize(560, 260);
        m_chart->show();
        return m_chart.get();
    }
    // Renders the whole widget on every call, so a read after setMarks or a hover reflects the new
    // state.
    QColor pixel(const QPoint &at) { return m_chart->grab().toImage().pixelColor(at); }

private slots:
    void cleanup() { m_chart.reset(); }

    // The midline, and so position 1, lies on the right for UR and LR and on the left for UL and
    // LL.
    void positionOneLiesAtTheMidline_data()
    {
        QTest::addColumn<int>("quadrant");
        QTest::addColumn<bool>("midlineOnRight");
        QTest::newRow("UR") << int(Quadrant::UpperRight) << true;
        QTest::newRow("UL") << int(Quadrant::UpperLeft) << false;
        QTest::newRow("LL") << int(Quadrant::LowerLeft) << false;
        QTest::newRow("LR") << int(Quadrant::LowerRight) << true;
    }
    void positionOneLiesAtTheMidline()
    {
        QFETCH(int, quadrant);
        QFETCH(bool, midlineOnRight);
        QuadrantChart *chart = open(Quadrant(quadrant));
        // Position 1's column centre lies right of position 8's exactly when the midline is on the
        // right.
        QCOMPARE(chart->columnRect(1).center().x() > chart->columnRect(8).center().x(), midlineOnRight);
        // For all eight positions, the column centre maps back to its own position and the label
        // lies inside its column.
        for (int position = 1; position <= 8; ++position) {
            QCOMPARE(chart->positionAt(chart->columnRect(position).center()), position);
            QVERIFY(chart->columnRect(position).contains(chart->labelRect(position)));
        }
        // Labels face the other arch: below the upper teeth, above the lower ones.
        const bool upper = chart->isUpper();
        // Labels sit lower than the side area for an upper quadrant and higher for a lower one.
        QCOMPARE(chart->labelRect(1).top() > chart->sideRect(1).top(), upper);
        QCOMPARE(chart->objectName(), QStringLiteral("ToothMap") + quadrantCode(Quadrant(quadrant)));
    }

    void clicksReportTheirPosition()
    {
        QuadrantChart *chart = open(Quadrant::UpperLeft);
        QSignalSpy clicked(chart, &QuadrantChart::toothClicked);
        QSignalSpy labels(chart, &QuadrantChart::labelClicked);
        QSignalSpy history(chart, &QuadrantChart::toothDoubleClicked);
        // A click on a side selects that position and reports it. A double click on the occlusal
        // area reports it for history and also moves the selection.
        QTest::mouseClick(chart, Qt::LeftButton, {}, chart->sideRect(6).center());
        QCOMPARE(chart->selectedPosition(), 6);
        QCOMPARE(clicked.takeFirst().at(0).toInt(), 6);
        // A click on a label steps the label and leaves the selection alone.
        QTest::mouseClick(chart, Qt::LeftButton, {}, chart->labelRect(3).center());
        QCOMPARE(labels.takeFirst().at(0).toInt(), 3);
        QCOMPARE(chart->selectedPosition(), 6);
        QTest::mouseDClick(chart, Qt::LeftButton, {}, chart->occlusalRect(4).center());
        QCOMPARE(history.takeFirst().at(0).toInt(), 4);
        QCOMPARE(chart->selectedPosition(), 4);
    }

    void aRightClickChoosesTheToothAndAsksForItsMenu()
    {
        QuadrantChart *chart = open(Quadrant::LowerRight);
        QSignalSpy menu(chart, &QuadrantChart::menuRequested);
        QSignalSpy clicked(chart, &QuadrantChart::toothClicked);
        const QPoint at = chart->sideRect(7).center();
        // A context menu event at position 7 selects it, emits toothClicked once and emits
        // menuRequested once.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, chart->mapToGlobal(at));
        QApplication::sendEvent(chart, &event);
        QCOMPARE(menu.size(), 1);
        QCOMPARE(menu.first().at(0).toInt(), 7);
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(chart->selectedPosition(), 7);
        // Shift+F10 asks for the menu again from the keyboard, without a mouse position.
        QTest::keyClick(chart, Qt::Key_F10, Qt::ShiftModifier);
        QCOMPARE(menu.size(), 2);
    }

    void theToothUnderTheMouseIsHighlighted()
    {
        QuadrantChart *chart = open(Quadrant::UpperRight);
        // Samples two pixels in from the occlusal corner, away from the outline, so the check sees
        // the fill that hovering changes.
        const QColor before = pixel(chart->occlusalRect(5).topLeft() + QPoint(2, 2));
        const QPointF at = chart->occlusalRect(5).center();
        QMouseEvent move(QEvent::MouseMove, at, chart->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(chart, &move);
        QCOMPARE(chart->hoveredPosition(), 5);
        QVERIFY(pixel(chart->occlusalRect(5).topLeft() + QPoint(2, 2)) != before);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(chart, &leave);
        // Leave resets hover to 0, which stands for no tooth.
        QCOMPARE(chart->hoveredPosition(), 0);
    }

    void theKeyboardWalksTheTeeth()
    {
        QuadrantChart *chart = open(Quadrant::UpperRight);
        QSignalSpy clicked(chart, &QuadrantChart::toothClicked);
        QSignalSpy leave(chart, &QuadrantChart::leaveRequested);
        QSignalSpy place(chart, &QuadrantChart::placeRequested);
        // The digit key 2 selects position 2.
        QTest::keyClick(chart, Qt::Key_2);
        QCOMPARE(chart->selectedPosition(), 2);
        // Upper right: the midline, and position 1, lie to the right.
        QTest::keyClick(chart, Qt::Key_Right);
        QCOMPARE(chart->selectedPosition(), 1);
        // From position 1 there is no tooth further right. The chart emits leaveRequested with the
        // key and keeps its selection.
        QTest::keyClick(chart, Qt::Key_Right);
        QCOMPARE(leave.takeFirst().at(0).toInt(), int(Qt::Key_Right));
        QCOMPARE(chart->selectedPosition(), 1);
        QTest::keyClick(chart, Qt::Key_Left);
        QCOMPARE(chart->selectedPosition(), 2);
        QTest::keyClick(chart, Qt::Key_Down);
        QCOMPARE(leave.takeFirst().at(0).toInt(), int(Qt::Key_Down));
        QTest::keyClick(chart, Qt::Key_Return);
        QCOMPARE(place.takeFirst().at(0).toInt(), 2);
        // toothClicked fired once for each of the three selection changes: to 2, to 1, and back to
        // 2.
        QCOMPARE(clicked.size(), 3);
    }

    void childChartShowsLettersWhereNoLabelIsStored()
    {
        QuadrantChart *chart = open(Quadrant::LowerLeft);
        // On a child chart, position 1 with no stored label shows its letter A, a stored label
        // shows as stored, and position 6 stays a digit.
        chart->setChildChart(true);
        chart->setLabel(2, QStringLiteral("2SU"));
        QCOMPARE(chart->shownLabel(1), QStringLiteral("A"));
        QCOMPARE(chart->shownLabel(2), QStringLiteral("2SU"));
        QCOMPARE(chart->shownLabel(6), QStringLiteral("6"));
        chart->setChildChart(false);
        QCOMPARE(chart->shownLabel(1), QStringLiteral("1"));
    }

    void plannedCompletedAndHistoryAreDrawnApart_data()
    {
        QTest::addColumn<int>("state");
        QTest::newRow("planned") << int(MarkState::Planned);
        QTest::newRow("completed") << int(MarkState::Completed);
        QTest::newRow("history") << int(MarkState::History);
    }
    void plannedCompletedAndHistoryAreDrawnApart()
    {
        QFETCH(int, state);
        QuadrantChart *chart = open(Quadrant::UpperRight);
        const QPoint occlusal = chart->occlusalRect(6).center();
        // Before marking, the occlusal centre must be neither red nor blue. After one mark of the
        // given state, exactly the matching predicate must hold.
        QVERIFY(!isPlannedRed(pixel(occlusal)) && !isCompletedBlue(pixel(occlusal)));
        chart->setMarks(6, {makeMark(10, 1, MarkState(state))});
        const QColor c = pixel(occlusal);
        QCOMPARE(isPlannedRed(c), MarkState(state) == MarkState::Planned);
        QCOMPARE(isCompletedBlue(c), MarkState(state) == MarkState::Completed);
        QCOMPARE(isHistoryGrey(c), MarkState(state) == MarkState::History);
    }

    void aBridgeJoinsItsPartsAcrossTheirTeeth()
    {
        QuadrantChart *chart = open(Quadrant::UpperRight);
        // Position 2 lies right of 3 in the upper right; the bar runs at one height.
        const QRect side = chart->sideRect(2).adjusted(2, 2, -2, -2);
        // The left edge of column 2 is its border with column 3. The point is taken at 0.76 of the
        // inset side height, the height where the bar is expected.
        const QPoint joint(chart->columnRect(2).left(), side.top() + int(side.height() * 0.76));
        chart->setMarks(3, {makeMark(25, 1, MarkState::Planned)});
        // One part alone draws nothing at the border; the bar appears there only once both
        // neighbouring positions carry their part.
        QVERIFY(!isPlannedRed(pixel(joint)));
        chart->setMarks(2, {makeMark(26, 1, MarkState::Planned)});
        QVERIFY(isPlannedRed(pixel(joint)));
    }
};

KEST_TEST(QuadrantChartTest)
#include "QuadrantChartTest.moc"
