#include "core/DateText.h"
#include "support/TestRegistry.h"

#include <QTest>

class DateTextTest : public QObject {
    Q_OBJECT
private slots:
    void readsWhatPeopleType_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("full") << "04/12/2026" << QDate(2026, 12, 4);
        QTest::newRow("short digits") << "4/1/2026" << QDate(2026, 1, 4);
        QTest::newRow("two-digit year, this century") << "01/02/24" << QDate(2024, 2, 1);
        QTest::newRow("two-digit year, last century") << "01/02/58" << QDate(1958, 2, 1);
        QTest::newRow("database form") << "2024-04-01" << QDate(2024, 4, 1);
        QTest::newRow("leap day") << "29/02/2024" << QDate(2024, 2, 29);
    }
    void readsWhatPeopleType()
    {
        QFETCH(QString, typed);
        QFETCH(QDate, expected);
        const auto parsed = kest::parseUserDate(typed, QDate(2026, 12, 12));
        QVERIFY(parsed.has_value());
        QCOMPARE(*parsed, expected);
    }

    void aBirthYearInTwoDigitsIsNeverAfterToday_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("this century, past") << "01/01/20" << QDate(2020, 1, 1);
        QTest::newRow("today") << "12/12/26" << QDate(2026, 12, 12);
        QTest::newRow("tomorrow is last century") << "13/12/26" << QDate(1926, 12, 13);
        QTest::newRow("next year is last century") << "01/01/27" << QDate(1927, 1, 1);
        QTest::newRow("four digits as typed") << "01/01/1920" << QDate(1920, 1, 1);
        QTest::newRow("leap day of 2000") << "29/02/00" << QDate(2000, 2, 29);
    }
    void aBirthYearInTwoDigitsIsNeverAfterToday()
    {
        QFETCH(QString, typed);
        QFETCH(QDate, expected);
        const auto parsed = kest::parseUserDate(typed, QDate(2026, 12, 12), kest::TwoDigitYears::NotAfterToday);
        QVERIFY(parsed.has_value());
        QCOMPARE(*parsed, expected);
    }

    void refusesWhatIsNotADate()
    {
        for (const char *bad : {"", "31/02/2024", "29/02/2023", "12/13/2020", "tomorrow", "1/1", "__/__/__"})
            QVERIFY2(!kest::parseUserDate(QString::fromLatin1(bad)).has_value(), bad);
    }

    void showsDayFirst()
    {
        QCOMPARE(kest::toDisplayDate(QDate(2026, 3, 9)), QStringLiteral("09/03/2026"));
        QCOMPARE(kest::toDisplayDate(QDate()), QString());
        QCOMPARE(kest::toSqlDate(QDate(2026, 3, 9)), QStringLiteral("2026-03-09"));
    }
};
KEST_TEST(DateTextTest)

#include "DateTextTest.moc"
