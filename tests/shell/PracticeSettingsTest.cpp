/*
 * Checks how practice-wide settings in tblGlobalSysConfig are read, listed, ensured and counted,
 * using a fresh test database for each slot. Number and text reads give 0 or an empty string when
 * the row is missing, when its value columns are NULL, or when the table itself is gone; a failed
 * read is written to the log. Lists come back ordered by NumberValue. Ensured items are inserted
 * once with their defaults, and counters hand out numbers without duplicates even across
 * connections. init builds a new TestDatabase before every slot and cleanup drops it, so a slot
 * may delete rows or drop tables without affecting the next.
 */
#include "practice/PracticeSettings.h"
#include "support/TestDatabase.h"
#include "support/TestRegistry.h"

#include <QTest>
#include <algorithm>
#include <thread>

using namespace kest;
using kest::test::TestDatabase;

class PracticeSettingsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_test;
    // Dereferences m_test, so it is valid only between init and cleanup.
    db::Database &db() { return m_test->db(); }

private slots:
    void init() { m_test = std::make_unique<TestDatabase>(); }
    void cleanup() { m_test.reset(); }

    void readsItemsWithDefaults()
    {
        // The test database holds 4 for FeeMonth; NoSuchItem has no row, so both readers fall back
        // to their defaults of 0 and an empty string.
        QCOMPARE(practice::getGlobalNumber(db(), QStringLiteral("FeeMonth")), qint64(4));
        QCOMPARE(practice::getGlobalNumber(db(), QStringLiteral("NoSuchItem")), qint64(0));
        QCOMPARE(practice::getGlobalText(db(), QStringLiteral("NoSuchItem")), QString());
        // A row that exists but has NULL in both value columns must read exactly as a missing row
        // does.
        db().exec(u"INSERT INTO tblGlobalSysConfig (Item, TextValue, NumberValue) VALUES ('nulls', NULL, NULL)");
        QCOMPARE(practice::getGlobalNumber(db(), QStringLiteral("nulls")), qint64(0));
        QCOMPARE(practice::getGlobalText(db(), QStringLiteral("nulls")), QString());
    }

    void aReadThatFailsGivesTheDefaultAndIsLogged()
    {
        // TestServices is created before the table is dropped, so its log captures both failed
        // reads. The log is then searched for each item name and for the table name, the table
        // name matched without regard to case.
        test::TestServices services(db());
        db().exec(u"DROP TABLE tblGlobalSysConfig");
        QCOMPARE(practice::getGlobalNumber(db(), QStringLiteral("FeeMonth")), qint64(0));
        QCOMPARE(practice::getGlobalText(db(), QStringLiteral("Practice")), QString());
        const QString log = services.logText();
        QVERIFY2(log.contains(QStringLiteral("practice item FeeMonth read as empty")), qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("practice item Practice read as empty")), qPrintable(log));
        QVERIFY2(log.contains(QStringLiteral("tblGlobalSysConfig"), Qt::CaseInsensitive), qPrintable(log));
    }

    void listsComeInNumberOrder()
    {
        // Any tiprevis rows already present are removed so the list holds exactly the three
        // inserted here. They are inserted out of order, so a reader that returned insertion order
        // would put Third first and fail.
        db().exec(u"DELETE FROM tblGlobalSysConfig WHERE Item = 'tiprevis'");
        db().exec(u"INSERT INTO tblGlobalSysConfig (Item, TextValue, NumberValue) VALUES "
                  u"('tiprevis', 'Third', 3), ('tiprevis', 'First', 1), ('tiprevis', 'Second', 2)");
        const auto list = practice::getGlobalList(db(), QStringLiteral("tiprevis"));
        QCOMPARE(list.size(), size_t(3));
        QCOMPARE(list[0].text, QStringLiteral("First"));
        QCOMPARE(list[2].number, qint64(3));
    }

    void ensuredItemsAreAddedOnceWithTheirDefaults()
    {
        // The first call inserts isAutoClinicalUpdate with its default of 1. After the value is
        // set to 0, a second call returns the stored 0 and the COUNT stays at 1, so an existing
        // row is neither overwritten nor duplicated.
        QCOMPARE(practice::ensureGlobalItem(db(), practice::EnsuredItem::AutoClinicalUpdate), qint64(1));
        db().exec(u"UPDATE tblGlobalSysConfig SET NumberValue = 0 WHERE Item = 'isAutoClinicalUpdate'");
        QCOMPARE(practice::ensureGlobalItem(db(), practice::EnsuredItem::AutoClinicalUpdate), qint64(0));
        QCOMPARE(db().scalarInteger(u"SELECT COUNT(*) FROM tblGlobalSysConfig WHERE Item = 'isAutoClinicalUpdate'"),
                 qint64(1));
        // insuranceflg reads as empty before it is ensured and holds its default text after.
        QCOMPARE(practice::getGlobalText(db(), QStringLiteral("insuranceflg")), QString());
        practice::ensureGlobalItem(db(), practice::EnsuredItem::InsuranceFlag);
        QCOMPARE(practice::getGlobalText(db(), QStringLiteral("insuranceflg")), QStringLiteral("Insurance claims"));
    }

    void currencySymbolDefaultsToPound()
    {
        // With no row, ensureCurrencySymbol writes £ with NumberValue 44. A NULL text is treated
        // as missing and filled in again. An existing symbol such as € is returned unchanged.
        db().exec(u"DELETE FROM tblGlobalSysConfig WHERE Item = 'CurrencySymbol'");
        QCOMPARE(practice::ensureCurrencySymbol(db()), QString::fromUtf8("£"));
        QCOMPARE(practice::getGlobalNumber(db(), QStringLiteral("CurrencySymbol")), qint64(44));
        db().exec(u"UPDATE tblGlobalSysConfig SET TextValue = NULL WHERE Item = 'CurrencySymbol'");
        QCOMPARE(practice::ensureCurrencySymbol(db()), QString::fromUtf8("£"));
        db().exec(u"UPDATE tblGlobalSysConfig SET TextValue = '€' WHERE Item = 'CurrencySymbol'");
        QCOMPARE(practice::ensureCurrencySymbol(db()), QString::fromUtf8("€"));
    }

    void countersHandOutTheValueEachItemPromises()
    {
        // Both items start at 41, yet they hand out different numbers. PatNo gives the stored
        // value and stores the next one: 41, then 42, leaving 43. CourseTreatmentInvoiceNo gives
        // the value after the stored one, 42. Each counter item keeps its own rule for whether the
        // stored number is the next to hand out or the last one handed out.
        db().exec(u"UPDATE tblGlobalSysConfig SET NumberValue = 41 WHERE Item IN ('PatNo', 'CourseTreatmentInvoiceNo')");
        QCOMPARE(practice::nextGlobalCounter(db(), QStringLiteral("PatNo")), qint64(41));
        QCOMPARE(practice::nextGlobalCounter(db(), QStringLiteral("PatNo")), qint64(42));
        QCOMPARE(practice::getGlobalNumber(db(), QStringLiteral("PatNo")), qint64(43));
        QCOMPARE(practice::nextGlobalCounter(db(), QStringLiteral("CourseTreatmentInvoiceNo")), qint64(42));
    }

    void missingCounterGivesZeroAndWritesNothing()
    {
        // An unknown counter gives 0 and must not create a row for itself.
        QCOMPARE(practice::nextGlobalCounter(db(), QStringLiteral("NoSuchCounter")), qint64(0));
        QCOMPARE(db().scalarInteger(u"SELECT COUNT(*) FROM tblGlobalSysConfig WHERE Item = 'NoSuchCounter'"), qint64(0));
    }

    void twoWorkstationsNeverGetTheSameNumber()
    {
        // Two further connections each take 300 ClaimNo numbers on their own thread. Sorted
        // together, the 600 values must contain no duplicate and run from 1 to 600, which holds
        // only if reading and incrementing the counter happen as one step across connections.
        constexpr int PerConnection = 300;
        auto first = m_test->connectAgain();
        auto second = m_test->connectAgain();
        std::vector<qint64> a, b;
        auto take = [](db::Database *db, std::vector<qint64> *out) {
            // Created on the worker thread itself, before its first query, and kept alive until
            // the loop ends.
            db::DatabaseThread thread;
            for (int i = 0; i < PerConnection; ++i)
                out->push_back(practice::nextGlobalCounter(*db, QStringLiteral("ClaimNo")));
        };
        std::thread t1(take, first.get(), &a), t2(take, second.get(), &b);
        t1.join();
        t2.join();
        std::vector<qint64> all = a;
        all.insert(all.end(), b.begin(), b.end());
        std::sort(all.begin(), all.end());
        // After sorting, any number handed out twice sits next to its copy, and adjacent_find
        // returns something other than end().
        QVERIFY(std::adjacent_find(all.begin(), all.end()) == all.end());
        QCOMPARE(all.front(), qint64(1));
        QCOMPARE(all.back(), qint64(2 * PerConnection));
    }
};
KEST_TEST(PracticeSettingsTest)

#include "PracticeSettingsTest.moc"
