/*
 * Tests the demo practice's treatment items. For each demo course, the item lists read from
 * TreatmentNew and Treatment must match line by line, both for free items and for charged ones.
 * Each Treatment line's stored fees must equal what priceItem works out from that code's fees. A
 * second test charts one code on a tooth of patient 100's open course and checks that the planned
 * item is completed and its tooth entry stored in TreatmentNew.
 */
#include "chart/ItemPricing.h"
#include "chart/TreatmentItems.h"
#include "support/TestDatabase.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace kest;
using namespace kest::chart;
using kest::test::TestDatabase;

// The demo practice's items: both tables agree, are priced as the program
// prices them, and can be charted on at once.
class DemoItemsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_demo;
    std::unique_ptr<test::TestServices> m_env;
    db::Database &db() { return m_demo->db(); }

    // Returns the id of a course of the patient with Processed = 0, that is, one still open.
    int openCourseOf(int patient)
    {
        return int(db().scalarInteger(u"SELECT id FROM `Treatment Header` WHERE Patid = ? AND Processed = 0", {patient}));
    }

private slots:
    void initTestCase()
    {
        m_demo = std::make_unique<TestDatabase>(TestDatabase::Content::Demo);
        m_env = std::make_unique<test::TestServices>(db());
    }
    void cleanupTestCase()
    {
        m_env.reset();
        m_demo.reset();
    }

    void everyDemoCourseHasItemsOnBothTablesThatAgree()
    {
        // Patients 100–159 must supply at least 60 courses between them.
        const db::ResultSet courses = db().query(u"SELECT id FROM `Treatment Header` WHERE Patid BETWEEN 100 AND 159");
        QVERIFY(courses.rowCount() >= 60);
        for (const db::Row course : courses) {
            // Free and charged items are listed separately, so both lists are compared.
            for (const bool freeItems : {false, true}) {
                const auto items = courseItems(db(), course.int32(u"id"), ItemTable::TreatmentNew, freeItems);
                const auto lines = courseItems(db(), course.int32(u"id"), ItemTable::Treatment, freeItems);
                QCOMPARE(items.size(), lines.size());
                // The sizes are checked equal first, so the lists are compared by position, line i
                // against line i.
                for (size_t i = 0; i < items.size(); ++i) {
                    QCOMPARE(items[i].code, lines[i].code);
                    QCOMPARE(items[i].quantity, lines[i].quantity);
                    QCOMPARE(items[i].teethCount, lines[i].teethCount);
                    QCOMPARE(items[i].patientCharges.toSqlText(), lines[i].patientCharges.toSqlText());
                    // A per-position data item (a BPE sextant) keeps its position in `Tooth` on both tables.
                    QCOMPARE(items[i].tooth, lines[i].teeth.isEmpty() ? lines[i].tooth : lines[i].teeth.value(0));
                    // Pricing each Treatment line again from its code's fees and quantity must
                    // give the dentist fee and patient charge stored on it.
                    const ItemPrice price = priceItem(db(), CodeFees::read(db(), lines[i].code), lines[i].quantity, freeItems);
                    QCOMPARE(lines[i].dentistFee.toSqlText(), price.dentistFee.toSqlText());
                    QCOMPARE(lines[i].patientCharges.toSqlText(), price.patientCharges.toSqlText());
                }
            }
        }
        // At least one free item and one Treatment row with '36X' in LL6 must exist, so the checks
        // above run on those cases too.
        QVERIFY(db().scalarInteger(u"SELECT COUNT(*) FROM TreatmentNew WHERE FreeBees = 1") > 0);
        QVERIFY(db().scalarInteger(u"SELECT COUNT(*) FROM Treatment WHERE LL6 = '36X'") > 0);
    }

    void aPlannedDemoFillingIsCompletedByTheChart()
    {
        loadChartSet(db(), m_env->log, false);
        const int course = openCourseOf(100); // 100 is planned a composite filling on LR6
        // Charting {10, 2} with code 1426 in Nhs mode finds the planned item and completes it
        // rather than adding a new one.
        const auto outcome = chartItem(m_env->services, {course, {10, 2}, QStringLiteral("LR6"), QStringLiteral("1426"),
                                                         ChartMode::Nhs, false, false});
        QCOMPARE(outcome->step, ChartStep::Completed);
        QCOMPARE(outcome->teethEntry, QStringLiteral("46X"));
        // The tooth entry the outcome reports is the one written to TreatmentNew for that course
        // and code.
        QCOMPARE(db().scalar(u"SELECT Tooth FROM TreatmentNew WHERE DummyIndex = ? AND TreatmentCode = '1426'", {course}),
                 std::optional<QString>(QStringLiteral("46X")));
    }
};

KEST_TEST(DemoItemsTest)
#include "DemoItemsTest.moc"
