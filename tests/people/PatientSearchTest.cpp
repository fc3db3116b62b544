/*
 * Tests the people searches by surname, street and account number, and the surname letter filter,
 * against a practice database filled through PeopleFixture. PatientSearchTest adds ten fixed
 * people once in initTestCase. Its data-driven tests then call findPeople or surnamesStartingWith
 * and compare the payroll IDs found, in order, with an expected list. Its init empties the
 * scripted prompter and its cleanup checks that every scripted answer was used.
 * PatientSearchPagingTest generates a thousand rows and compares paged results with what one plain
 * SQL statement returns, both before and after a mix of updates, deletes and inserts.
 */
#include "people/PatientSearch.h"
#include "support/TestRegistry.h"
#include "PeopleFixture.h"

#include <QTest>

using namespace kest;
using people::PeopleFound;
using people::SearchBy;

namespace {

// Every page of a search, joined; checks on the way that no page is longer
// than a page and that the search ends.
QList<int> allFound(PeopleFound &found)
{
    QList<int> ids;
    while (!found.atEnd()) {
        const std::vector<people::PersonFound> page = found.nextPage();
        // A page longer than PageSize turns the whole result into {-1}, which no expected list
        // equals, so the comparison that follows fails.
        if (page.size() > size_t(PeopleFound::PageSize))
            return {-1};
        for (const auto &person : page)
            ids << person.payrollId;
    }
    return ids;
}

// Reads the payroll IDs of every row the statement returns, in the order it returns them. The
// paging test uses this as the result a search must reproduce.
QList<int> idsOf(db::Database &db, const QString &sql)
{
    QList<int> ids;
    for (const db::Row row : db.query(sql))
        ids << row.int32(u"Payroll ID");
    return ids;
}

} // namespace

// Checks searches that fit on one page, over nine patients and one dentist added once for the
// whole class. The only test that adds rows, typedTextAndStoredSurnamesShareOneKey, deletes them
// again before it ends.
class PatientSearchTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::PeopleFixture> m_fixture;
    test::PeopleFixture &f() { return *m_fixture; }
    db::Database &db() { return f().db(); }

