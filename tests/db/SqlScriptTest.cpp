/*
 * Checks the SQL script splitter on one script. The script holds a comment, semicolons inside
 * single, double and backtick quotes, a doubled quote, an escaped backslash, an empty statement
 * and a minus before a minus. It is split whole, and also fed in two pieces cut at every position.
 */
#include "db/SqlScript.h"
#include "support/TestRegistry.h"

#include <QTest>

class SqlScriptTest : public QObject {
    Q_OBJECT
    const QString m_script = QStringLiteral(
        "-- a comment; not a statement\n"
        "INSERT INTO t VALUES ('a;b', \"c;d\", `e;f`);\n"
        "INSERT INTO t VALUES ('it''s; fine', 'back\\\\'); -- trailing; comment\n"
        "  ;\n"
        "SELECT 1 - -1");

private slots:
    void splitsAtTheSemicolonsThatEndStatements()
    {
        const QStringList statements = kest::db::splitSqlScript(m_script);
        // The bare semicolon gives no empty statement, comments and ending semicolons are dropped,
        // and the last statement counts without a semicolon.
        QCOMPARE(statements, (QStringList{QStringLiteral("INSERT INTO t VALUES ('a;b', \"c;d\", `e;f`)"),
                                          QStringLiteral("INSERT INTO t VALUES ('it''s; fine', 'back\\\\')"),
                                          QStringLiteral("SELECT 1 - -1")}));
    }

    // A long file is read a line at a time: wherever the text is cut, the
    // same statements come out.
    void splitsTheSameWhateverPiecesTheTextArrivesIn()
    {
        const QStringList whole = kest::db::splitSqlScript(m_script);
        // cut runs up to size inclusive, so an empty first piece and an empty second piece are
        // both tried.
        for (qsizetype cut = 0; cut <= m_script.size(); ++cut) {
            kest::db::SqlStatementSplitter splitter;
            QStringList pieces = splitter.feed(QStringView(m_script).left(cut));
            pieces += splitter.feed(QStringView(m_script).mid(cut));
            // finish flushes the text left after the last semicolon, here the SELECT.
            pieces << splitter.finish();
            QCOMPARE(pieces, whole);
        }
    }
};
KEST_TEST(SqlScriptTest)

#include "SqlScriptTest.moc"
