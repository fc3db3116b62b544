#include "db/Database.h"
#include "db/DbError.h"
#include "db/TempTables.h"
#include "db/Transaction.h"
#include "support/PrivateServer.h"
#include "support/TestDatabase.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace kest;

// The server restarts under a running connection: the connection is made
// again with its temporary tables, the user is told once, and no change is
// ever made twice.
class ReconnectTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::PrivateServer> m_server;
    std::unique_ptr<db::Database> m_db;
    QStringList m_notices;

    db::Database &db() { return *m_db; }

    void restartServer()
    {
        m_server->stop();
        QVERIFY2(m_server->start(), qPrintable(m_server->error()));
    }
    qint64 rows(const char *table)
    {
        return db().scalarInteger(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)));
    }
    // Runs work that must fail with the given code.
    template <typename Work>
    bool failsWith(unsigned int code, Work work)
    {
        try {
            work();
        } catch (const db::DbError &e) {
            return e.code() == code;
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        if (!test::TestDatabase::onServer())
            return;
        m_server = std::make_unique<test::PrivateServer>();
        QVERIFY2(m_server->start(), qPrintable(m_server->error()));
    }
    void init()
    {
        // Skipped function by function: a skip in initTestCase would leave
        // QtTest skipping every class that runs after this one.
        if (!m_server)
            QSKIP("a server's connection; the embedded one cannot be lost");
        db::ConnectionOptions options = m_server->options(QStringLiteral("kest_reconnect"));
        options.createDatabase = true;
        m_db = db::Database::open(options);
        m_db->setConnectionNotice([this](const QString &message) { m_notices << message; });
        m_notices.clear();
        db().exec(u"DROP TABLE IF EXISTS `Claim Form`, `FeeScales`, `Payments`");
        db().exec(u"CREATE TABLE `FeeScales` (`id` INT NOT NULL PRIMARY KEY, `Code` VARCHAR(10), `Type` VARCHAR(5))");
        db().exec(u"INSERT INTO `FeeScales` VALUES (1, '0101', '0'), (2, '0111', '2'), (3, '1001', '2')");
        db().exec(u"CREATE TABLE `Claim Form` (`id` INT NOT NULL PRIMARY KEY, `PatientNu` INT, `Surname` VARCHAR(50), "
                  u"`Charge` DECIMAL(19,4), `Seen` DATE)");
        db().exec(u"INSERT INTO `Claim Form` VALUES (1, 100, ?, 23.8, '2026-04-01')", {QStringLiteral("O'Neil")});
        db().exec(u"CREATE TABLE `Payments` (`id` INT NOT NULL AUTO_INCREMENT PRIMARY KEY, `Amount` DECIMAL(19,4))");
    }
    void cleanup()
    {
        m_db.reset();
    }

    void readsGoOnWithTheWorkingCopiesRebuilt()
    {
        // A working copy under the permanent table's name, changed after it was made.
        db::recreateTemporary(db(), db::TempTable::FeeScales,
                              QStringLiteral("CREATE TEMPORARY TABLE IF NOT EXISTS FeeScales AS "
                                             "(SELECT * FROM FeeScales WHERE Type = '0' OR Type = '2')"));
        db().exec(u"UPDATE FeeScales SET Type = '1' WHERE Type <> '0'");
        // A snapshot of the form, which is then written over.
        db::recreateTemporary(db(), db::TempTable::Fp17Tmp,
                              QStringLiteral("CREATE TEMPORARY TABLE IF NOT EXISTS fp17tmp "
                                             "(SELECT * FROM `Claim Form` WHERE PatientNu = 100)"));
        db().exec(u"UPDATE `Claim Form` SET Surname = 'Overwritten', Charge = NULL");
        db::recreateCurrentPatientSelected(db());
        db().exec(u"INSERT INTO tblcurrentpatientselected (TreatmentHeaderid, PayrollID) VALUES (7, 100)");

        restartServer();
        QCOMPARE(db().scalarInteger(u"SELECT COUNT(*) FROM FeeScales WHERE Type = '1'"), qint64(2));
        QCOMPARE(m_notices, QStringList{QStringLiteral("The connection to the practice database was lost and has been made again.")});
        QCOMPARE(rows("FeeScales"), qint64(3)); // the copy: the year's rows of those types
        const db::ResultSet form = db().query(u"SELECT Surname, Charge, Seen FROM fp17tmp");
        QCOMPARE(form.rowCount(), 1);
        QCOMPARE(form.first().text(u"Surname"), QStringLiteral("O'Neil"));
        QCOMPARE(form.first().money(u"Charge"), Money::fromPence(2380));
        QCOMPARE(form.first().date(u"Seen"), QDate(2026, 4, 1));
        QCOMPARE(db().scalarInteger(u"SELECT TreatmentHeaderid FROM tblcurrentpatientselected WHERE PayrollID = 100"),
                 qint64(7));
        // The permanent list never saw the copy's change; dropping the copy shows it again.
        db::dropTemporary(db(), db::TempTable::FeeScales);
        QCOMPARE(db().scalarInteger(u"SELECT COUNT(*) FROM FeeScales WHERE Type = '1'"), qint64(0));
        QCOMPARE(m_notices.size(), 1);
    }

    void aChangeIsNeverMadeTwice()
    {
        restartServer();
        QVERIFY(failsWith(db::ConnectionRestored, [&] { db().exec(u"INSERT INTO Payments (Amount) VALUES (10)"); }));
        QCOMPARE(m_notices.size(), 1);
        QVERIFY(m_notices.first().contains(QLatin1String("may not have been saved")));
        QCOMPARE(rows("Payments"), qint64(0));
        db().exec(u"INSERT INTO Payments (Amount) VALUES (10)"); // made again by the user
        QCOMPARE(rows("Payments"), qint64(1));
        QCOMPARE(m_notices.size(), 1);
    }

    void aTransactionInProgressIsLostWhole()
    {
        {
            db::Transaction transaction(db());
            db().exec(u"INSERT INTO Payments (Amount) VALUES (1)");
            restartServer();
            QVERIFY(failsWith(db::ConnectionRestored, [&] { db().exec(u"INSERT INTO Payments (Amount) VALUES (2)"); }));
            // The rest of the work fails too, rather than running on its own outside the transaction.
            QVERIFY(failsWith(db::ConnectionRestored, [&] { db().exec(u"INSERT INTO Payments (Amount) VALUES (3)"); }));
            QVERIFY(failsWith(db::ConnectionRestored, [&] { transaction.commit(); }));
        }
        QCOMPARE(rows("Payments"), qint64(0));
        QCOMPARE(m_notices.size(), 1);
        db::Transaction next(db());
        db().exec(u"INSERT INTO Payments (Amount) VALUES (4)");
        next.commit();
        QCOMPARE(rows("Payments"), qint64(1));
    }

    void whileTheServerIsDownEveryStatementFailsUntilItIsBack()
    {
        m_server->stop();
        QVERIFY(failsWith(db::ConnectionLost, [&] { rows("Payments"); }));
        QVERIFY(failsWith(db::ConnectionLost, [&] { rows("Payments"); })); // at once, without waiting on the server
        QVERIFY2(m_server->start(), qPrintable(m_server->error()));
        QTest::qWait(db::ReconnectPauseMs);
        QCOMPARE(rows("Payments"), qint64(0));
        QCOMPARE(m_notices.size(), 1);
    }
};
KEST_TEST(ReconnectTest)

#include "ReconnectTest.moc"
