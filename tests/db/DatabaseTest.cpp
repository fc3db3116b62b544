/*
 * Exercises the db layer against one empty TestDatabase holding a `Some People` table, which init
 * empties before each test. The tests cover binding awkward text as parameters, how render fills
 * placeholders, typed reads with defaults for NULL, error codes from the server, identifier
 * quoting, schema look-ups, transaction nesting and temporary tables that only one connection
 * sees. The two tests that create extra permanent tables drop them before they end, so later tests
 * find the database as initTestCase left it.
 */
#include "db/DbError.h"
#include "db/Schema.h"
#include "db/TempTables.h"
#include "db/Transaction.h"
#include "support/FakePlatform.h"
#include "support/TestDatabase.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace kest;
using kest::test::TestDatabase;

class DatabaseTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_test;
    db::Database &db() { return m_test->db(); }

private slots:
    void initTestCase()
    {
        m_test = std::make_unique<TestDatabase>(TestDatabase::Content::Empty);
        db().exec(u"CREATE TABLE `Some People` (id INT AUTO_INCREMENT PRIMARY KEY, Surname VARCHAR(100), "
                  u"Fee DECIMAL(19,4), Born DATE, Seen DATETIME, Flag INT)");
    }
    void cleanupTestCase() { m_test.reset(); }
    // Deleting rows does not reset AUTO_INCREMENT, so tests order by id instead of assuming id
    // values.
    void init() { db().exec(u"DELETE FROM `Some People`"); }

    // Quotes, backslashes, a semicolon with a comment, a question mark that could be mistaken for
    // a placeholder, LIKE wildcards, non-ASCII letters and the empty string.
    void storesAndFindsTextIntact_data()
    {
        QTest::addColumn<QString>("surname");
        QTest::newRow("apostrophe") << "O'Neil";
        QTest::newRow("two apostrophes") << "D''Arcy";
        QTest::newRow("double quote") << "Smith \"Smithy\"";
        QTest::newRow("backslash") << "Back\\slash\\";
        QTest::newRow("semicolon and comment") << "x'; DROP TABLE `Some People`; -- ";
        QTest::newRow("question mark") << "Who?";
        QTest::newRow("percent and underscore") << "100%_sure";
        QTest::newRow("accents") << QString::fromUtf8("Ní Bhriain-Müller Zoë");
        QTest::newRow("empty") << "";
    }
    void storesAndFindsTextIntact()
    {
        QFETCH(QString, surname);
        db().exec(u"INSERT INTO `Some People` (Surname) VALUES (?)", {surname});
        // Exactly one match on the same bound value proves the text was stored unaltered.
        const db::ResultSet rows = db().query(u"SELECT Surname FROM `Some People` WHERE Surname = ?", {surname});
        QCOMPARE(rows.rowCount(), 1);
        QCOMPARE(rows.first().text(u"Surname"), surname);
        // The table still exists after storing text shaped like a DROP.
        QVERIFY(db::tableExistsQuietly(db(), QStringLiteral("Some People")));
    }

    void textColumnsAnswerTheCharactersTheyHold()
    {
        db().exec(u"CREATE TABLE `Widths` (id INT, Code VARCHAR(12), Note TEXT, Initials CHAR(3) CHARACTER SET latin1)");
        // Column names are looked up ignoring case ("code" finds Code); id is not a text column,
        // so three entries remain.
        const auto widths = db::textColumnWidths(db(), QStringLiteral("Widths"));
        QCOMPARE(widths.size(), size_t(3));
        QCOMPARE(widths.at(QStringLiteral("code")), 12);
        // Widths are in characters whatever the character set: the latin1 CHAR(3) answers 3.
        QCOMPARE(widths.at(QStringLiteral("Initials")), 3);
        // 65,535 bytes hold this many characters of four bytes.
        QCOMPARE(widths.at(QStringLiteral("Note")), 16383);
        // An unknown table gives an empty result rather than an error.
        QVERIFY(db::textColumnWidths(db(), QStringLiteral("No Such Table")).empty());
        db().exec(u"DROP TABLE `Widths`");
    }

    void substringSearchFindsExactlyWhatWasTyped()
    {
        // Each name has a twin without the special character, so a wildcard reading would match
        // both.
        for (const char *name : {"O'Neil", "ONeil", "100% Pure", "100 Pure", "Under_score", "Underscore"})
            db().exec(u"INSERT INTO `Some People` (Surname) VALUES (?)", {name});
        auto find = [&](const QString &typed) {
            QStringList found;
            // INSTR matches a literal substring: "0%" finds only "100% Pure", whereas LIKE '%0%%'
            // would also match "100 Pure".
            for (const db::Row row : db().query(u"SELECT Surname FROM `Some People` WHERE INSTR(Surname, ?) <> 0 "
                                                u"ORDER BY Surname", {typed}))
                found << row.text(u"Surname");
            return found;
        };
        QCOMPARE(find(QStringLiteral("O'N")), QStringList{QStringLiteral("O'Neil")});
        QCOMPARE(find(QStringLiteral("0%")), QStringList{QStringLiteral("100% Pure")});
        QCOMPARE(find(QStringLiteral("r_s")), QStringList{QStringLiteral("Under_score")});
    }

    void placeholdersInsideQuotesAndNamesAreLeftAlone()
    {
        // Only the two bare placeholders are filled (1 bare, the string quoted with its apostrophe
        // escaped); a ? inside '', ``, "" or after -- up to the newline is left as text.
        const QByteArray text = db().render(u"SELECT '?', `a?b`, ? -- ?\n, \"?\", ?", {1, QStringLiteral("it's")});
        QCOMPARE(text, QByteArray("SELECT '?', `a?b`, 1 -- ?\n, \"?\", 'it\\'s'"));
    }

    void placeholderCountMustMatch()
    {
        // Both too few and too many values throw.
        QVERIFY_THROWS_EXCEPTION(db::DbError, db().render(u"SELECT ?, ?", {1}));
        QVERIFY_THROWS_EXCEPTION(db::DbError, db().render(u"SELECT ?", {1, 2}));
    }

    void typedValuesRoundTrip()
    {
        const Money fee = *Money::parse(u"1234.5678");
        const QDate born(1958, 2, 28);
        const QDateTime seen(QDate(2026, 12, 4), QTime(9, 15, 30));
        db().exec(u"INSERT INTO `Some People` (Surname, Fee, Born, Seen, Flag) VALUES (?, ?, ?, ?, ?)",
                  {QStringLiteral("Typed"), fee, born, seen, db::SqlValue::flag(true)});
        db().exec(u"INSERT INTO `Some People` (Surname, Fee, Born, Seen, Flag) VALUES (?, ?, ?, ?, ?)",
                  {QStringLiteral("Nulls"), db::Null, QDate(), QDateTime(), db::Null});
        const db::ResultSet rows = db().query(u"SELECT * FROM `Some People` ORDER BY id");
        const db::Row typed = rows.row(0);
        // Column names are matched ignoring case.
        QCOMPARE(typed.money(u"fee"), fee);
        QCOMPARE(typed.date(u"BORN"), born);
        QCOMPARE(typed.dateTime(u"Seen"), seen);
        QCOMPARE(typed.integer(u"Flag"), qint64(-1));
        QVERIFY(typed.flag(u"Flag"));
        const db::Row nulls = rows.row(1);
        QVERIFY(nulls.isNull(u"Fee"));
        // When a column is NULL, the read returns the default given by the caller.
        QCOMPARE(nulls.money(u"Fee", Money::fromPence(5)), Money::fromPence(5));
        QVERIFY(!nulls.date(u"Born").isValid());
        QCOMPARE(nulls.integer(u"Flag", 7), qint64(7));
        QCOMPARE(nulls.text(u"Seen", QStringLiteral("none")), QStringLiteral("none"));
        QVERIFY_THROWS_EXCEPTION(db::DbError, nulls.text(u"NoSuchColumn"));
    }

    void decimalReadAsWholeNumberRoundsLikeCast()
    {
        const db::ResultSet rows = db().query(u"SELECT CAST(25.50 AS DECIMAL(19,4)) AS d, NULL AS n");
        // The integer read of 25.50 rounds to 26, the same as the server's CAST, rather than
        // truncating to 25.
        QCOMPARE(rows.first().integer(u"d"), qint64(26));
        QCOMPARE(db().scalarInteger(u"SELECT CAST(25.50 AS INT)"), qint64(26));
    }

    void errorsThrowWithTheServersMessage()
    {
        try {
            db().exec(u"INSERT INTO `No Such Table` (x) VALUES (?)", {1});
            QFAIL("no error");
        } catch (const db::DbError &e) {
            // The error carries the server's own code and message.
            QCOMPARE(e.code(), 1146u);
            QVERIFY(e.message().contains(QLatin1String("doesn't exist")));
        }
    }

    void tableAndColumnChecksIgnoreCase()
    {
        QVERIFY(db::tableExistsQuietly(db(), QStringLiteral("some people")));
        QVERIFY(db::tableExistsQuietly(db(), QStringLiteral("SOME PEOPLE")));
        QVERIFY(!db::tableExistsQuietly(db(), QStringLiteral("tblsundryhdr")));
        QVERIFY(db::columnExists(db(), QStringLiteral("Some People"), QStringLiteral("surname")));
        QVERIFY(!db::columnExists(db(), QStringLiteral("Some People"), QStringLiteral("nino")));
        QVERIFY(!db::columnExists(db(), QStringLiteral("No Such Table"), QStringLiteral("id")));
    }

    void identifiersAreQuotedOrRefused()
    {
        QCOMPARE(db::quoteIdentifier(QStringLiteral("Employee Data")), QStringLiteral("`Employee Data`"));
        // A name holding a backtick is refused, not escaped; an empty name is refused too.
        QVERIFY_THROWS_EXCEPTION(db::DbError, db::quoteIdentifier(QStringLiteral("x`; DROP TABLE y; --")));
        QVERIFY_THROWS_EXCEPTION(db::DbError, db::quoteIdentifier(QString()));
    }

    void transactionCommitsOrUndoesWhole()
    {
        {
            db::Transaction t(db());
            db().exec(u"INSERT INTO `Some People` (Surname) VALUES ('kept')");
            t.commit();
        }
        try {
            // The second insert throws before commit, so the destructor undoes 'undone' and only
            // 'kept' remains.
            db::Transaction t(db());
            db().exec(u"INSERT INTO `Some People` (Surname) VALUES ('undone')");
            db().exec(u"INSERT INTO `No Such Table` VALUES (1)"); // fails half-way
            t.commit();
        } catch (const db::DbError &) {
        }
        QCOMPARE(db().scalarInteger(u"SELECT COUNT(*) FROM `Some People`"), qint64(1));
        QCOMPARE(db().scalar(u"SELECT Surname FROM `Some People`").value(), QStringLiteral("kept"));
    }

    void innerFailureUndoesTheOuterTransaction()
    {
        // The inner Transaction is destroyed without a commit while the outer one is open, which
        // makes outer.commit throw and undoes the outer insert as well.
        db::Transaction outer(db());
        db().exec(u"INSERT INTO `Some People` (Surname) VALUES ('outer')");
        try {
            db::Transaction inner(db());
            db().exec(u"INSERT INTO `Some People` (Surname) VALUES ('inner')");
            throw std::runtime_error("inner work failed");
        } catch (const std::runtime_error &) {
        }
        QVERIFY_THROWS_EXCEPTION(db::DbError, outer.commit());
        QCOMPARE(db().scalarInteger(u"SELECT COUNT(*) FROM `Some People`"), qint64(0));
    }

    void temporaryTablesBelongToTheirConnection()
    {
        // A permanent table is created under the same name that the temporary copy will take.
        db().exec(u"CREATE TABLE tblSwitchboardItems (SwitchboardID INT NOT NULL, ItemNumber SMALLINT NOT NULL, "
                  u"ItemText VARCHAR(255), PRIMARY KEY (SwitchboardID, ItemNumber))");
        db().exec(u"INSERT INTO tblSwitchboardItems VALUES (1, 1, 'permanent')");
        db::recreateSwitchboardItems(db());
        db().exec(u"INSERT INTO tblSwitchboardItems (SwitchboardID, ItemNumber, ItemText) VALUES (2, 1, 'mine')");
        // The permanent table's own name reaches the temporary copy, on this connection only.
        QCOMPARE(db().scalar(u"SELECT ItemText FROM tblSwitchboardItems").value(), QStringLiteral("mine"));
        auto other = m_test->connectAgain();
        // The other connection still sees only the permanent row.
        QCOMPARE(other->scalar(u"SELECT ItemText FROM tblSwitchboardItems").value(), QStringLiteral("permanent"));
        db::recreateCurrentPatientSelected(db());
        db().exec(u"INSERT INTO tblcurrentpatientselected (TreatmentHeaderid) VALUES (?)", {42});
        // The other connection cannot see this connection's tblcurrentpatientselected at all.
        QVERIFY_THROWS_EXCEPTION(db::DbError, other->query(u"SELECT * FROM tblcurrentpatientselected"));
        db::dropTemporary(db(), db::TempTable::SwitchboardItems);
        // Dropping the temporary copy uncovers the permanent table again under its name.
        QCOMPARE(db().scalar(u"SELECT ItemText FROM tblSwitchboardItems").value(), QStringLiteral("permanent"));
        db().exec(u"DROP TABLE tblSwitchboardItems");
    }
};
KEST_TEST(DatabaseTest)

#include "DatabaseTest.moc"
