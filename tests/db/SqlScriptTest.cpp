#include "db/SqlScript.h"
#include "support/TestRegistry.h"

#include <QTest>

class SqlScriptTest : public QObject {
    Q_OBJECT
private slots:
    void splitsAtTheSemicolonsThatEndStatements()
    {
        const QStringList statements = kest::db::splitSqlScript(QStringLiteral(
            "-- a comment; not a statement\n"
            "INSERT INTO t VALUES ('a;b', \"c;d\", `e;f`);\n"
            "INSERT INTO t VALUES ('it''s; fine', 'back\\\\'); -- trailing; comment\n"
            "  ;\n"
            "SELECT 1"));
        QCOMPARE(statements, (QStringList{QStringLiteral("INSERT INTO t VALUES ('a;b', \"c;d\", `e;f`)"),
                                          QStringLiteral("INSERT INTO t VALUES ('it''s; fine', 'back\\\\')"),
                                          QStringLiteral("SELECT 1")}));
    }
};
KEST_TEST(SqlScriptTest)

#include "SqlScriptTest.moc"
