#include "people/PatientSearch.h"
#include "support/TestRegistry.h"
#include "PeopleFixture.h"

#include <QTest>

using namespace kest;

namespace {

QList<int> numbers(const std::vector<people::PersonFound> &found)
{
    QList<int> ids;
    for (const auto &person : found)
        ids << person.payrollId;
    return ids;
}

} // namespace

class PatientSearchTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::PeopleFixture> m_fixture;
    test::PeopleFixture &f() { return *m_fixture; }
    db::Database &db() { return f().db(); }

private slots:
    void initTestCase()
    {
        m_fixture = std::make_unique<test::PeopleFixture>();
        f().clear();
        using P = test::PeopleFixture::Person;
        const QString patient = QStringLiteral("Patient");
        f().add(P{101, patient, QStringLiteral("O'Neil"), QStringLiteral("Seán"), QDate(1970, 1, 2),
                  QStringLiteral("3 Queen's Road"), QStringLiteral("Leeds")});
        f().add(P{102, patient, QStringLiteral("O'Brien"), QStringLiteral("Niamh"), {}, QStringLiteral("1 Mill Lane"),
                  QStringLiteral("York")});
        f().add(P{103, patient, QStringLiteral("Oakes"), QStringLiteral("Ruby"), {}, QStringLiteral("9 Station Road"),
                  QStringLiteral("Bath")});
        f().add(P{104, patient, QStringLiteral("Johnson"), QStringLiteral("Ava"), {}, QStringLiteral("100% Lane"),
                  QStringLiteral("Leeds")});
        f().add(P{105, patient, QStringLiteral("Robinson"), QStringLiteral("Leo"), {}, QStringLiteral("10 Church Lane"),
                  QStringLiteral("Queensbury")});
        f().add(P{106, patient, QStringLiteral("Mann_ing"), QStringLiteral("Eve"), {}, {}, {}});
        f().add(P{107, patient, QStringLiteral("Manning"), QStringLiteral("Tom"), {}, {}, {}});
        f().add(P{3, QStringLiteral("Dentist"), QStringLiteral("Ohara"), QStringLiteral("Rajiv")});
        f().set(103, QStringLiteral("Post Code"), QStringLiteral("BA1 1LS"));
    }
    void cleanupTestCase() { m_fixture.reset(); }
    void init() { f().services.prompter.clear(); }

    void findsExactlyWhatWasTyped_data()
    {
        QTest::addColumn<int>("by");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("found");
        const int surname = int(people::SearchBy::Surname);
        const int street = int(people::SearchBy::Street);
        const int account = int(people::SearchBy::Account);
        QTest::newRow("surname part, any case") << surname << "SON" << QList<int>{104, 105};
        QTest::newRow("surname with a quote") << surname << "o'n" << QList<int>{101};
        QTest::newRow("quote alone") << surname << "'" << QList<int>{102, 101};
        QTest::newRow("underscore is a character") << surname << "n_i" << QList<int>{106};
        QTest::newRow("no match") << surname << "zz" << QList<int>{};
        QTest::newRow("first line") << street << "mill" << QList<int>{102};
        QTest::newRow("town") << street << "leeds" << QList<int>{104, 101};
        QTest::newRow("town, not first line") << street << "queen" << QList<int>{101, 105};
        QTest::newRow("post code") << street << "1LS" << QList<int>{103};
        QTest::newRow("percent is a character") << street << "100%" << QList<int>{104};
        QTest::newRow("number") << account << " 105 " << QList<int>{105};
        QTest::newRow("a dentist's number") << account << "3" << QList<int>{3};
        QTest::newRow("not a number") << account << "105 OR 1=1" << QList<int>{};
        QTest::newRow("no such number") << account << "999" << QList<int>{};
    }
    void findsExactlyWhatWasTyped()
    {
        QFETCH(int, by);
        QFETCH(QString, text);
        QFETCH(QList<int>, found);
        const auto result = people::findPeople(f().services.services, people::SearchBy(by), text);
        QVERIFY(result.has_value());
        QCOMPARE(numbers(*result), found);
        QVERIFY(f().services.prompter.shown().empty());
    }

    void resultsCarryNameBirthDateAndAddress()
    {
        const auto byName = people::findPeople(db(), people::SearchBy::Surname, QStringLiteral("O'Neil"));
        QCOMPARE(byName.size(), size_t(1));
        QCOMPARE(byName[0].forenames, QStringLiteral("Seán"));
        QCOMPARE(byName[0].dateOfBirth, QDate(1970, 1, 2));
        QCOMPARE(byName[0].address, QStringLiteral("3 Queen's Road"));
        const auto byStreet = people::findPeople(db(), people::SearchBy::Street, QStringLiteral("Station"));
        QCOMPARE(byStreet.size(), size_t(1));
        QCOMPARE(byStreet[0].address, QStringLiteral("9 Station Road, Bath, BA1 1LS"));
    }

    void nothingEnteredIsSaidAndNothingSearched_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("spaces") << "   ";
    }
    void nothingEnteredIsSaidAndNothingSearched()
    {
        QFETCH(QString, text);
        QVERIFY(!people::findPeople(f().services.services, people::SearchBy::Surname, text).has_value());
        QCOMPARE(f().services.prompter.shown().size(), size_t(1));
        QCOMPARE(f().services.prompter.shown()[0].text, QStringLiteral("You have not entered anything"));
        QCOMPARE(f().services.prompter.shown()[0].title, QStringLiteral("Kest Dental"));
    }

    void letterFilterListsSurnamesStartingWithThePrefix_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QList<int>>("found");
        QTest::newRow("O") << "O" << QList<int>{102, 101, 103, 3};
        QTest::newRow("O'") << "O'" << QList<int>{102, 101};
        QTest::newRow("lower case") << "o'b" << QList<int>{102};
        QTest::newRow("underscore taken literally") << "Mann_" << QList<int>{106};
        QTest::newRow("percent taken literally") << "%" << QList<int>{};
        QTest::newRow("no match") << "X" << QList<int>{};
    }
    void letterFilterListsSurnamesStartingWithThePrefix()
    {
        QFETCH(QString, prefix);
        QFETCH(QList<int>, found);
        QList<int> ids;
        for (const auto &entry : people::surnamesStartingWith(db(), prefix))
            ids << entry.payrollId;
        QCOMPARE(ids, found);
    }
};

KEST_TEST(PatientSearchTest)
#include "PatientSearchTest.moc"
