#include "support/TestDatabase.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace kest;
using kest::test::TestDatabase;

// The demo practice's clinical data: every NHS code its fee scales charge
// counts towards the data set, and its courses carry their data sets.
class DemoClinicalDataTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_demo;
    db::Database &db() { return m_demo->db(); }

private slots:
    void initTestCase() { m_demo = std::make_unique<TestDatabase>(TestDatabase::Content::Demo); }
    void cleanupTestCase() { m_demo.reset(); }

    void everyNhsCodeTheDemoChargesCounts()
    {
        // Dentures count by arch; the bands and the course's special rows are no treatment.
        QStringList uncounted;
        for (const db::Row row : db().query(
                 u"SELECT DISTINCT Code FROM FeeScales2024 WHERE Type = '0' AND (`Dentist Fee` > 0 OR `patient Charges` > 0) "
                 u"AND Code NOT IN (SELECT Code FROM tblclinicalcodemap) "
                 u"AND Code NOT IN ('2731', '2732', '2733', '2741', '2742', '2743', '9150', 'CAP', 'PatMax') ORDER BY Code"))
            uncounted << row.text(u"Code");
        QCOMPARE(uncounted, QStringList());
    }

    void aDemoCourseCarriesItsDataSet()
    {
        // Patient 100's open course: an examination and a composite filling planned on
        // LR6, a filling done on LL6 last year, and the BPE 2 1 2 / 2 1 2.
        QStringList items;
        for (const db::Row row : db().query(
                 u"SELECT t.TreatmentCode, t.Tooth, t.qty, t.AddTst FROM TreatmentNew t INNER JOIN `Treatment Header` h "
                 u"ON h.id = t.DummyIndex WHERE h.Patid = 100 AND h.Processed = 0 AND t.TreatmentCode LIKE '9%' "
                 u"ORDER BY t.TreatmentCode, t.Tooth"))
            items << QStringLiteral("%1 %2 %3 %4")
                         .arg(row.text(u"TreatmentCode"), row.text(u"Tooth"), row.text(u"qty"), row.text(u"AddTst"))
                         .simplified();
        QCOMPARE(items, (QStringList{"9172 12", "9173 1", "9306 1", "9317 1", "9320 1", "9321 0", "9322 1", "9323 0",
                                     "9324 0", "9325 0", "9504 11 1 2", "9504 12 1 1", "9504 13 1 2", "9504 14 1 2",
                                     "9504 15 1 1", "9504 16 1 2"}));
    }
};

KEST_TEST(DemoClinicalDataTest)
#include "DemoClinicalDataTest.moc"
