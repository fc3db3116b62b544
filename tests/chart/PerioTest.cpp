/*
 * Tests the periodontal charting module against a fresh ChartFixture database for each test. It
 * covers stepping and saving BPE scores, per-tooth perio records, copying an examination from one
 * chart course to another, and launching the external full perio program. init builds the fixture
 * before each test and cleanup drops it, so no rows carry over between cases. The duplication
 * tests read the prompter, desktop and workstation fakes held in the fixture's services to see
 * what the user was told, what was answered and what was started.
 */
#include "ChartFixture.h"
#include "chart/Perio.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace kest;
using namespace kest::chart;

class PerioTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::ChartFixture> m_fx;

    // Adds a course through the fixture and returns it as loaded back from the database, so its id
    // and patient are the stored values.
    ChartCourse course() { return *loadChartCourse(m_fx->db(), m_fx->addCourse()); }
    // Writes one tooth with `first` as its first site reading and fixed values for the other five,
    // sets marker 1, and saves at a fixed time. Recording the same tooth again replaces its
    // readings, as the shared-examination test expects.
    void recordTooth(const ChartCourse &c, const char *tooth, const QString &first)
    {
        PerioTooth t = loadPerioTooth(m_fx->db(), c, QLatin1String(tooth));
        t.sites = {first, QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                   QStringLiteral("6")};
        // This marker comes back as SColor2 = 1 on the copied row in the duplication test.
        t.markers[1] = 1;
        savePerioTooth(m_fx->db(), t, QDateTime(QDate(2026, 12, 4), QTime(11, 0)));
    }
    // Counts only rows with a tooth name. The two-duplications test saves a BPE row on a target
    // and still expects exactly two tooth rows there, so the BPE row falls outside this filter.
    qint64 toothRowsOf(int chart)
    {
        return m_fx->count(u"SELECT COUNT(*) FROM tblPerio WHERE ChartIndex = ? AND theTooth <> ''", {chart});
    }

