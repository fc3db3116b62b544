/*
 * Tests the chart index: the chart sets held in ChartIndexBK and ChartIndexChild, the lookups done
 * on whichever set a connection has loaded, and the seeding of extra rows. One TestDatabase and
 * its services are built once for the whole case, so every test shares one database. Any test that
 * looks up codes calls loadChartSet first, because the set stays with the connection and the
 * previous test may have loaded the other one. Two tests build their own state: the seeding test
 * deletes and re-adds rows, and the failed-rebuild test uses a database of its own.
 */
#include "chart/ChartIndex.h"
#include "db/DbError.h"
#include "practice/PracticeSettings.h"
#include "support/TestDatabase.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace kest;
using namespace kest::chart;
using kest::test::TestDatabase;
using kest::test::TestServices;

Q_DECLARE_METATYPE(kest::chart::ChartMode)

namespace {

// Every graphic number the chart window offers: the main palette and
// buttons, the picker windows, the moving-tooth and other-fillings windows.
QList<int> offeredGraphics()
{
    // Two ranges and five single numbers give 35 + 23 + 5 = 63 graphics. The numbers 45–49, 73–80
    // and 82 are not offered.
    QList<int> graphics;
    for (int g = 10; g <= 44; ++g)
        graphics << g;
    for (int g = 50; g <= 72; ++g)
        graphics << g;
    graphics << 81 << 83 << 84 << 85 << 86;
    return graphics;
}

} // namespace

class ChartIndexTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_test;
    // Both pointers are built in initTestCase and live for the whole case. The services are built
    // over db(), so cleanupTestCase resets them before the database.
    std::unique_ptr<TestServices> m_services;
    db::Database &db() { return m_test->db(); }

