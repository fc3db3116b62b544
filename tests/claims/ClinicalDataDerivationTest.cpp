/*
 * Tests how a course's clinical data set is derived. updateClinicalData and deriveClinicalData
 * write data items into both Treatment and TreatmentNew from the course's items and its chart, and
 * updateDmf counts decayed, missing and filled teeth. Each test builds its own ClinicalDataFixture
 * and adds items, hand-entered data items and chart entries. It then runs a derivation and reads
 * the data set back per course and per table. dmf builds the expected six-count set, and
 * bothTables dumps both tables so a failed run can be compared with what was there before.
 */
#include "ClinicalDataFixture.h"
#include "claims/ClinicalDataDerivation.h"
#include "db/DbError.h"
#include "practice/PracticeSettings.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace kest;
using namespace kest::claims;
using kest::test::ClinicalDataFixture;

namespace {

using DataSet = QMap<QString, int>;

DataSet dmf(int decayed, int missing, int filled, int decayedDeciduous, int missingDeciduous, int filledDeciduous)
{
    // The arguments go in this order: decayed, missing and filled permanent, then the same three
    // for deciduous teeth. Zero counts stay as entries, so dmf(1, 0, 1, 0, 0, 0) expects all six
    // codes to be written.
    return {{"9320", decayed},          {"9321", missing},          {"9322", filled},
            {"9323", decayedDeciduous}, {"9324", missingDeciduous}, {"9325", filledDeciduous}};
}

// The whole of both item tables, row by row.
QStringList bothTables(db::Database &db)
{
    QStringList rows;
    // Each table is read in id order so that two dumps compare line by line.
    for (const char *table : {"Treatment", "TreatmentNew"})
        for (const db::Row row : db.query(QStringLiteral("SELECT id, TreatmentCode, Tooth, qty, AddTst FROM %1 ORDER BY id")
                                              .arg(QLatin1String(table))))
            rows << QStringLiteral("%1 %2 %3 %4 %5 %6")
                        .arg(QLatin1String(table), row.text(u"id"), row.text(u"TreatmentCode"), row.text(u"Tooth"),
                             row.text(u"qty"), row.text(u"AddTst"));
    return rows;
}

} // namespace

// The clinical data set worked out from a course's items and its chart.
class ClinicalDataDerivationTest : public QObject {
    Q_OBJECT

private slots:
    // ---- from the items ------------------------------------------------------------

    void countsFollowTheCodeMap()
    {
        ClinicalDataFixture f;
        // Two fillings on one tooth and one on another: three teeth.
        f.addItem(f.course, "1421", "36P");
        f.addItem(f.course, "1426", "36P");
        f.addItem(f.course, "1421", "46X");
        // Radiographs count their quantity, not their teeth.
        f.addItem(f.course, "0201", "", 2);
        // This item maps to nothing, so it adds no entry to the expected set.
        f.addItem(f.course, "0101");
        updateClinicalData(f.services(), f.course);
        // Teeth 36 and 46 make 9306 equal 3, and the radiograph's quantity makes 9304 equal 2.
        // Treatment must hold the same set.
        QCOMPARE(f.dataSet(f.course), (DataSet{{"9306", 3}, {"9304", 2}}));
        QCOMPARE(f.dataSet(f.course, "Treatment"), f.dataSet(f.course));
        QCOMPARE(f.db().scalar(u"SELECT CONCAT_WS('|', Type, `Short Msg`, `Dentist Fee`, TeethNotationCount) "
                               u"FROM TreatmentNew WHERE TreatmentCode = '9306'"),
                 QStringLiteral("0|Permanent fillings & Sealant restorations|0.0000|1"));

        // A count the items give replaces what was there; one they do not give stays.
        f.addDataItem(f.course, "9303", 4);
        f.addItem(f.course, "1421", "47P");
        updateClinicalData(f.services(), f.course);
        // Tooth 47 raises 9306 to 4 in the existing row, not a second row, and the hand-entered
        // 9303 stays at 4.
        QCOMPARE(f.dataSet(f.course), (DataSet{{"9306", 4}, {"9304", 2}, {"9303", 4}}));
        QCOMPARE(f.rowsOf(f.course, "9306"), qint64(1));
    }

    void aTickItemIsAddedOnce()
    {
        ClinicalDataFixture f;
        f.addItem(f.course, "1001");
        updateClinicalData(f.services(), f.course);
        // A second run must not add a second 9301 row or raise its count.
        updateClinicalData(f.services(), f.course);
        QCOMPARE(f.dataSet(f.course), (DataSet{{"9301", 1}}));
        QCOMPARE(f.rowsOf(f.course, "9301", "Treatment"), qint64(1));
    }