private slots:
    void initTestCase()
    {
        m_fixture = std::make_unique<test::PeopleFixture>();
        // Starts from empty people tables so that the expected ID lists count only the rows added
        // below.
        f().clear();
        using P = test::PeopleFixture::Person;
        const QString patient = QStringLiteral("Patient");
        // Each row serves a case below. O'Neil, O'Brien and O'Connor hold apostrophes, Mann_ing
        // sits beside Manning with an underscore, and Müller has an accent. 104's first line holds
        // a percent sign. 101 and 104 share a town, and Queensbury and Queen's Road both contain
        // "queen".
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
        f().add(P{108, patient, QStringLiteral("O'Connor"), QStringLiteral("Aoife"), {}, {}, {}});
        f().add(P{109, patient, QStringLiteral("Müller"), QStringLiteral("Jan"), {}, {}, {}});
        // This person is a dentist, not a patient, so the surname search and the letter filter are
        // shown to find other types too.
        f().add(P{3, QStringLiteral("Dentist"), QStringLiteral("Ohara"), QStringLiteral("Rajiv")});
        // The post code is set on its own because Person has no field for it. The street search
        // must find it by "1LS", and the street result's address must include it.
        f().set(103, QStringLiteral("Post Code"), QStringLiteral("BA1 1LS"));
    }
    void cleanupTestCase() { m_fixture.reset(); }
    void init() { f().services.prompter.clear(); }
    // Fails any test that left scripted prompter answers unconsumed.
    void cleanup() { f().services.prompter.verifyAllAnswersUsed(); }

    void findsWhatWasTyped_data()
    {
        // The search kind is stored as an int column and cast back with SearchBy(by) in
        // findsWhatWasTyped.
        QTest::addColumn<int>("by");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("found");
        const int surname = int(SearchBy::Surname);
        const int street = int(SearchBy::Street);
        const int account = int(SearchBy::Account);
        QTest::newRow("surname part, any case") << surname << "SON" << QList<int>{104, 105};
        QTest::newRow("typographic apostrophe") << surname << "O’Connor" << QList<int>{108};
        QTest::newRow("no apostrophe") << surname << "oconnor" << QList<int>{108};
        QTest::newRow("a space for the apostrophe") << surname << "o connor" << QList<int>{108};
        // Typed "o'n" is searched as "on". So Johnson and Robinson match as well as O'Connor and
        // O'Neil, but O'Brien does not.
        QTest::newRow("punctuation typed is passed over") << surname << "o'n" << QList<int>{104, 108, 101, 105};
        QTest::newRow("underscore is punctuation") << surname << "man_n" << QList<int>{107, 106};
        QTest::newRow("without the accent") << surname << "muller" << QList<int>{109};
        QTest::newRow("accent in any case") << surname << "MÜLL" << QList<int>{109};
        // Text made only of punctuation is not stripped to nothing: the quote is looked for itself
        // and finds the three O' surnames.
        QTest::newRow("quote alone is looked for") << surname << "'" << QList<int>{102, 108, 101};
        // Only Mann_ing matches, not Manning, so the underscore is not treated as a one-character
        // wildcard.
        QTest::newRow("underscore alone is a character") << surname << "_" << QList<int>{106};
        // No surname holds a percent sign, and nothing is found, so a lone percent does not match
        // everything.
        QTest::newRow("percent alone is a character") << surname << "%" << QList<int>{};
        QTest::newRow("a dentist too") << surname << "hara" << QList<int>{3};
        QTest::newRow("no match") << surname << "zz" << QList<int>{};
        QTest::newRow("first line") << street << "mill" << QList<int>{102};
        // Street searches look in the first line, the town and the post code. Here 104 matches by
        // its town, 101 by its town, and 104 is listed first.
        QTest::newRow("town, by address") << street << "leeds" << QList<int>{104, 101};
        QTest::newRow("town and first line, by address") << street << "queen" << QList<int>{105, 101};
        QTest::newRow("post code") << street << "1LS" << QList<int>{103};
        QTest::newRow("percent is a character") << street << "100%" << QList<int>{104};
        // 104's first line ends in "Lane" and its town is Leeds, yet nothing is found: each field
        // is matched on its own.
        QTest::newRow("never across two lines") << street << "lane leeds" << QList<int>{};
        // The surrounding spaces are trimmed before the text is read as a number.
        QTest::newRow("number") << account << " 105 " << QList<int>{105};
        QTest::newRow("a dentist's number") << account << "3" << QList<int>{3};
        // Text that is not wholly a number finds nothing, rather than matching on its leading
        // digits.
        QTest::newRow("not a number") << account << "105 OR 1=1" << QList<int>{};
        QTest::newRow("no such number") << account << "999" << QList<int>{};
    }
    void findsWhatWasTyped()
    {
        QFETCH(int, by);
        QFETCH(QString, text);
        QFETCH(QList<int>, found);
        const auto result = people::findPeople(f().services.services, SearchBy(by), text);
        QVERIFY(result);
        // count() must agree with the number of rows actually paged through.
        QCOMPARE(result->count(), found.size());
        QCOMPARE(allFound(*result), found);
        // Once the result is at its end, a further call gives an empty page rather than repeating
        // a page.
        QVERIFY(result->nextPage().empty());
        // A search with text, even one that finds nothing, shows no message.
        QVERIFY(f().services.prompter.shown().empty());
    }

    void resultsCarryNameBirthDateAndAddress()
    {
        const auto byName = people::findPeople(db(), SearchBy::Surname, QStringLiteral("O'Neil"));
        const auto named = byName->nextPage();
        QCOMPARE(named.size(), size_t(1));
        QCOMPARE(named[0].forenames, QStringLiteral("Seán"));
        QCOMPARE(named[0].dateOfBirth, QDate(1970, 1, 2));
        // In a surname search the address is the first line alone, although 101 also has a town.
        // In the street search below it is first line, town and post code joined by ", ".
        QCOMPARE(named[0].address, QStringLiteral("3 Queen's Road"));
        const auto byStreet = people::findPeople(db(), SearchBy::Street, QStringLiteral("Station"));
        const auto housed = byStreet->nextPage();
        QCOMPARE(housed.size(), size_t(1));
        QCOMPARE(housed[0].address, QStringLiteral("9 Station Road, Bath, BA1 1LS"));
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
        // Blank or all-space text gives no result and exactly one message, with the title checked
        // below.
        QVERIFY(!people::findPeople(f().services.services, SearchBy::Surname, text));
        QCOMPARE(f().services.prompter.shown().size(), size_t(1));
        QCOMPARE(f().services.prompter.shown()[0].text, QStringLiteral("You have not entered anything"));
        QCOMPARE(f().services.prompter.shown()[0].title, QStringLiteral("Kest Dental"));
    }

    // The key the program makes of typed text is the key the database makes
    // of a stored surname, whatever the surname holds.
    void typedTextAndStoredSurnamesShareOneKey()
    {
        // The surnames mix punctuation, spaces, digits, combining marks and non-Latin characters,
        // where a key built in the program and one built in the database are most likely to
        // differ.
        const QStringList surnames{QStringLiteral("O’Connor-Smith"), QStringLiteral("Ní Bhriain"),
                                   QStringLiteral("d'Arcy 2nd"), QStringLiteral("A.B. (Jr)"),
                                   QStringLiteral("Zoe\u0301"), QStringLiteral("Nowak\u00B2"),
                                   QStringLiteral("\U0001D504bc"), QStringLiteral("Łukasz\u00A0Øst")};
        for (int i = 0; i < surnames.size(); ++i)
            f().add({500 + i, QStringLiteral("Patient"), surnames[i]});
        for (const QString &surname : surnames) {
            // The key is read from tblSurnames, which the insert above fills without the test
            // writing to it, so the database derived the key on its own.
            const auto stored = db().scalar(u"SELECT `Search Key` FROM `tblSurnames` WHERE `Surname` = ?", {surname});
            QVERIFY2(stored.has_value(), qPrintable(surname));
            QCOMPARE(people::searchKey(surname), *stored);
        }
        // Removes the added rows so the other tests in this class still see only the ten seeded
        // people.
        db().exec(u"DELETE FROM `Employee Data` WHERE `Payroll ID` >= 500");
    }

    void letterFilterListsSurnamesStartingWithThePrefix_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QList<int>>("found");
        // Matching is on the start of the stored surname, punctuation included. So "O'" drops
        // Oakes and Ohara, while the dentist Ohara is listed under "O".
        QTest::newRow("O") << "O" << QList<int>{102, 108, 101, 103, 3};
        QTest::newRow("O'") << "O'" << QList<int>{102, 108, 101};
        QTest::newRow("lower case") << "o'b" << QList<int>{102};
        // Only Mann_ing is listed, so the underscore in a prefix is a plain character.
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

