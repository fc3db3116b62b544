/*
 * Data-driven Qt tests fix how typed dates are read and shown. parseUserDate reads free text, and
 * readDateEntry reads a masked box, reporting Empty, Valid or Invalid. maskedDateText,
 * toDisplayDate and toSqlDate turn a date back into text. Each reading test passes a fixed today,
 * so two-digit years resolve the same on whatever day the suite runs.
 */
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
        // With today 2026-12-12 and the default rule, 24 lands in this century and 58 in the last;
        // no row pins the exact cut-off between them.
        QTest::newRow("two-digit year, this century") << "01/02/24" << QDate(2024, 2, 1);
        QTest::newRow("two-digit year, last century") << "01/02/58" << QDate(1958, 2, 1);
        // An ISO year-month-day string is accepted alongside the day-first forms.
        QTest::newRow("database form") << "2024-04-01" << QDate(2024, 4, 1);
        // 29 February is valid in 2024; the refusal test shows the same day in 2023 is rejected.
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
        // Under NotAfterToday a two-digit year goes to this century unless that date falls after
        // today: 13/12/26 would be 2026-12-13, one day past 2026-12-12, so it becomes 1926.
        QTest::newRow("tomorrow is last century") << "13/12/26" << QDate(1926, 12, 13);
        QTest::newRow("next year is last century") << "01/01/27" << QDate(1927, 1, 1);
        // A four-digit year is taken as typed, whatever the rule.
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
        // Each string must yield no value: impossible days, month 13 (so month-first input is not
        // read), words, a missing year and a bare mask, which only readDateEntry treats as empty.
        // No today is passed here, so the default is used.
        for (const char *bad : {"", "31/02/2024", "29/02/2023", "12/13/2020", "tomorrow", "1/1", "__/__/__"})
            QVERIFY2(!kest::parseUserDate(QString::fromLatin1(bad)).has_value(), bad);
    }

    void readsWhatIsTypedInAMaskedBox_data()
    {
        using State = kest::DateEntry::State;
        QTest::addColumn<QString>("typed");
        QTest::addColumn<State>("state");
        QTest::addColumn<QDate>("date");
        // A box holding only mask underscores, or nothing at all, is Empty rather than Invalid;
        // any partly filled field makes it Invalid.
        QTest::newRow("mask") << "__/__/__" << State::Empty << QDate();
        QTest::newRow("long mask") << "__/__/____" << State::Empty << QDate();
        QTest::newRow("blank") << "" << State::Empty << QDate();
        QTest::newRow("date") << "01/02/25" << State::Valid << QDate(2025, 2, 1);
        QTest::newRow("birth year") << "17/05/80" << State::Valid << QDate(1980, 5, 17);
        QTest::newRow("four-digit year") << "03/11/2026" << State::Valid << QDate(2026, 11, 3);
        QTest::newRow("no such day") << "31/02/25" << State::Invalid << QDate();
        QTest::newRow("half typed") << "12/0_/25" << State::Invalid << QDate();
        QTest::newRow("day half typed") << "1_/03/25" << State::Invalid << QDate();
        // In a four-digit box, two typed digits followed by underscores count as a two-digit year
        // (20 gives 2020 against today 2026-12-04), while one or three digits are Invalid.
        QTest::newRow("two-digit year in a long box") << "03/11/20__" << State::Valid << QDate(2020, 11, 3);
        QTest::newRow("year half typed") << "03/11/2___" << State::Invalid << QDate();
        QTest::newRow("three-digit year") << "03/11/192_" << State::Invalid << QDate();
        QTest::newRow("letters") << "ab/cd/ef" << State::Invalid << QDate();
    }
    void readsWhatIsTypedInAMaskedBox()
    {
        QFETCH(QString, typed);
        QFETCH(kest::DateEntry::State, state);
        QFETCH(QDate, date);
        const kest::DateEntry entry = kest::readDateEntry(typed, QDate(2026, 12, 4));
        QCOMPARE(entry.state, state);
        QCOMPARE(entry.date, date);
    }

    void aBirthDateBoxNeverReadsATwoDigitYearAhead()
    {
        const QDate today(2026, 12, 4);
        const auto born = [&](const char *typed) {
            return kest::readDateEntry(QString::fromLatin1(typed), today, kest::TwoDigitYears::NotAfterToday).date;
        };
        QCOMPARE(born("01/01/1920"), QDate(1920, 1, 1));
        QCOMPARE(born("01/01/20__"), QDate(2020, 1, 1));
        // 2030 would be after 2026-12-04, so the birth-date rule reads 30 as 1930.
        QCOMPARE(born("01/01/30__"), QDate(1930, 1, 1));
    }

    void showsAMaskedDateWithTheYearItsBoxTakes()
    {
        QCOMPARE(kest::maskedDateText(QDate(2025, 2, 1), kest::YearDigits::Two), QStringLiteral("01/02/25"));
        // An invalid QDate fills every place with the underscore mask, two or four year places
        // wide as the box asks.
        QCOMPARE(kest::maskedDateText(QDate(), kest::YearDigits::Two), QStringLiteral("__/__/__"));
        QCOMPARE(kest::maskedDateText(QDate(2025, 2, 1), kest::YearDigits::Four), QStringLiteral("01/02/2025"));
        QCOMPARE(kest::maskedDateText(QDate(), kest::YearDigits::Four), QStringLiteral("__/__/____"));
    }

    void showsDayFirst()
    {
        QCOMPARE(kest::toDisplayDate(QDate(2026, 3, 9)), QStringLiteral("09/03/2026"));
        // An invalid date displays as an empty string, not as a mask.
        QCOMPARE(kest::toDisplayDate(QDate()), QString());
        QCOMPARE(kest::toSqlDate(QDate(2026, 3, 9)), QStringLiteral("2026-03-09"));
    }
};
// The moc output is included at the end because this Q_OBJECT class is declared in a source file
// rather than a header.
KEST_TEST(DateTextTest)

#include "DateTextTest.moc"