private slots:
    void init() { m_fx = std::make_unique<test::ChartFixture>(); }
    void cleanup() { m_fx.reset(); }

    // Each row pairs a BPE box value with the value one step on. Empty and 0 go to 1, 4 goes to *,
    // * wraps to 0, and a value outside the cycle restarts at 0.
    void aBpeBoxStepsAndWraps_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("empty") << "" << "1";
        QTest::newRow("0") << "0" << "1";
        QTest::newRow("3") << "3" << "4";
        QTest::newRow("4") << "4" << "*";
        QTest::newRow("*") << "*" << "0";
        QTest::newRow("out of range") << "5" << "0";
    }
    void aBpeBoxStepsAndWraps()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QCOMPARE(nextBpeScore(from), to);
        // Six further steps must return to the value reached, so each value reached by one step
        // lies on a cycle whose length divides six.
        QString score = to;
        for (int i = 0; i < 6; ++i)
            score = nextBpeScore(score);
        QCOMPARE(score, to);
    }

    // The same scores are saved twice to check that a repeat save updates rather than adds.
    // Exactly one BPE row may exist, with the course id in both TntHdrIdx and ChartIndex and the
    // third score in Sector3.
    void bpeIsSavedOnTheCourseAndItsPerioRow()
    {
        const ChartCourse c = course();
        const BpeScores scores{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("*"), QStringLiteral("0"),
                               QStringLiteral("4"), QStringLiteral("3")};
        saveBpe(m_fx->db(), c, scores);
        saveBpe(m_fx->db(), c, scores);
        QCOMPARE(m_fx->count(u"SELECT COUNT(*) FROM tblPerio WHERE TntHdrIdx = ? AND Type = 'BPE' AND ChartIndex = ? "
                             u"AND Patid = ? AND Sector3 = '*'",
                             {c.id, c.id, c.patient}),
                 qint64(1));
        // The six boxes are also written onto the course's header row; concatenated in order they
        // read 12*043 for these scores.
        QCOMPARE(m_fx->db().scalar(u"SELECT CONCAT(BPE1, BPE2, BPE3, BPE4, BPE5, BPE6) FROM `Treatment Header` "
                                   u"WHERE id = ?",
                                   {c.id}),
                 QStringLiteral("12*043"));
        // Loading must give back the same six values, and the BPE guide is expected to have six
        // entries.
        QCOMPARE(loadBpe(m_fx->db(), c), scores);
        QCOMPARE(bpeGuide(m_fx->db()).size(), size_t(6));
    }

    void teethOfOneChartShareAnExamination()
    {
        const ChartCourse c = course();
        // UR6 is recorded with first site 3 and then 4. The later save wins, so two teeth remain,
        // UR6 comes first with site 4 and its marker, and both share one exam value.
        recordTooth(c, "UR6", QStringLiteral("3"));
        recordTooth(c, "LL7", QStringLiteral("5"));
        recordTooth(c, "UR6", QStringLiteral("4"));
        const std::vector<PerioTooth> teeth = perioTeeth(m_fx->db(), c.id);
        QCOMPARE(teeth.size(), size_t(2));
        QCOMPARE(teeth[0].exam, teeth[1].exam);
        QCOMPARE(teeth[0].sites[0], QStringLiteral("4"));
        QCOMPARE(teeth[0].markers[1], 1);
        QCOMPARE(loadPerioTooth(m_fx->db(), c, QStringLiteral("LL7")).sites[0], QStringLiteral("5"));
        // Toggling 0 must give something else, and toggling twice must give 0 again.
        QCOMPARE(toggledMarker(toggledMarker(0)), 0);
        QVERIFY(toggledMarker(0) != 0);
    }

    void duplicatingIntoAChartWithPerioIsRefused()
    {
        const ChartCourse source = course(), target = course();
        recordTooth(source, "UR6", QStringLiteral("3"));
        recordTooth(target, "UR5", QStringLiteral("2"));
        // The target already holds a tooth, so the copy is refused. The user sees exactly one
        // message and the target keeps its single row.
        QCOMPARE(duplicatePerio(m_fx->services->services, source.id, target.id, source.patient),
                 DuplicateOutcome::TargetHasPerio);
        QCOMPARE(m_fx->services->prompter.texts(),
                 QStringList{QStringLiteral("You cannot Add a Perio Examination to this chart, as one already exists "
                                            "for it. ")});
        QCOMPARE(toothRowsOf(target.id), qint64(1));
        const ChartCourse empty = course();
        // A source course with no perio rows gives NoSource and a different prompt.
        QCOMPARE(duplicatePerio(m_fx->services->services, empty.id, target.id, source.patient),
                 DuplicateOutcome::NoSource);
        QCOMPARE(m_fx->services->prompter.texts().last(),
                 QStringLiteral("Please select the Perio Button before Duplicating"));
    }

    void twoDuplicationsTakeConsecutiveExamNumbers()
    {
        const ChartCourse source = course(), first = course(), second = course();
        recordTooth(source, "UR6", QStringLiteral("3"));
        recordTooth(source, "UL1", QStringLiteral("2"));
        // BPE rows are no examination: they neither block nor travel.
        saveBpe(m_fx->db(), first, BpeScores{});
        // Each copy into a fresh target takes an exam number one above the previous copy's. Each
        // copy carries both teeth with their sites, marker and patient.
        QCOMPARE(duplicatePerio(m_fx->services->services, source.id, first.id, source.patient), DuplicateOutcome::Copied);
        QCOMPARE(duplicatePerio(m_fx->services->services, source.id, second.id, source.patient), DuplicateOutcome::Copied);
        const qint64 a = m_fx->count(u"SELECT MAX(ExamNu) FROM tblPerio WHERE ChartIndex = ?", {first.id});
        const qint64 b = m_fx->count(u"SELECT MAX(ExamNu) FROM tblPerio WHERE ChartIndex = ?", {second.id});
        QCOMPARE(b, a + 1);
        QCOMPARE(toothRowsOf(first.id), qint64(2));
        QCOMPARE(m_fx->count(u"SELECT COUNT(*) FROM tblPerio WHERE ChartIndex = ? AND theTooth = 'UR6' AND "
                             u"Sector1 = '3' AND SColor2 = 1 AND Patid = ?",
                             {second.id, source.patient}),
                 qint64(1));
        // Three charts now hold perio (the source and both copies), and the patient has three
        // examinations.
        QCOMPARE(perioCharts(m_fx->db()).size(), size_t(3));
        QCOMPARE(patientExaminations(m_fx->db(), source.patient).size(), size_t(3));
    }

    // When the source has full perio detail, duplication first shows a WARNING, and the queued
    // answers steer it. Yes starts the full perio program for the patient instead of copying.
    // Cancel, or No followed by No, declines. No followed by Yes copies the teeth.
    void fullPerioDetailAsksBeforeCopying_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("started");
        QTest::newRow("duplicate within full perio") << QStringList{"Yes"} << int(DuplicateOutcome::FullPerioStarted) << 1;
        QTest::newRow("cancel") << QStringList{"Cancel"} << int(DuplicateOutcome::Declined) << 0;
        QTest::newRow("no, then no") << QStringList{"No", "No"} << int(DuplicateOutcome::Declined) << 0;
        QTest::newRow("no, then yes") << QStringList{"No", "Yes"} << int(DuplicateOutcome::Copied) << 0;
    }
    void fullPerioDetailAsksBeforeCopying()
    {
        QFETCH(QStringList, answers);
        QFETCH(int, outcome);
        QFETCH(int, started);
        // Naming a program in the workstation setting Perio is what lets a Yes answer start it;
        // without the setting, openFullPerio refuses, as the last test shows.
        m_fx->services->workstation.putLocalSetting(QStringLiteral("Perio"), QStringLiteral("/opt/perio/fullperio"), 0);
        const ChartCourse source = course(), target = course();
        recordTooth(source, "UR6", QStringLiteral("3"));
        // Gives every source tooth a tblPerioSector row keyed by its exam number, so the
        // duplication finds sector detail and asks first.
        m_fx->db().exec(u"INSERT INTO tblPerioSector (SecExamNu, theTooth, Furcation) SELECT ExamNu, theTooth, '2' "
                        u"FROM tblPerio WHERE ChartIndex = ?",
                        {source.id});
        // Answers are set up before the call, in the order the dialogs will ask for them.
        for (const QString &a : answers)
            a == QLatin1String("Yes") ? m_fx->services->prompter.answerYes()
            : a == QLatin1String("No") ? m_fx->services->prompter.answerNo()
                                       : m_fx->services->prompter.answerCancel();
        QCOMPARE(int(duplicatePerio(m_fx->services->services, source.id, target.id, source.patient)), outcome);
        QCOMPARE(m_fx->services->prompter.shown().front().title, QStringLiteral("WARNING"));
        // Only the Copied outcome writes the tooth to the target; every other outcome leaves the
        // target empty.
        QCOMPARE(toothRowsOf(target.id), qint64(outcome == int(DuplicateOutcome::Copied) ? 1 : 0));
        QCOMPARE(int(m_fx->services->desktop.started.size()), started);
        if (started)
            QCOMPARE(m_fx->services->desktop.started[0].parameters, QString::number(source.patient));
    }

    void fullPerioNeedsItsProgramAndSaysSo()
    {
        // With no Perio setting on the workstation, opening fails, nothing is started, and the
        // user is told which setting names the program and how to set it.
        QVERIFY(!openFullPerio(m_fx->services->services, 100));
        QVERIFY(m_fx->services->desktop.started.empty());
        QCOMPARE(m_fx->services->prompter.texts(),
                 QStringList{QStringLiteral("\u00ABFull Perio Charting\u00BB is not set up on this workstation.\n\n"
                                            "The workstation setting \"Perio\" names its program; it is not set. Set "
                                            "it with\n    kest-admin setting Perio PROGRAM")});
    }
};

KEST_TEST(PerioTest)
#include "PerioTest.moc"
