/*
 * Exercises the chart course functions on a fresh ChartFixture for each test. The tests cover
 * stepping between a claim form's records, saving tooth labels, adding a record from an existing
 * course, and building the heading. cleanup checks that every answer queued on the prompter was
 * used before the fixture is dropped.
 */
#include "ChartFixture.h"
#include "chart/ChartCourse.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace kest;
using namespace kest::chart;

class ChartCourseTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::ChartFixture> m_fx;

private slots:
    void init() { m_fx = std::make_unique<test::ChartFixture>(); }
    void cleanup()
    {
        m_fx->services->prompter.verifyAllAnswersUsed();
        m_fx.reset();
    }

    void recordsStepInCourseOrderAndStopAtTheEnds()
    {
        const int first = m_fx->addCourse();
        const int second = m_fx->addCourse();
        const int third = m_fx->addCourse();
        auto &prompter = m_fx->services->prompter;
        const int form = m_fx->form.id();
        // The list of records starts with the latest course, here the third one added.
        QCOMPARE(chartRecords(m_fx->db(), form).front().course, third);
        // Steps between neighbours show no message. Stepping past either end returns nullopt and
        // shows a notice instead.
        QCOMPARE(stepChartRecord(m_fx->db(), prompter, form, second, RecordStep::Next), third);
        QCOMPARE(stepChartRecord(m_fx->db(), prompter, form, second, RecordStep::Previous), first);
        QVERIFY(prompter.shown().empty());
        QCOMPARE(stepChartRecord(m_fx->db(), prompter, form, third, RecordStep::Next), std::nullopt);
        QCOMPARE(prompter.shown().back().text, QStringLiteral("This is the last record for this patient"));
        QCOMPARE(prompter.shown().back().title, QStringLiteral("Clinical Charting"));
        QCOMPARE(stepChartRecord(m_fx->db(), prompter, form, first, RecordStep::Previous), std::nullopt);
        QCOMPARE(prompter.shown().back().text, QStringLiteral("This is the first record for this patient"));
        // A course of 0 is met with the not-selected notice instead of a step.
        QCOMPARE(stepChartRecord(m_fx->db(), prompter, form, 0, RecordStep::Next), std::nullopt);
        QVERIFY(prompter.shown().back().text.startsWith(QLatin1String("Either you have not selected a Patient")));
    }

    void labelsWithEruptionMarkersAreKept()
    {
        const int course = m_fx->addCourse();
        ChartCourse c = *loadChartCourse(m_fx->db(), course);
        // Label text such as 6S2 and ASU must come back unchanged after a save and reload.
        c.labels[size_t(labelSlot(Quadrant::UpperLeft, 6))] = QStringLiteral("6S2");
        c.labels[size_t(labelSlot(Quadrant::LowerRight, 1))] = QStringLiteral("ASU");
        saveLabels(m_fx->db(), course, c.labels);
        const ChartCourse read = *loadChartCourse(m_fx->db(), course);
        QCOMPARE(read.labels, c.labels);
        // The upper left 6 slot is stored in the UL6LBL column of the course's Treatment Header
        // row.
        QCOMPARE(m_fx->db().scalar(u"SELECT UL6LBL FROM `Treatment Header` WHERE id = ?", {course}),
                 QStringLiteral("6S2"));
        // Slot designations read quadrant and then tooth, so lower right 1 is LR1.
        QCOMPARE(chartDesignations()[size_t(labelSlot(Quadrant::LowerRight, 1))], QStringLiteral("LR1"));
    }

    void aNewRecordTakesTheBoxesAndOnRequestTheLabels_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::newRow("keep labels") << true;
        QTest::newRow("fresh labels") << false;
    }
    void aNewRecordTakesTheBoxesAndOnRequestTheLabels()
    {
        QFETCH(bool, keep);
        const int course = m_fx->addCourse();
        ChartCourse c = *loadChartCourse(m_fx->db(), course);
        c.labels[0] = QStringLiteral("1SF");
        saveLabels(m_fx->db(), course, c.labels);
        // The answer is queued before addChartRecord asks whether to keep the labels. Yes copies
        // them to the new record; no leaves them empty.
        keep ? m_fx->services->prompter.answerYes() : m_fx->services->prompter.answerNo();
        const BpeScores bpe{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("*"), QStringLiteral("0"),
                            QStringLiteral("4"), QStringLiteral("3")};
        // The new record takes the form, patient, dentist, BPE scores and given date, and becomes
        // the first in the form's record list.
        const int added = addChartRecord(m_fx->db(), m_fx->services->prompter, c, bpe, QDateTime(QDate(2027, 1, 6), QTime(9, 0)));
        QCOMPARE(m_fx->services->prompter.shown().back().text, QStringLiteral("Do you wish to keep current Teeth Labeling"));
        const ChartCourse read = *loadChartCourse(m_fx->db(), added);
        QCOMPARE(read.form, c.form);
        QCOMPARE(read.patient, test::ChartFixture::Patient);
        QCOMPARE(read.dentist, test::ChartFixture::Dentist);
        QCOMPARE(read.created, QDate(2027, 1, 6));
        QCOMPARE(read.bpe, bpe);
        QCOMPARE(read.labels[0], keep ? QStringLiteral("1SF") : QString());
        QCOMPARE(chartRecords(m_fx->db(), c.form).front().course, added);
    }

    void theHeadingNamesDentistAndPatient()
    {
        const ChartCourse c = *loadChartCourse(m_fx->db(), m_fx->addCourse());
        // The heading joins the dentist's name with the patient's title, forename and surname,
        // with two spaces between the parts. The date of birth is the fixture's default.
        QCOMPARE(chartHeading(m_fx->db(), c), QStringLiteral("Dentist: Dr Helen Ashworth  Patient: Mrs Siân O'Neil"));
        QCOMPARE(dateOfBirthOnForm(m_fx->db(), c.form), QDate(1980, 5, 17));
    }
};

KEST_TEST(ChartCourseTest)
#include "ChartCourseTest.moc"