private slots:
    void initTestCase()
    {
        m_test = std::make_unique<TestDatabase>();
        m_services = std::make_unique<TestServices>(db());
    }
    void cleanupTestCase()
    {
        m_services.reset();
        m_test.reset();
    }
    // Runs after every test function, so an answer queued on the prompter and never used makes
    // that test fail.
    void cleanup() { m_services->prompter.verifyAllAnswersUsed(); }

    void bothSetsCoverEveryGraphicTheChartOffers()
    {
        // Every pair of table and graphic must have at least one row. The failure message names
        // the table and graphic, so one run lists the first gap.
        for (const char *table : {"ChartIndexBK", "ChartIndexChild"})
            for (int graphic : offeredGraphics())
                QVERIFY2(db().scalarInteger(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE GraphicNu = ?")
                                                .arg(QLatin1String(table)),
                                            {graphic})
                             > 0,
                         qPrintable(QStringLiteral("%1 has no row for graphic %2").arg(QLatin1String(table)).arg(graphic)));
    }

    void treatmentIndexSplitsIntoGraphicAndMaterial()
    {
        // A treatment index value is graphic × 100 + material: 3402 splits into graphic 34,
        // material 2, and {29, 7} joins back into 2907.
        QCOMPARE(TreatmentIndex::fromValue(3402), (TreatmentIndex{34, 2}));
        QCOMPARE((TreatmentIndex{29, 7}).value(), 2907);
        QCOMPARE(ReasonIndex.value(), 8101);
        QCOMPARE(WatchNotesIndex.value(), 4301);
        // In these three cases only the second flag picks Private. A true first flag with a false
        // second still gives Nhs.
        QCOMPARE(chartModeFrom(false, false), ChartMode::Nhs);
        QCOMPARE(chartModeFrom(false, true), ChartMode::Private);
        QCOMPARE(chartModeFrom(true, false), ChartMode::Nhs);
    }

    void codesComeFromTheChosenSetAndMode_data()
    {
        QTest::addColumn<bool>("child");
        QTest::addColumn<int>("index");
        QTest::addColumn<ChartMode>("mode");
        QTest::addColumn<QString>("code");
        QTest::newRow("adult amalgam") << false << 1001 << ChartMode::Nhs << "1421";
        QTest::newRow("child amalgam") << true << 1001 << ChartMode::Nhs << "1431";
        // The same index 1001 on the child set gives the private code PFA in Private mode, and
        // 1431 in Nhs mode.
        QTest::newRow("private amalgam") << true << 1001 << ChartMode::Private << "PFA";
        // "-1" marks an index that charges no item (the reason and watch-notes annotations), "-2"
        // one the mode refuses, and an empty string an index with no row at all.
        QTest::newRow("reason is an annotation") << false << 8101 << ChartMode::Nhs << "-1";
        QTest::newRow("watch notes in private mode") << true << 4301 << ChartMode::Private << "-1";
        QTest::newRow("implant refused on the NHS") << false << 3201 << ChartMode::Nhs << "-2";
        QTest::newRow("denture refused on the child chart") << true << 2901 << ChartMode::Private << "-2";
        QTest::newRow("no row") << false << 9901 << ChartMode::Nhs << "";
    }
    void codesComeFromTheChosenSetAndMode()
    {
        QFETCH(bool, child);
        QFETCH(int, index);
        QFETCH(ChartMode, mode);
        QFETCH(QString, code);
        // Called for each data row because the shared connection keeps whichever set the previous
        // row or test loaded.
        loadChartSet(db(), m_services->log, child);
        QCOMPARE(chartCodeFor(db(), TreatmentIndex::fromValue(index), mode), code);
    }

    void codeKindsTellTheChartWhatToDo()
    {
        // The code text alone picks the kind: empty is NoRow, "-1" is NoItem, "-2" is Refused, and
        // any other code is Item.
        QCOMPARE(chartCodeKind(QString()), ChartCodeKind::NoRow);
        QCOMPARE(chartCodeKind(QStringLiteral("-1")), ChartCodeKind::NoItem);
        QCOMPARE(chartCodeKind(QStringLiteral("-2")), ChartCodeKind::Refused);
        QCOMPARE(chartCodeKind(QStringLiteral("1421")), ChartCodeKind::Item);
        loadChartSet(db(), m_services->log, false);
        // How items are counted and the surface flag come from the loaded set's row for that
        // graphic and material.
        QCOMPARE(chartIndexEntry(db(), {83, 1})->itemCount(), ChartItemCount::ByQuantity);
        QCOMPARE(chartIndexEntry(db(), {29, 1})->itemCount(), ChartItemCount::Single);
        QCOMPARE(chartIndexEntry(db(), {10, 2})->itemCount(), ChartItemCount::ByTooth);
        QCOMPARE(chartIndexEntry(db(), {10, 2})->surface, 1);
    }

    void lookupsByCode()
    {
        loadChartSet(db(), m_services->log, false);
        QVERIFY(chartIndexHas(db(), {10, 1}, QStringLiteral("1421")));
        QVERIFY(!chartIndexHas(db(), {10, 1}, QStringLiteral("1426")));
        // The reverse lookup returns the index of the row carrying the code. An unknown code such
        // as "NOPE" returns an empty result.
        QCOMPARE(graphicForCode(db(), QStringLiteral("PNG")), (TreatmentIndex{85, 2}));
        QCOMPARE(graphicForCode(db(), QStringLiteral("2733")), (TreatmentIndex{29, 1}));
        QVERIFY(!graphicForCode(db(), QStringLiteral("NOPE")));
    }

    void eachWorkstationChartsOnItsOwnSet()
    {
        // A second connection to the same database gets its own set. With the child set loaded on
        // the first and the other set on the second, index {10, 1} gives 1431 and 1421 side by
        // side.
        auto second = m_test->connectAgain();
        loadChartSet(db(), m_services->log, true);
        loadChartSet(*second, m_services->log, false);
        QCOMPARE(chartCodeFor(db(), {10, 1}, ChartMode::Nhs), QStringLiteral("1431"));
        QCOMPARE(chartCodeFor(*second, {10, 1}, ChartMode::Nhs), QStringLiteral("1421"));
    }

    void seedingTwiceAddsThePairOnce()
    {
        // Removes material 1 of graphics 34 and 86 from both tables and sets ChartNu to 7. Seeding
        // twice must then leave exactly one row of each, not two.
        db().exec(u"DELETE FROM ChartIndexBK WHERE (GraphicNu = 34 OR GraphicNu = 86) AND Materal = 1");
        db().exec(u"DELETE FROM ChartIndexChild WHERE (GraphicNu = 34 OR GraphicNu = 86) AND Materal = 1");
        db().exec(u"UPDATE tblGlobalSysConfig SET NumberValue = 7 WHERE Item = 'ChartNu'");
        seedChartIndex(db());
        seedChartIndex(db());
        for (const char *table : {"ChartIndexBK", "ChartIndexChild"}) {
            const db::ResultSet rows = db().query(
                QStringLiteral("SELECT * FROM %1 WHERE (GraphicNu = 34 OR GraphicNu = 86) AND Materal = 1 "
                               "ORDER BY GraphicNu").arg(QLatin1String(table)));
            // Ordered by GraphicNu, so row 0 is graphic 34 and row 1 is graphic 86, which carries
            // ChartNu 7 as set above.
            QCOMPARE(rows.rowCount(), 2);
            QCOMPARE(rows.row(0).text(u"NHSCode"), QStringLiteral("M101"));
            QCOMPARE(rows.row(0).text(u"PrivateCode"), QStringLiteral("PM11"));
            QCOMPARE(rows.row(1).text(u"NHSCode"), QStringLiteral("D101"));
            QCOMPARE(rows.row(1).text(u"PrivateCode"), QStringLiteral("PM12"));
            QCOMPARE(rows.row(1).integer(u"ChartNu"), qint64(7));
            QCOMPARE(rows.row(1).text(u"Type"), QStringLiteral("T"));
        }
    }

    void aFailedRebuildIsLoggedNotThrown()
    {
        // A database of its own, so dropping ChartIndexChild does not break the tests sharing
        // m_test.
        TestDatabase broken;
        TestServices services(broken.db());
        broken.db().exec(u"DROP TABLE ChartIndexChild");
        // loadChartSet must return normally and leave a log entry naming LoadChartSet, rather than
        // let the database error escape.
        loadChartSet(broken.db(), services.log, true);
        QVERIFY(services.logText().contains(QStringLiteral("LoadChartSet")));
    }
};

KEST_TEST(ChartIndexTest)
#include "ChartIndexTest.moc"