// Searches that find more than a page, over a table changed by every kind
// of write: the pages join into exactly what one plain statement finds, in
// the same order, and the count is theirs.
class PatientSearchPagingTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::PeopleFixture> m_fixture;
    test::PeopleFixture &f() { return *m_fixture; }
    db::Database &db() { return f().db(); }

    // Surnames (some equal but for case or accents, some missing) and
    // forenames (some missing) repeat in cycles of different lengths, so that
    // many rows share a name and pages must join exactly where one ended.
    void addPeople(int first, int count)
    {
        const QStringList surnames{QStringLiteral("Smith"), QStringLiteral("smith"), QStringLiteral("O'Neil"),
                                   QStringLiteral("Smith-Jones"), QString(), QStringLiteral("SMÍTH"),
                                   QStringLiteral("O’Neil"), QStringLiteral("Johnson")};
        const QStringList forenames{QStringLiteral("Ava"), QString(), QStringLiteral("Jack"), QStringLiteral("Zoë")};
        const QStringList streets{QStringLiteral("1 Mill Lane"), QStringLiteral("2 MILL LANE"),
                                  QStringLiteral("3 Church Lane"), QStringLiteral("Flat 2, Mill Lane")};
        // Builds one multi-row INSERT with one group of five placeholders per person; for 1000
        // people that binds 5000 parameters.
        QString sql = QStringLiteral("INSERT INTO `Employee Data` (`Payroll ID`, `Type`, `Surname`, `Forenames`, "
                                     "`Address1`, `Town`) VALUES ");
        db::Params params;
        for (int i = 0; i < count; ++i) {
            sql += (i ? QStringLiteral(", ") : QString()) + QStringLiteral("(?, 'Patient', ?, ?, ?, ?)");
            // Example for n = 1000: the surname is index 1000 % 8 = 0, Smith. The forename is
            // index 333 % 4 = 1, missing. The street is index 200 % 4 = 0, "1 Mill Lane". The town
            // is Millbrook, since 1000 % 7 = 6.
            const int n = first + i;
            params.insert(params.end(), {n, db::SqlValue::textOrNull(surnames[n % surnames.size()]),
                                         db::SqlValue::textOrNull(forenames[(n / 3) % forenames.size()]),
                                         streets[(n / 5) % streets.size()],
                                         n % 7 ? QStringLiteral("Millbrook") : QStringLiteral("Leeds")});
        }
        db().exec(sql, params);
    }

    void checkSearches()
    {
        struct Case {
            SearchBy by;
            const char *text;
            const char *condition; // what the search should find, in one statement
            const char *order;
        };
        // The "o'neil" case expects the text with its punctuation removed, and the street cases
        // match lowered stored lines, as the single-page tests show. "Mill Lane" looks only at the
        // first line because no town holds it.
        const Case cases[] = {
            {SearchBy::Surname, "smith", "REGEXP_REPLACE(`Surname`, '[^[:alnum:]]+', '') LIKE '%smith%'",
             "`Surname`, `Forenames`, `Payroll ID`"},
            {SearchBy::Surname, "o'neil", "REGEXP_REPLACE(`Surname`, '[^[:alnum:]]+', '') LIKE '%oneil%'",
             "`Surname`, `Forenames`, `Payroll ID`"},
            {SearchBy::Street, "mill",
             "INSTR(LOWER(`Address1`), 'mill') OR INSTR(LOWER(`Town`), 'mill')", "`Search Address`, `Employee ID`"},
            {SearchBy::Street, "Mill Lane", "INSTR(LOWER(`Address1`), 'mill lane')", "`Search Address`, `Employee ID`"},
        };
        for (const Case &c : cases) {
            const QList<int> expected = idsOf(db(), QStringLiteral("SELECT `Payroll ID` FROM `Employee Data` WHERE %1 "
                                                                   "ORDER BY %2")
                                                        .arg(QString::fromLatin1(c.condition), QString::fromLatin1(c.order)));
            // Each case must find more than a page; otherwise the joining of pages would go
            // unchecked.
            QVERIFY2(expected.size() > PeopleFound::PageSize, c.text);
            const auto found = people::findPeople(db(), c.by, QString::fromUtf8(c.text));
            QCOMPARE(found->count(), expected.size());
            // The joined pages must equal the plain statement's list exactly, in order, with no
            // row repeated or skipped at a page boundary.
            QCOMPARE(allFound(*found), expected);
        }
    }

