#include "ChartFixture.h"
#include "FeeFixture.h"
#include "chart/ChartCourse.h"
#include "chart/Charting.h"
#include "chart/FeeScales.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace kest;
using namespace kest::chart;

// Presses of the chart's graphics on a course, and what the chart prices them from.
class ChartingTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::ChartFixture> m_fx;

    const practice::Services &services() { return m_fx->services->services; }

    ChartState stateOn(int course)
    {
        ChartState state;
        state.course = *loadChartCourse(m_fx->db(), course);
        return state;
    }

private slots:
    void init() { m_fx = std::make_unique<test::ChartFixture>(); }
    void cleanup()
    {
        m_fx->services->prompter.verifyAllAnswersUsed();
        m_fx.reset();
    }

    // Whatever code a denture charges ("-1" here, as any graphic may), taking
    // it away takes its own rows of the arch and nothing else.
    void aDentureTakesOnlyItsOwnRowsAway()
    {
        ChartState state = stateOn(m_fx->addCourse());
        prepareCharting(services(), state);
        m_fx->db().exec(u"UPDATE ChartIndex SET NHSCode = '-1' WHERE GraphicNu = 29 AND Materal = 1");
        const auto press = [&](const char *tooth, ChartPress what) {
            state.tooth = QLatin1String(tooth);
            QCOMPARE(pressGraphic(services(), state, what).result, PressResult::Stored);
        };
        press("UR3", {13, 1, QStringLiteral("Mesial"), {}, {}});
        press("UR4", {WatchNotesIndex.graphic, {}, {}, QStringLiteral("Watch the margin"), {}});
        press("UR5", {ReasonIndex.graphic, {}, {}, QStringLiteral("Sensitive"), {}});
        press("UR3", {29, 1, {}, {}, {}});
        const auto rows = [&] {
            return m_fx->count(u"SELECT COUNT(*) FROM ChartTreatment WHERE TreatmentHdrIndex = ?", {state.course.id});
        };
        QCOMPARE(rows(), qint64(3 + 16));

        QCOMPARE(removeGraphic(services(), state, 29).size(), size_t(16));
        QCOMPARE(rows(), qint64(3));
        QCOMPARE(m_fx->count(u"SELECT SUM(ChartIndex) FROM ChartTreatment WHERE TreatmentHdrIndex = ?",
                             {state.course.id}),
                 qint64(1301 + WatchNotesIndex.value() + ReasonIndex.value()));
    }

    // The fee year is the acceptance date's: a course started on 28 March and
    // accepted on 2 April is priced from the year that starts in April, the
    // copy the claim form builds for it.
    void aCourseIsPricedFromTheYearOfItsAcceptance()
    {
        test::addFeeRows(m_fx->db(), QStringLiteral("FeeScales2010"), {{"0101", "1", "20.60", "NHS+B+1", "0", "A"}});
        test::addFeeRows(m_fx->db(), QStringLiteral("FeeScales2011"), {{"0101", "1", "21.60", "NHS+B+1", "0", "A"}});
        const int course = claims::startNewCourse(m_fx->db(), m_fx->form, QDateTime(QDate(2011, 3, 28), QTime(9, 0)));
        m_fx->form.setDate(QStringLiteral("Acceptance Date"), QDate(2011, 4, 2));
        claims::saveClaimForm(m_fx->db(), m_fx->form);
        QCOMPARE(feeDateOfCourse(m_fx->db(), course, false), QDate(2011, 4, 2));

        QCOMPARE(loadCourseFeeScale(services(), course).yearTable, QStringLiteral("FeeScales2011"));
        prepareCharting(services(), stateOn(course));
        QCOMPARE(test::patientChargeOf(m_fx->db(), "0101"), test::pounds("21.60"));

        // An earlier course of the form is not the one the acceptance date belongs to.
        const int earlier = claims::startNewCourse(m_fx->db(), m_fx->form, QDateTime(QDate(2011, 3, 1), QTime(9, 0)));
        m_fx->db().exec(u"UPDATE `FP17B Header` SET CurrentTmntHdrIndex = ? WHERE id = ?", {course, m_fx->form.id()});
        QCOMPARE(feeDateOfCourse(m_fx->db(), earlier, false), QDate(2011, 3, 1));
        prepareCharting(services(), stateOn(earlier));
        QCOMPARE(test::patientChargeOf(m_fx->db(), "0101"), test::pounds("20.60"));
    }
};

KEST_TEST(ChartingTest)
#include "ChartingTest.moc"
