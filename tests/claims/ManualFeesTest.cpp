/*
 * Calls enterManualFee directly for items of an ItemsFixture adult course and reads the saved
 * amounts back from both the Treatment and TreatmentNew tables. init adds 1501 on teeth 16 and 26
 * and 1421 on 36. The expectations show Treatment holding one 1501 line for both teeth and
 * TreatmentNew holding a row per tooth. lineOf finds the line id to pass in, and money turns each
 * matching row's four amounts into one string so a whole table can be compared at once.
 */
#include "chart/ItemsFixture.h"
#include "claims/ManualFees.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace kest;
using namespace kest::claims;
using kest::test::ItemsFixture;

// Fees and charges typed by hand for an item of a course.
class ManualFeesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ItemsFixture> f;

    int course() const { return f->adultCourse; }
    test::ScriptedPrompter &prompter() { return f->env->prompter; }
    // Returns the id of the first item with this code, taken from the free or the charged items as
    // freeItem says, or 0 when there is none.
    int lineOf(const char *code, bool freeItem = false)
    {
        for (const chart::TreatmentItem &line : f->items(course(), chart::ItemTable::Treatment, freeItem))
            if (line.code == QLatin1String(code))
                return line.id;
        return 0;
    }
    // "fee|charge|full fee|full charge" of each row of the code on a table, in id order.
    QStringList money(const char *table, const char *code)
    {
        QStringList rows;
        for (const db::Row row : f->db().query(
                 QStringLiteral("SELECT CONCAT_WS('|', `Dentist Fee`, `Patient Charges`, `Full Dentist Fee`, "
                                "`Full Patient Charges`) AS amounts FROM %1 WHERE DummyIndex = ? AND TreatmentCode = ? "
                                "ORDER BY id")
                     .arg(QLatin1String(table)),
                 {course(), code}))
            rows << row.text(u"amounts");
        return rows;
    }
    ManualFeeResult enter(int line, const char *fee, const char *charge, bool toScale = false)
    {
        return enterManualFee(f->services(), {line, QString::fromUtf8(fee), QString::fromUtf8(charge), toScale});
    }

private slots:
    void init()
    {
        f = std::make_unique<ItemsFixture>();
        f->add(course(), "1501", "16");
        f->add(course(), "1501", "26");
        f->add(course(), "1421", "36"); // counts one tooth however many it has
        // Cleared so prompts raised while adding the items are not counted by the tests.
        prompter().clear();
    }
    void cleanup() { f.reset(); }

    void amountsForOneUnitAreMultiplied()
    {
        // Answering No makes the amounts per unit: £4.50 and 80 on a line of two teeth give 9.00
        // and 160.00 on Treatment, and 4.50 and 80.00 on each TreatmentNew row; the pound sign is
        // accepted.
        prompter().answerNo();
        QCOMPARE(enter(lineOf("1501"), "£4.50", "80"), ManualFeeResult::Saved);
        QCOMPARE(prompter().texts(), QStringList{"Is this a Package Price"});
        QCOMPARE(money("Treatment", "1501"), QStringList{"9.0000|160.0000|9.0000|160.0000"});
        QCOMPARE(money("TreatmentNew", "1501"), (QStringList{"4.5000|80.0000|4.5000|80.0000",
                                                             "4.5000|80.0000|4.5000|80.0000"}));
    }

    void aPackagePriceIsTheWholeItems()
    {
        prompter().answerYes();
        // Answering Yes puts the whole 10 and 1,100.00 on the line and on the first TreatmentNew
        // row, and zero on the second, so the rows still add up to the total.
        QCOMPARE(enter(lineOf("1501"), "10", "1,100.00"), ManualFeeResult::Saved);
        QCOMPARE(money("Treatment", "1501"), QStringList{"10.0000|1100.0000|10.0000|1100.0000"});
        QCOMPARE(money("TreatmentNew", "1501"),
                 (QStringList{"10.0000|1100.0000|10.0000|1100.0000", "0.0000|0.0000|0.0000|0.0000"}));
    }

    void oneUnitAsksNothing()
    {
        QCOMPARE(enter(lineOf("1421"), "5", "60"), ManualFeeResult::Saved);
        QVERIFY(prompter().shown().empty());
        QCOMPARE(money("Treatment", "1421"), QStringList{"5.0000|60.0000|5.0000|60.0000"});
        QCOMPARE(money("TreatmentNew", "1421"), QStringList{"5.0000|60.0000|5.0000|60.0000"});
    }

    void amountsThatAreNotMoneyAreRefused_data()
    {
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("charge");
        QTest::newRow("letters") << "ten" << "60";
        QTest::newRow("empty charge") << "5" << "";
        QTest::newRow("below nothing") << "5" << "-1";
        QTest::newRow("five decimal places") << "5.00001" << "60";
    }
    void amountsThatAreNotMoneyAreRefused()
    {
        QFETCH(QString, fee);
        QFETCH(QString, charge);
        // Taken first so a refused entry can be shown to change nothing.
        const QStringList before = money("Treatment", "1421");
        QCOMPARE(enter(lineOf("1421"), qPrintable(fee), qPrintable(charge)), ManualFeeResult::BadEntry);
        QCOMPARE(prompter().texts(), QStringList{"Please check Fees or Charges entry"});
        QCOMPARE(money("Treatment", "1421"), before);
    }

    void theFeeScaleTakesUnitAmountsOnly()
    {
        QCOMPARE(enter(lineOf("1421"), "5", "60", true), ManualFeeResult::Saved);
        QCOMPARE(f->db().scalar(u"SELECT CONCAT(`Dentist Fee`, '|', `patient Charges`) FROM FeeScales WHERE Code = '1421'"),
                 QStringLiteral("5.0000|60.0000"));
        prompter().answerYes();
        // 1501 has two units and is priced as a package here, and its scale row is expected to
        // stay at 3.0000|73.5000 rather than take the typed 10 and 100.
        QCOMPARE(enter(lineOf("1501"), "10", "100", true), ManualFeeResult::Saved);
        QCOMPARE(f->db().scalar(u"SELECT CONCAT(`Dentist Fee`, '|', `patient Charges`) FROM FeeScales WHERE Code = '1501'"),
                 QStringLiteral("3.0000|73.5000"));
    }

    void aFreeItemChargesNothing()
    {
        f->add(course(), "1811", "", 1, true);
        prompter().clear();
        QCOMPARE(enter(lineOf("1811", true), "2", "20"), ManualFeeResult::Saved);
        // On a free item the charge is saved as 0 while the full patient charge keeps the typed
        // 20; the fee is kept in both columns.
        QCOMPARE(money("Treatment", "1811"), QStringList{"2.0000|0.0000|2.0000|20.0000"});
        QCOMPARE(money("TreatmentNew", "1811"), QStringList{"2.0000|0.0000|2.0000|20.0000"});
    }
};

KEST_TEST(ManualFeesTest)
#include "ManualFeesTest.moc"
