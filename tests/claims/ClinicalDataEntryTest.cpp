/*
 * Drives the clinical data entry routines against a ClinicalDataFixture and reads the results back
 * through the fixture's dataSet helper. dataSet folds each course's 9-prefixed items into a map
 * from "code" or "code/position" to summed quantity. Each slot builds its own fixture, so every
 * test starts from one patient, one claim form and one course. A second course is added where a
 * test must show that writes stay on the course being entered. Both item tables, TreatmentNew and
 * Treatment, are compared after the changes, and the fixture's prompter records any message the
 * routines show.
 */
#include "ClinicalDataFixture.h"
#include "claims/ClinicalData.h"
#include "support/TestRegistry.h"

#include <QTest>
#include <stdexcept>

using namespace kest;
using namespace kest::claims;
using kest::test::ClinicalDataFixture;

namespace {
using DataSet = QMap<QString, int>;
}

// The clinical data set entered by hand: ticks, counts and per-position entries
// on both item tables, only ever on the course being entered.
class ClinicalDataEntryTest : public QObject {
    Q_OBJECT

private slots:
    // A count entered twice for one code leaves a single item holding the latest count. Because
    // dataSet sums rows per key, 9307 reading 4 rather than 7 shows that the second entry replaced
    // the first. A zero count is still stored as an item with quantity 0.
    void ticksAndCountsWriteBothTables()
    {
        ClinicalDataFixture f;
        // The second course holds its own 9307, so the later delete can be shown to leave it
        // alone.
        const int other = f.addCourse();
        f.addDataItem(other, "9307", 2);
        QVERIFY(setTickEntry(f.services(), f.course, "9301", true));
        QVERIFY(setCountEntry(f.services(), f.course, "9307", 3));
        QVERIFY(setCountEntry(f.services(), f.course, "9307", 4));
        QVERIFY(setCountEntry(f.services(), f.course, "9320", 0));
        for (const char *table : {"TreatmentNew", "Treatment"})
            QCOMPARE(f.dataSet(f.course, table), (DataSet{{"9301", 1}, {"9307", 4}, {"9320", 0}}));
        // The Treatment row written for 9307 carries the fixed columns the count routine fills,
        // joined with '|': type, short message, patient charge, notation count, deciduous flag and
        // creation date.
        QCOMPARE(f.db().scalar(u"SELECT CONCAT_WS('|', Type, `Short Msg`, `Patient Charges`, TeethNotationCount, "
                               u"deciduous, DateCreated) FROM Treatment WHERE TreatmentCode = '9307' AND DummyIndex = ?",
                               {f.course}),
                 QStringLiteral("0|Extractions|0.0000|1|0|2026-12-04"));

        // Unticking removes the tick item, and deleteEntry drops the count item by code, so only
        // the zero count 9320 is left on this course.
        QVERIFY(setTickEntry(f.services(), f.course, "9301", false));
        deleteEntry(f.db(), f.course, "9307");
        for (const char *table : {"TreatmentNew", "Treatment"}) {
            QCOMPARE(f.dataSet(f.course, table), (DataSet{{"9320", 0}}));
            QCOMPARE(f.dataSet(other, table), (DataSet{{"9307", 2}}));
        }
        // With an acceptance date on the form, none of these entries raises a prompt.
        QVERIFY(f.env->prompter.shown().empty());
    }

    // Sextant scores and per-tooth ticks each become an item keyed by code and position, so 9504
    // on 11 and on 12 are two items. A second score on sextant 12 ("*" then "4") still leaves one
    // 9504/12 item, which holds the later score.
    void eachPositionHasItsOwnItem()
    {
        ClinicalDataFixture f;
        const int other = f.addCourse();
        f.addDataItem(other, "9504", 1, "12");
        QVERIFY(setBpeScore(f.services(), f.course, "11", "3"));
        QVERIFY(setBpeScore(f.services(), f.course, "12", "*"));
        QVERIFY(setBpeScore(f.services(), f.course, "12", "4"));
        QVERIFY(setPositionTick(f.services(), f.course, "9408", "24", true));
        QVERIFY(setPositionTick(f.services(), f.course, "9505", "13", true));
        QCOMPARE(f.dataSet(f.course), (DataSet{{"9504/11", 1}, {"9504/12", 1}, {"9408/24", 1}, {"9505/13", 1}}));
        // The scores are held as text in each item's value. The first two items are the 11 and 12
        // sextants.
        std::vector<ClinicalDataItem> items = clinicalDataItems(f.db(), f.course);
        QCOMPARE(items.size(), size_t(4));
        QCOMPARE(items[0].value, QStringLiteral("3"));
        QCOMPARE(items[1].position, QStringLiteral("12"));
        QCOMPARE(items[1].value, QStringLiteral("4"));

        // Clearing a sextant removes its item alone, and only on this course.
        QVERIFY(setBpeScore(f.services(), f.course, "12", ""));
        QVERIFY(setPositionTick(f.services(), f.course, "9408", "24", false));
        for (const char *table : {"TreatmentNew", "Treatment"}) {
            QCOMPARE(f.dataSet(f.course, table), (DataSet{{"9504/11", 1}, {"9505/13", 1}}));
            // The other course's 9504/12 survives, so clearing matches on course as well as on
            // code and position.
            QCOMPARE(f.dataSet(other, table), (DataSet{{"9504/12", 1}}));
        }
    }

    // An unlisted score, an unlisted sextant or a position not taken for the code throws
    // std::invalid_argument, and nothing is written first.
    void onlyTheListedScoresAndPositionsAreTaken()
    {
        ClinicalDataFixture f;
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, setBpeScore(f.services(), f.course, "11", "5"));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, setBpeScore(f.services(), f.course, "17", "1"));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, setPositionTick(f.services(), f.course, "9408", "15", true));
        QVERIFY(f.dataSet(f.course).isEmpty());
    }

    // An invalid acceptance date is stored as NULL on the form. Each routine then returns false
    // without writing and shows one "Please check Acceptance date" prompt per attempt, three here.
    void withoutAnAcceptanceDateNothingIsWritten()
    {
        ClinicalDataFixture f(QDate(1980, 5, 17), QDate());
        QVERIFY(!setTickEntry(f.services(), f.course, "9301", true));
        QVERIFY(!setCountEntry(f.services(), f.course, "9307", 2));
        QVERIFY(!setBpeScore(f.services(), f.course, "11", "2"));
        QVERIFY(f.dataSet(f.course).isEmpty());
        QCOMPARE(f.env->prompter.texts(), QStringList(3, QStringLiteral("Please check Acceptance date")));
        QCOMPARE(f.env->prompter.shown()[0].title, QStringLiteral("Information not recorded"));
    }
};

KEST_TEST(ClinicalDataEntryTest)
#include "ClinicalDataEntryTest.moc"