private slots:
    void initTestCase()
    {
        m_fixture = std::make_unique<test::PeopleFixture>();
        f().clear();
        // Adds payroll IDs 1000 to 1999, so every case in checkSearches spans several pages.
        addPeople(1000, 1000);
    }
    void cleanupTestCase() { m_fixture.reset(); }
    void cleanup() { f().services.prompter.verifyAllAnswersUsed(); }

    void pagesJoinIntoEverythingFound() { checkSearches(); }

    void surnamesFollowEveryWrite()
    {
        // These writes change tblSurnames in different ways: renaming, changing only case,
        // clearing to NULL, filling from NULL, deleting and inserting. The checks below then
        // require its counts to match the people table.
        db().exec(u"UPDATE `Employee Data` SET `Surname` = 'Johnson' WHERE `Payroll ID` % 11 = 0");
        db().exec(u"UPDATE `Employee Data` SET `Surname` = UPPER(`Surname`) WHERE `Payroll ID` % 13 = 0");
        db().exec(u"UPDATE `Employee Data` SET `Surname` = NULL WHERE `Payroll ID` % 17 = 0");
        // Fills some NULL surnames, whether cleared by the step above or missing from the
        // generated cycle, so a surname appears on rows that had none.
        db().exec(u"UPDATE `Employee Data` SET `Surname` = 'O''Neil-Smith' WHERE `Surname` IS NULL AND `Payroll ID` % 3 = 0");
        db().exec(u"DELETE FROM `Employee Data` WHERE `Payroll ID` % 19 = 0");
        // Inserts after the other writes, so the new rows join surnames that are already kept.
        addPeople(5000, 100);
        checkSearches();
        // Names equal but for case or accents are one surname, as the table
        // compares them.
        QCOMPARE(db().scalarInteger(u"SELECT COUNT(*) FROM (SELECT `Surname`, COUNT(*) AS `People` FROM "
                                    u"`Employee Data` WHERE `Surname` IS NOT NULL GROUP BY `Surname`) AS actual "
                                    u"LEFT JOIN `tblSurnames` AS kept ON kept.`Surname` = actual.`Surname` "
                                    u"WHERE NOT (kept.`People` <=> actual.`People`)"),
                 qint64(0));
        // The reverse check: no kept surname has a count other than the number of rows now holding
        // it. A surname no longer used must therefore be gone or count zero.
        QCOMPARE(db().scalarInteger(u"SELECT COUNT(*) FROM `tblSurnames` WHERE `People` <> (SELECT COUNT(*) FROM "
                                    u"`Employee Data` AS e WHERE e.`Surname` = `tblSurnames`.`Surname`)"),
                 qint64(0));
    }
};

KEST_TEST(PatientSearchTest)
KEST_TEST(PatientSearchPagingTest)
#include "PatientSearchTest.moc"