    void denturesCountByArch_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("teeth");
        QTest::addColumn<DataSet>("expected");
        // A denture counts once per arch, however many teeth it has. Derived 9310 replaces the
        // hand-entered 2 only when a lower acrylic or partial denture is found. Metal on the upper
        // arch alone leaves 9310 at 2, and with no tooth nothing is derived.
        QTest::newRow("upper acrylic") << "2733" << QStringList{"11P"} << DataSet{{"9309", 1}};
        QTest::newRow("lower acrylic") << "2733" << QStringList{"41P"} << DataSet{{"9310", 1}};
        QTest::newRow("upper metal, several teeth") << "2743" << QStringList{"11P", "21P", "16X"}
                                              << DataSet{{"9311", 1}, {"9310", 2}};
        QTest::newRow("both metal arches") << "2743" << QStringList{"16P", "36P"}
                                      << DataSet{{"9311", 1}, {"9312", 1}, {"9310", 2}};
        QTest::newRow("lower partial acrylic") << "2732" << QStringList{"31P", "32P", "33P", "34P"} << DataSet{{"9310", 1}};
        QTest::newRow("without a tooth") << "2733" << QStringList{""} << DataSet{{"9310", 2}};
    }
    void denturesCountByArch()
    {
        QFETCH(QString, code);
        QFETCH(QStringList, teeth);
        QFETCH(DataSet, expected);
        ClinicalDataFixture f;
        f.addDataItem(f.course, "9310", 2); // entered by hand before
        for (const QString &tooth : teeth)
            f.addItem(f.course, qPrintable(code), qPrintable(tooth));
        updateClinicalData(f.services(), f.course);
        QCOMPARE(f.dataSet(f.course), expected);
        QCOMPARE(f.dataSet(f.course, "Treatment"), expected);
    }

    void duplicatesGoButEachPositionKeepsItsItem()
    {
        ClinicalDataFixture f;
        // Positioned items are kept one per position: six 9504 sextants stay and the repeated 9408
        // at 24 goes. Unpositioned repeats of 9513 and 9150 go down to one, and the other course's
        // row is untouched.
        for (const char *sextant : {"11", "12", "13", "14", "15", "16"})
            f.addDataItem(f.course, "9504", 2, sextant);
        for (const char *quadrant : {"14", "24"})
            f.addDataItem(f.course, "9408", 1, quadrant);
        f.addDataItem(f.course, "9408", 1, "24");
        f.addDataItem(f.course, "9513", 1);
        f.addDataItem(f.course, "9513", 1);
        f.addDataItem(f.course, "9150", 2);
        f.addDataItem(f.course, "9150", 2);
        const int other = f.addCourse();
        f.addDataItem(other, "9513", 1);
        updateClinicalData(f.services(), f.course);
        for (const char *table : {"TreatmentNew", "Treatment"}) {
            QCOMPARE(f.rowsOf(f.course, "9504", table), qint64(6));
            QCOMPARE(f.rowsOf(f.course, "9408", table), qint64(2));
            QCOMPARE(f.rowsOf(f.course, "9513", table), qint64(1));
            QCOMPARE(f.rowsOf(f.course, "9150", table), qint64(1));
            QCOMPARE(f.rowsOf(other, "9513", table), qint64(1));
        }
    }

    void theSettingDecides()
    {
        {
            ClinicalDataFixture f;
            // With the setting at 0, deriving changes nothing. The hand values stay, and neither
            // the items nor the chart add anything.
            f.setAutoUpdate(0);
            f.addDataItem(f.course, "9306", 5);
            f.addDataItem(f.course, "9322", 7);
            f.addItem(f.course, "1421", "36P");
            f.addItem(f.course, "2733", "11P");
            f.chart(f.course, "LL6", "36", "1421", true);
            deriveClinicalData(f.services(), f.course);
            QCOMPARE(f.dataSet(f.course), (DataSet{{"9306", 5}, {"9322", 7}}));
        }
        {
            // A practice without the setting gets it, switched on.
            ClinicalDataFixture f;
            f.db().exec(u"DELETE FROM tblGlobalSysConfig WHERE Item = 'isAutoClinicalUpdate'");
            f.addItem(f.course, "1421", "36P");
            updateClinicalData(f.services(), f.course);
            QCOMPARE(f.dataSet(f.course), (DataSet{{"9306", 1}}));
            QCOMPARE(f.db().scalar(u"SELECT CONCAT(TextValue, '|', NumberValue) FROM tblGlobalSysConfig "
                                   u"WHERE Item = 'isAutoClinicalUpdate'"),
                     QStringLiteral("Automatically update the Clinical Dataset if set to 1|1"));
        }
    }

    void nothingIsDerivedInRegion4()
    {
        ClinicalDataFixture f;
        // Region 4 gets an empty set, even with items and chart entries present.
        f.env->session.region = 4;
        f.addItem(f.course, "1421", "36P");
        f.chart(f.course, "LL6", "36", "1421", true);
        deriveClinicalData(f.services(), f.course);
        QVERIFY(f.dataSet(f.course).isEmpty());
    }

    // ---- decayed, missing and filled teeth -------------------------------------------

    void theCountsStartWithAcceptanceOn1April2016_data()
    {
        QTest::addColumn<QDate>("accepted");
        QTest::addColumn<bool>("counted");
        // The first acceptance date counted is 1 April 2016, and a missing date is not counted.
        QTest::newRow("31 March 2016") << QDate(2016, 3, 31) << false;
        QTest::newRow("1 April 2016") << QDate(2016, 4, 1) << true;
        QTest::newRow("no acceptance date") << QDate() << false;
    }
    void theCountsStartWithAcceptanceOn1April2016()
    {
        QFETCH(QDate, accepted);
        QFETCH(bool, counted);
        ClinicalDataFixture f(QDate(1980, 5, 17), accepted);
        f.addDataItem(f.course, "9321", 3); // left from an earlier save
        f.chart(f.course, "LL6", "36", "1421", true);
        updateDmf(f.services(), f.course);
        // When counted, the completed filling on 36 gives one decayed and one filled permanent
        // tooth, and the leftover missing count of 3 becomes 0. When not counted, the leftover
        // goes as well.
        QCOMPARE(f.dataSet(f.course), counted ? dmf(1, 0, 1, 0, 0, 0) : DataSet());
        QCOMPARE(f.dataSet(f.course, "Treatment"), f.dataSet(f.course));
    }

    void countsSplitByAge_data()
    {
        QTest::addColumn<QDate>("born");
        QTest::addColumn<DataSet>("expected");
        QTest::addColumn<QString>("firstCode");
        // Completed fillings on a permanent and a deciduous tooth; a milk tooth out.
        QTest::newRow("aged 5: every filled tooth deciduous") << QDate(2019, 1, 10) << dmf(1, 0, 0, 1, 1, 2) << "9323";
        // The chart has filled 36 (permanent), filled 85 (deciduous) and extracted 54 (deciduous).
        // Decayed always splits by tooth. In the youngest row both fillings count as deciduous,
        // and in the oldest both count as permanent. firstCode is the first data code written for
        // the course.
        QTest::newRow("aged 8: by tooth, both sets") << QDate(2016, 1, 10) << dmf(1, 0, 1, 1, 1, 1) << "9320";
        QTest::newRow("aged 12: every filled tooth permanent") << QDate(2012, 6, 3) << dmf(1, 0, 2, 1, 1, 0) << "9320";
        QTest::newRow("age unknown: by tooth") << QDate() << dmf(1, 0, 1, 1, 1, 1) << "9320";
    }
    void countsSplitByAge()
    {
        QFETCH(QDate, born);
        QFETCH(DataSet, expected);
        QFETCH(QString, firstCode);
        ClinicalDataFixture f(born);
        f.chart(f.course, "LL6", "36", "1421", true);
        f.chart(f.course, "LR5", "85", "1421", true);
        f.chart(f.course, "UR4", "54", "2101", true);
        updateDmf(f.services(), f.course);
        QCOMPARE(f.dataSet(f.course), expected);
        QCOMPARE(f.dataCodesInOrder(f.course).first(), firstCode);
    }

    void teethAreCountedOnceAcrossTheForm()
    {
        ClinicalDataFixture f;
        const int earlier = f.course;
        f.course = f.addCourse();
        // Filled on the earlier course, one of them taken out since: it is missing, not filled.
        f.chart(earlier, "LL6", "36", "1421", true);
        f.chart(earlier, "LL7", "37", "1421", true);
        f.chart(earlier, "LL7", "37", "1426", true);
        // A completed extraction is not needed here: a planned one on this course turns 37 into
        // missing.
        f.chart(f.course, "LL7", "37", "2101", false);
        // Planned fillings of this course are its decayed teeth; a planned one is not filled yet.
        f.chart(f.course, "UR6", "16", "1421", false);
        f.chart(f.course, "UR6", "16", "1426", false);
        // A graphic the map does not count.
        f.chart(f.course, "UR5", "15", "0101", true);
        updateDmf(f.services(), f.course);
        QCOMPARE(f.dataSet(f.course), dmf(1, 1, 1, 0, 0, 0));
        // The earlier course gets no data set of its own.
        QVERIFY(f.dataSet(earlier).isEmpty());
    }

    void aFailureHalfWayLeavesTheDataSetAsItWas()
    {
        ClinicalDataFixture f;
        f.addDataItem(f.course, "9306", 5);
        f.addDataItem(f.course, "9504", 3, "12");
        f.addItem(f.course, "1421", "36P");
        f.addItem(f.course, "1001");
        f.chart(f.course, "LL6", "36", "1421", true);
        // Taken before the table is broken, so the rolled-back state can be compared with it.
        const QStringList before = bothTables(f.db());
        // Treatment is written before TreatmentNew; the second insert then fails.
        f.db().exec(u"ALTER TABLE TreatmentNew DROP COLUMN `Code Description`");
        QVERIFY_THROWS_EXCEPTION(db::DbError, deriveClinicalData(f.services(), f.course));
        // A depth of 0 shows that the failure left no transaction open.
        QCOMPARE(f.db().transactionDepth(), 0);
        // Both tables are unchanged, so the Treatment rows written before the failure were rolled
        // back.
        QCOMPARE(bothTables(f.db()), before);
    }
};

KEST_TEST(ClinicalDataDerivationTest)
#include "ClinicalDataDerivationTest.moc"
