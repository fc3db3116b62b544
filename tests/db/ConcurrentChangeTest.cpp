#include "db/DbError.h"
#include "db/Transaction.h"
#include "support/TestDatabase.h"
#include "support/TestRegistry.h"

#include <QSemaphore>
#include <QTest>
#include <thread>

using namespace kest;
using kest::test::TestDatabase;

// Two workstations that change the same rows at the same moment: the server
// undoes one of them whole (InnoDB's deadlock here; a commit refused by a
// cluster's certification gives the same error), and the program runs that
// work again whole or tells the user, never leaving part of it.
class ConcurrentChangeTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_test;
    db::Database &db() { return m_test->db(); }

    static constexpr int HeavierRows = 200;

    // The other workstation: locks row 2, waits until this one holds row 1,
    // then asks for row 1. Having changed many more rows, it is the one the
    // server keeps, so this connection's transaction is the one undone.
    std::thread otherWorkstationCrossing(db::Database &other, QSemaphore &holdsRowTwo, QSemaphore &mineHoldsRowOne)
    {
        return std::thread([&] {
            db::DatabaseThread thread;
            db::Transaction transaction(other);
            other.exec(u"UPDATE Ballast SET n = n + 1");
            other.exec(u"UPDATE Counters SET n = n + 1 WHERE id = 2");
            holdsRowTwo.release();
            mineHoldsRowOne.acquire();
            other.exec(u"UPDATE Counters SET n = n + 1 WHERE id = 1");
            transaction.commit();
        });
    }

    // The crossing order of the other workstation: row 1, then row 2, with a
    // note written first that must vanish with the rest when undone.
    void crossingWork(QSemaphore &mineHoldsRowOne)
    {
        db().exec(u"INSERT INTO Notes (text) VALUES ('attempt')");
        db().exec(u"UPDATE Counters SET n = n + 1 WHERE id = 1");
        mineHoldsRowOne.release();
        db().exec(u"UPDATE Counters SET n = n + 1 WHERE id = 2");
    }

    qint64 counter(int id) { return db().scalarInteger(u"SELECT n FROM Counters WHERE id = ?", {id}); }
    qint64 notes() { return db().scalarInteger(u"SELECT COUNT(*) FROM Notes"); }

private slots:
    void initTestCase()
    {
        m_test = std::make_unique<TestDatabase>(TestDatabase::Content::Empty);
        db().exec(u"CREATE TABLE Counters (id INT PRIMARY KEY, n INT NOT NULL) ENGINE=InnoDB");
        db().exec(u"CREATE TABLE Notes (id INT AUTO_INCREMENT PRIMARY KEY, text VARCHAR(20)) ENGINE=InnoDB");
        db().exec(u"CREATE TABLE Ballast (id INT PRIMARY KEY, n INT NOT NULL) ENGINE=InnoDB");
        db().exec(QStringLiteral("INSERT INTO Ballast (id, n) SELECT seq, 0 FROM seq_1_to_%1").arg(HeavierRows));
    }
    void cleanupTestCase() { m_test.reset(); }
    void init()
    {
        db().exec(u"DELETE FROM Counters");
        db().exec(u"INSERT INTO Counters (id, n) VALUES (1, 0), (2, 0)");
        db().exec(u"DELETE FROM Notes");
    }

    void refusedWorkRunsAgainWhole()
    {
        auto other = m_test->connectAgain();
        QSemaphore holdsRowTwo, mineHoldsRowOne;
        std::thread crossing = otherWorkstationCrossing(*other, holdsRowTwo, mineHoldsRowOne);
        holdsRowTwo.acquire();
        int attempts = 0;
        db::runWhole(db(), [&] {
            ++attempts;
            db::Transaction transaction(db());
            crossingWork(mineHoldsRowOne);
            transaction.commit();
        });
        crossing.join();
        QCOMPARE(attempts, 2);
        // Both workstations' changes stand, each once; the refused attempt left nothing.
        QCOMPARE(counter(1), qint64(2));
        QCOMPARE(counter(2), qint64(2));
        QCOMPARE(notes(), qint64(1));
    }

    // Work that caught the refusal and went on would otherwise run its
    // remaining statements outside any transaction: half applied.
    void nothingMoreRunsInATransactionTheServerUndid()
    {
        auto other = m_test->connectAgain();
        QSemaphore holdsRowTwo, mineHoldsRowOne;
        std::thread crossing = otherWorkstationCrossing(*other, holdsRowTwo, mineHoldsRowOne);
        holdsRowTwo.acquire();
        QString told;
        {
            db::Transaction transaction(db());
            try {
                crossingWork(mineHoldsRowOne);
            } catch (const db::DbError &e) {
                QCOMPARE(e.code(), db::ConcurrentChange);
                told = e.message();
            }
            crossing.join();
            QVERIFY_THROWS_EXCEPTION(db::DbError, db().exec(u"INSERT INTO Notes (text) VALUES ('after')"));
            QVERIFY_THROWS_EXCEPTION(db::DbError, transaction.commit());
        }
        QCOMPARE(told, QStringLiteral("Another workstation changed the same records at the same moment; nothing of "
                                      "this change was saved. Please try again."));
        QCOMPARE(notes(), qint64(0));
        QCOMPARE(counter(1), qint64(1));
        QCOMPARE(counter(2), qint64(1));
        // The connection is whole again for the next piece of work.
        db::Transaction next(db());
        db().exec(u"INSERT INTO Notes (text) VALUES ('next')");
        next.commit();
        QCOMPARE(notes(), qint64(1));
    }

    void howOftenWorkRuns_data()
    {
        QTest::addColumn<unsigned int>("code");
        QTest::addColumn<bool>("insideOuterWork");
        QTest::addColumn<int>("expectedRuns");
        QTest::newRow("refused each time: every attempt, then the user is told")
            << db::ConcurrentChange << false << db::WholeWorkAttempts;
        QTest::newRow("refused inside outer work: once, the outer work is the whole")
            << db::ConcurrentChange << true << 1;
        QTest::newRow("any other failure: once") << 1146u << false << 1;
    }

    void howOftenWorkRuns()
    {
        QFETCH(unsigned int, code);
        QFETCH(bool, insideOuterWork);
        QFETCH(int, expectedRuns);
        std::optional<db::Transaction> outer;
        if (insideOuterWork)
            outer.emplace(db());
        int runs = 0;
        try {
            db::runWhole(db(), [&] {
                ++runs;
                db::Transaction transaction(db());
                db().exec(u"INSERT INTO Notes (text) VALUES ('attempt')");
                throw db::DbError(QStringLiteral("refused"), code);
            });
            QFAIL("the failure did not reach the caller");
        } catch (const db::DbError &e) {
            QCOMPARE(e.code(), code);
        }
        QCOMPARE(runs, expectedRuns);
        outer.reset();
        QCOMPARE(notes(), qint64(0));
    }

    void workThatStandsRunsOnce()
    {
        int runs = 0;
        const qint64 id = db::runWhole(db(), [&] {
            ++runs;
            db().exec(u"INSERT INTO Notes (text) VALUES ('once')");
            return qint64(db().lastInsertId());
        });
        QCOMPARE(runs, 1);
        QCOMPARE(db().scalarInteger(u"SELECT id FROM Notes WHERE text = 'once'"), id);
    }
};
KEST_TEST(ConcurrentChangeTest)
#include "ConcurrentChangeTest.moc"
