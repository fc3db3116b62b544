/*
 * Tests how chart rows are stored and read back for a course. Each press of one placement on a
 * tooth moves the row from planned to completed to removed, and history is what earlier courses of
 * the form completed. The tests also cover how the picture built from course and history rows
 * marks each tooth, arch-wide and whole-graphic removal, and the reason and watch-note annotations
 * kept on rows. Every test gets a fresh ChartFixture from init and stores its rows at the fixed
 * time m_now, so no test sees another's rows.
 */
#include "chart/ChartOpening.h"
#include "chart/ChartRows.h"
#include "ChartFixture.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace kest;
using namespace kest::chart;

class ChartRowsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::ChartFixture> m_fx;
    // A fixed time, so every row a test stores has the same date whatever the clock says.
    const QDateTime m_now{QDate(2026, 12, 4), QTime(10, 0)};

    // Builds a placement on the fixture's form with NHS codes, 1421 unless given, and leaves the
    // last two fields empty.
    Placement placement(int course, const QString &tooth, TreatmentIndex index, const QString &code = QStringLiteral("1421"))
    {
        return {course, m_fx->form.id(), tooth, index, storedCodes(code, ChartMode::Nhs), {}, {}};
    }

private slots:
    void init() { m_fx = std::make_unique<test::ChartFixture>(); }
    void cleanup()
    {
        m_fx->services->prompter.verifyAllAnswersUsed();
        m_fx.reset();
    }

    void storedCodesKeepTheOtherModeAsMinusOne_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("nhs");
        QTest::addColumn<QString>("priv");
        QTest::newRow("NHS") << "1421" << int(ChartMode::Nhs) << "1421" << "-1";
        QTest::newRow("private") << "PFA" << int(ChartMode::Private) << "-1" << "PFA";
        QTest::newRow("private without a code") << "" << int(ChartMode::Private) << "-1" << "??";
    }
    void storedCodesKeepTheOtherModeAsMinusOne()
    {
        QFETCH(QString, code);
        QFETCH(int, mode);
        QFETCH(QString, nhs);
        QFETCH(QString, priv);
        const StoredCodes codes = storedCodes(code, ChartMode(mode));
        QCOMPARE(codes.nhs, nhs);
        QCOMPARE(codes.privateCode, priv);
    }

    // storeChartRow looks at what the tooth already has for this index. The first press plans the
    // row, the second completes it, and the third deletes it, and each call returns the change it
    // made.
    void threePressesPlanCompleteAndRemove()
    {
        const int course = m_fx->addCourse();
        Placement p = placement(course, QStringLiteral("LL6"), {13, 2});
        p.surfaceInfo = QStringLiteral("Mesial/Occlusal/Distal");
        QCOMPARE(storeChartRow(m_fx->db(), p, m_now), RowChange::Planned);
        std::vector<ChartRow> rows = toothChartRows(m_fx->db(), course, QStringLiteral("LL6"));
        QCOMPARE(rows.size(), size_t(1));
        // Index {13, 2} is read back as 1302, with the NHS code kept and the private side set to
        // "-1".
        QCOMPARE(rows[0].index.value(), 1302);
        QCOMPARE(rows[0].nhsCode, QStringLiteral("1421"));
        QCOMPARE(rows[0].privateCode, QStringLiteral("-1"));
        QCOMPARE(rows[0].surfaceInfo, QStringLiteral("Mesial/Occlusal/Distal"));
        QCOMPARE(rows[0].form, m_fx->form.id());
        QVERIFY(!rows[0].completed);
        QCOMPARE(storeChartRow(m_fx->db(), p, m_now), RowChange::Completed);
        QVERIFY(toothChartRows(m_fx->db(), course, QStringLiteral("LL6"))[0].completed);
        QCOMPARE(storeChartRow(m_fx->db(), p, m_now), RowChange::Removed);
        QVERIFY(toothChartRows(m_fx->db(), course, QStringLiteral("LL6")).empty());
    }

    void historyIsWhatEarlierCoursesCompleted()
    {
        const int first = m_fx->addCourse();
        const int second = m_fx->addCourse();
        const int third = m_fx->addCourse();
        // Each press of the same placement moves the row one step, so 2 presses leave it completed
        // and 1 leaves it planned.
        const auto chart = [&](int course, const char *tooth, int graphic, int presses) {
            for (int i = 0; i < presses; ++i)
                storeChartRow(m_fx->db(), placement(course, QLatin1String(tooth), {graphic, 1}), m_now);
        };
        chart(first, "UR6", 28, 2);   // completed in the first course
        chart(first, "UR5", 10, 1);   // only planned there
        chart(second, "UR4", 18, 2);  // completed in the course on show
        chart(third, "UR3", 18, 2);   // completed later
        // History for the second course holds only UR6. UR5 was only planned, UR4 belongs to the
        // course on show and UR3 was completed by the later third course.
        const std::vector<ChartRow> history = historyChartRows(m_fx->db(), m_fx->form.id(), second);
        QCOMPARE(history.size(), size_t(1));
        QCOMPARE(history[0].tooth, QStringLiteral("UR6"));

        // The picture merges the course's own rows with history. UR6 is marked History and UR4
        // Completed, with graphic 18 drawn as an extraction, while UR3 gets no entry.
        const ChartPicture picture = chartPicture(courseChartRows(m_fx->db(), second), history);
        QCOMPARE(picture.at(QStringLiteral("UR6")).front().state, MarkState::History);
        QCOMPARE(picture.at(QStringLiteral("UR4")).front().state, MarkState::Completed);
        QCOMPARE(picture.at(QStringLiteral("UR4")).front().kind, MarkKind::Extraction);
        QVERIFY(!picture.count(QStringLiteral("UR3")));
        // With no course rows the tooth picture holds only that tooth's history, so UR5, which has
        // none, is empty.
        QCOMPARE(toothPicture({}, history, QStringLiteral("UR6")).size(), size_t(1));
        QVERIFY(toothPicture({}, history, QStringLiteral("UR5")).empty());
    }

    void archRemovalLeavesTheOtherArchAndOtherCourses()
    {
        const int course = m_fx->addCourse();
        const int other = m_fx->addCourse();
        for (const char *tooth : {"UR1", "UL8", "LL4"})
            for (int c : {course, other})
                storeChartRow(m_fx->db(), placement(c, QLatin1String(tooth), {29, 1}, QStringLiteral("2733")), m_now);
        storeChartRow(m_fx->db(), placement(course, QStringLiteral("UR2"), {10, 1}), m_now);
        // With 'U' only the upper teeth UR1 and UL8 of graphic {29, 1} in this course go, so 2
        // rows are removed. The course keeps LL4 and UR2, and the other course keeps all 3.
        QCOMPARE(removeArchRows(m_fx->db(), course, {29, 1}, QLatin1Char('U')), qint64(2));
        QCOMPARE(m_fx->count(u"SELECT COUNT(*) FROM ChartTreatment WHERE TreatmentHdrIndex = ?", {course}), qint64(2));
        QCOMPARE(m_fx->count(u"SELECT COUNT(*) FROM ChartTreatment WHERE TreatmentHdrIndex = ?", {other}), qint64(3));
        // A picker's delete takes every material of its graphic on the tooth.
        storeChartRow(m_fx->db(), placement(course, QStringLiteral("UR7"), {28, 1}), m_now);
        storeChartRow(m_fx->db(), placement(course, QStringLiteral("UR7"), {28, 4}), m_now);
        // Removes both materials, 1 and 4, of graphic 28 on UR7, so the count is 2.
        QCOMPARE(removeGraphicRows(m_fx->db(), course, QStringLiteral("UR7"), 28), qint64(2));
    }

    void reasonAndWatchNotesTravelWithTheirRows()
    {
        const int course = m_fx->addCourse();
        Placement reason = placement(course, QStringLiteral("LR7"), ReasonIndex, QStringLiteral("-1"));
        reason.annotation = QStringLiteral("Sensitive to cold since May");
        storeChartRow(m_fx->db(), reason, m_now);
        // The annotation of a row stored at ReasonIndex comes back as the reason text. No row
        // exists at WatchNotesIndex, so the watch text is empty.
        QCOMPARE(reasonText(m_fx->db(), course, QStringLiteral("LR7")), reason.annotation);
        QVERIFY(watchText(m_fx->db(), course, QStringLiteral("LR7")).isEmpty());
        QVERIFY(updateAnnotation(m_fx->db(), course, QStringLiteral("LR7"), ReasonIndex, QStringLiteral("Cold, worse")));
        QCOMPARE(reasonText(m_fx->db(), course, QStringLiteral("LR7")), QStringLiteral("Cold, worse"));
        // updateAnnotation returns false when the tooth has no row at the given index, as with
        // watch notes on LR7 here.
        QVERIFY(!updateAnnotation(m_fx->db(), course, QStringLiteral("LR7"), WatchNotesIndex, QStringLiteral("x")));
    }
};

KEST_TEST(ChartRowsTest)
#include "ChartRowsTest.moc"
