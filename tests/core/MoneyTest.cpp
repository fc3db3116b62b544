/*
 * Tests fix Money's fixed-point behaviour: an amount is held as integer units of one
 * ten-thousandth, parsed from typed text, shown rounded to pence and written to SQL with all four
 * places, so sums stay exact.
 */
#include "core/Money.h"
#include "support/TestRegistry.h"

#include <QTest>

using kest::Money;

class MoneyTest : public QObject {
    Q_OBJECT
private slots:
    void parsesAndShows_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("units");
        QTest::addColumn<QString>("display");
        // Units are ten-thousandths, so 12 becomes 120000; thousands separators and a leading
        // pound sign are dropped before reading.
        QTest::newRow("whole") << "12" << qint64(120000) << "12.00";
        QTest::newRow("pence") << "25.80" << qint64(258000) << "25.80";
        QTest::newRow("thousands") << "1,234.5" << qint64(12345000) << "1,234.50";
        QTest::newRow("pound sign") << QString::fromUtf8("£306.80") << qint64(3068000) << "306.80";
        // -0.005 is -50 units and displays as -0.01, rounded half away from zero; 0.0049 (49
        // units) stays 0.00.
        QTest::newRow("negative") << "-0.005" << qint64(-50) << "-0.01";
        QTest::newRow("four places") << "0.0049" << qint64(49) << "0.00";
        QTest::newRow("double's zeros") << "5.240000" << qint64(52400) << "5.24";
        QTest::newRow("millions") << "1234567.891" << qint64(12345678910) << "1,234,567.89";
    }
    void parsesAndShows()
    {
        QFETCH(QString, text);
        QFETCH(qint64, units);
        QFETCH(QString, display);
        const auto money = Money::parse(text);
        QVERIFY(money.has_value());
        QCOMPARE(money->units(), units);
        QCOMPARE(money->toDisplay(), display);
    }

    void refusesWhatIsNotMoney()
    {
        // More than four decimal places, exponents, doubled signs and a bare pound sign are
        // refused rather than rounded.
        for (const char *bad : {"", "abc", "1.2.3", "12.34567", "1e5", "--1", "£"})
            QVERIFY2(!Money::parse(QString::fromUtf8(bad)).has_value(), bad);
    }

    void sqlTextKeepsEveryDigit()
    {
        QCOMPARE(Money::parse(u"-1234.5678")->toSqlText(), QStringLiteral("-1234.5678"));
        // 7 pence is 700 units, so the SQL text keeps four places: 0.0700.
        QCOMPARE(Money::fromPence(7).toSqlText(), QStringLiteral("0.0700"));
    }

    void roundsHalfAwayFromZeroToPence()
    {
        QCOMPARE(Money::fromUnits(50).roundedPence(), qint64(1));
        QCOMPARE(Money::fromUnits(49).roundedPence(), qint64(0));
        QCOMPARE(Money::fromUnits(-50).roundedPence(), qint64(-1));
    }

    void sumsDoNotDrift()
    {
        // A thousand items at 0.10 is exactly 100.00; in binary floating point it is not.
        Money total;
        for (int i = 0; i < 1000; ++i)
            total += *Money::parse(u"0.10");
        // A thousand additions of 1000 units give exactly 1000000 units, which equals 100 pounds.
        QCOMPARE(total, Money::fromPounds(100));
        QCOMPARE(total.toDisplay(), QStringLiteral("100.00"));
    }
};
KEST_TEST(MoneyTest)

#include "MoneyTest.moc"
