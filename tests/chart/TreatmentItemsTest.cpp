/*
 * Qt test cases for a course's treatment items, checked against two tables: TreatmentNew, holding
 * one row per charted tooth or typed item, and Treatment, holding the claim lines that group those
 * rows by code. Items get there by clicking a chart graphic, by typing a code, or by calling the
 * remove, quantity, tidy and sum functions directly. One ItemsFixture is built for the whole
 * class. init empties both item tables and tblContacts2 and clears the scripted prompter before
 * every test. cleanup fails any test that scripted an answer and never used it. Two tests build a
 * separate fixture or a second connection of their own.
 */
#include "ItemsFixture.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "support/TestRegistry.h"

#include <QTest>
#include <thread>

using namespace kest;
using namespace kest::chart;
using kest::test::ItemsFixture;
using kest::test::ScriptedPrompter;

namespace {

// Amounts are compared as their SQL text, so a failing QCOMPARE prints two readable strings.
QString money(Money amount)
{
    return amount.toSqlText();
}

// Expects a literal that Money::parse accepts, because the parse result is dereferenced without a
// check.
QString pounds(const char *text)
{
    return Money::parse(QString::fromLatin1(text))->toSqlText();
}

// Keeps the order that items() returned, so list comparisons also check the order the rows are
// read back in.
QStringList toothTexts(const std::vector<TreatmentItem> &items)
{
    QStringList teeth;
    for (const TreatmentItem &item : items)
        teeth << item.tooth;
    return teeth;
}

} // namespace

// Items added, charted, counted, priced and removed on both item tables.
class TreatmentItemsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ItemsFixture> f;

    db::Database &db() { return f->db(); }
    ScriptedPrompter &prompter() { return f->env->prompter; }
    int course() const { return f->adultCourse; }
    // Rows of the adult course on TreatmentNew; freeItems picks the free rows (FreeBees set)
    // instead of the ordinary ones.
    std::vector<TreatmentItem> newRows(bool freeItems = false)
    {
        return f->items(course(), ItemTable::TreatmentNew, freeItems);
    }
    // Claim lines of the adult course on Treatment, split into free and ordinary rows the same way
    // as newRows.
    std::vector<TreatmentItem> claimLines(bool freeItems = false)
    {
        return f->items(course(), ItemTable::Treatment, freeItems);
    }
    // Reads one per-tooth column, named by its designation such as LL6, from a claim line. A NULL
    // column or a missing row comes back as "<null>", so an absent tooth can be compared like any
    // other value. The column name is pasted into the SQL, so only fixed designations are passed
    // in.
    QString toothColumn(int lineId, const char *column)
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM Treatment WHERE id = ?").arg(QLatin1String(column)), {lineId})
            .value_or(QStringLiteral("<null>"));
    }

private slots:
    void initTestCase() { f = std::make_unique<ItemsFixture>(); }
    void cleanupTestCase() { f.reset(); }
    // The delete order does not matter, since nothing here relies on keys between these tables.
    // Wiping tblContacts2 removes any recall data a previous test inserted.
    void init()
    {
        db().exec(u"DELETE FROM TreatmentNew");
        db().exec(u"DELETE FROM Treatment");
        db().exec(u"DELETE FROM tblContacts2");
        prompter().clear();
    }
    void cleanup() { prompter().verifyAllAnswersUsed(); }

    // ---- charting -------------------------------------------------------------

    void threeClicksOnToothThirtySixPlanCompleteAndRemove()
    {
        // Each click on the same graphic, tooth and code moves the item one step further: planned,
        // then completed, then removed. LL6 is stored as FDI tooth 36, with a P suffix while
        // planned and an X suffix once completed.
        auto first = f->click(course(), 10, 1, "LL6", "1421");
        QVERIFY(first);
        QCOMPARE(first->step, ChartStep::Planned);
        QCOMPARE(first->teethEntry, QStringLiteral("36P"));
        QCOMPARE(toothTexts(newRows()), QStringList{"36P"});
        const TreatmentItem planned = newRows().front();
        QCOMPARE(planned.graphic, 1001);
        QCOMPARE(planned.status, PlannedStatus);
        QCOMPARE(planned.type, QStringLiteral("0"));
        QCOMPARE(planned.teethCount, 1);
        QCOMPARE(money(planned.patientCharges), pounds("73.50"));
        QCOMPARE(planned.shortMsg, QStringLiteral("Short 1421"));
        QCOMPARE(planned.created, f->env->clock.today());
        // The first click already creates the claim line, so it exists before anything is
        // completed.
        QCOMPARE(claimLines().size(), size_t(1));
        QCOMPARE(claimLines().front().teeth, QStringList{"36P"});

        auto second = f->click(course(), 10, 1, "LL6", "1421");
        QCOMPARE(second->step, ChartStep::Completed);
        QCOMPARE(second->teethEntry, QStringLiteral("36X"));
        QCOMPARE(toothTexts(newRows()), QStringList{"36X"});
        QCOMPARE(newRows().front().status, CompletedStatus);
        QCOMPARE(newRows().front().completed, f->env->clock.today());
        const TreatmentItem line = claimLines().front();
        QCOMPARE(line.teeth, QStringList{"36X"});
        QCOMPARE(line.completedTeethCount, 1);
        QCOMPARE(line.status, CompletedStatus);

        // The third click deletes the TreatmentNew row. The claim line keeps its row but every
        // count and fee on it drops to zero, and its LL6 column goes back to NULL.
        auto third = f->click(course(), 10, 1, "LL6", "1421");
        QCOMPARE(third->step, ChartStep::Removed);
        QCOMPARE(third->teethEntry, QString());
        QVERIFY(newRows().empty());
        // The claim line stays for the graphic, with nothing on it.
        const TreatmentItem cleared = claimLines().front();
        QVERIFY(cleared.teeth.isEmpty());
        QCOMPARE(cleared.teethCount, 0);
        QCOMPARE(cleared.quantity, 0);
        QCOMPARE(cleared.completedTeethCount, 0);
        QVERIFY(cleared.dentistFee.isZero() && cleared.patientCharges.isZero());
        QVERIFY(cleared.fullDentistFee.isZero() && cleared.fullPatientCharges.isZero());
        QCOMPARE(toothColumn(cleared.id, "LL6"), QStringLiteral("<null>"));
    }

    // Same code on LL6 and LR6. Root canal 1501 counts both teeth on the claim line, so the charge
    // doubles to 147.00 (2 × 73.50). Code 1421 still counts one tooth, so it stays at 73.50.
    void oneCodeOnTwoTeethIsTwoItemsAndOneClaimLine_data()
    {
        QTest::addColumn<int>("graphic");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("teethCount");
        QTest::addColumn<QString>("charge");
        QTest::newRow("root canal counts both teeth") << 17 << "1501" << 2 << "147.00";
        QTest::newRow("1421 counts one") << 10 << "1421" << 1 << "73.50";
    }
    void oneCodeOnTwoTeethIsTwoItemsAndOneClaimLine()
    {
        QFETCH(int, graphic);
        QFETCH(QString, code);
        QFETCH(int, teethCount);
        QFETCH(QString, charge);
        f->click(course(), graphic, 1, "LL6", qPrintable(code));
        f->click(course(), graphic, 1, "LR6", qPrintable(code));
        QCOMPARE(toothTexts(newRows()), (QStringList{"36P", "46P"}));
        const auto lines = claimLines();
        QCOMPARE(lines.size(), size_t(1));
        QCOMPARE(toothColumn(lines.front().id, "LL6"), QStringLiteral("36P"));
        QCOMPARE(toothColumn(lines.front().id, "LR6"), QStringLiteral("46P"));
        QCOMPARE(lines.front().teethCount, teethCount);
        QCOMPARE(money(lines.front().patientCharges), pounds(qPrintable(charge)));
        // TreatmentNew holds a tooth count of 1 per row in both cases. The difference between the
        // two codes shows only on the claim line.
        QCOMPARE(f->db().scalarInteger(u"SELECT SUM(TeethNotationCount) FROM TreatmentNew WHERE DummyIndex = ?",
                                       {course()}),
                 qint64(2));
    }

    // The deciduous number is used when the course is the child's or when the child option is set.
    // UR4 becomes 54, while UR6 keeps 16. The deciduous flag on the row follows only the child
    // option, not the patient.
    void aChildsToothIsStoredWithItsDeciduousNumber_data()
    {
        QTest::addColumn<bool>("child");
        QTest::addColumn<bool>("childOption");
        QTest::addColumn<QString>("designation");
        QTest::addColumn<QString>("tooth");
        QTest::newRow("child patient, adult chart, UR4") << true << false << "UR4" << "54P";
        QTest::newRow("child patient, UR6 keeps its number") << true << false << "UR6" << "16P";
        QTest::newRow("adult patient, child option") << false << true << "UR4" << "54P";
        QTest::newRow("adult patient, adult chart") << false << false << "UR4" << "14P";
    }
    void aChildsToothIsStoredWithItsDeciduousNumber()
    {
        QFETCH(bool, child);
        QFETCH(bool, childOption);
        QFETCH(QString, designation);
        QFETCH(QString, tooth);
        const int onCourse = child ? f->childCourse : course();
        const auto outcome = f->click(onCourse, 17, 1, qPrintable(designation), "1501", childOption);
        QCOMPARE(outcome->teethEntry, tooth);
        const auto rows = f->items(onCourse, ItemTable::TreatmentNew);
        QCOMPARE(toothTexts(rows), QStringList{tooth});
        QCOMPARE(rows.front().deciduous, childOption);
        const auto line = f->items(onCourse, ItemTable::Treatment).front();
        QCOMPARE(toothColumn(line.id, qPrintable(designation)), tooth);
        // The claim line and its TreatmentNew row must carry the same claim form, and it must be a
        // positive number.
        QCOMPARE(line.claimForm, rows.front().claimForm);
        QVERIFY(line.claimForm > 0);
    }

    // The seventh argument to click selects the free item. Ordinary and free items on the same
    // tooth and code get separate rows in both tables.
    void ordinaryAndFreeItemsLiveSideBySide()
    {
        f->click(course(), 17, 1, "UR6", "1501");
        f->click(course(), 17, 1, "UR6", "1501", false, true);
        QCOMPARE(newRows(false).size(), size_t(1));
        QCOMPARE(newRows(true).size(), size_t(1));
        QCOMPARE(claimLines(false).size(), size_t(1));
        QCOMPARE(claimLines(true).size(), size_t(1));
        const TreatmentItem ordinary = claimLines(false).front();
        const TreatmentItem free = claimLines(true).front();
        QVERIFY(!ordinary.freeItem && free.freeItem);
        QCOMPARE(db().scalarInteger(u"SELECT FreeBees FROM Treatment WHERE id = ?", {free.id}), qint64(1));
        // The free line charges the patient nothing but keeps the full patient charge of 73.50 and
        // the dentist fee of 3.
        QCOMPARE(money(ordinary.patientCharges), pounds("73.50"));
        QCOMPARE(money(free.patientCharges), pounds("0"));
        QCOMPARE(money(free.fullPatientCharges), pounds("73.50"));
        QCOMPARE(money(free.dentistFee), pounds("3"));
        QCOMPARE(money(newRows(true).front().patientCharges), pounds("0"));

        // The switch picks the row a click works on: the free one is completed, the ordinary one stays planned.
        f->click(course(), 17, 1, "UR6", "1501", false, true);
        QCOMPARE(newRows(true).front().tooth, QStringLiteral("16X"));
        QCOMPARE(newRows(false).front().tooth, QStringLiteral("16P"));

        // Typed codes too.
        QCOMPARE(f->add(course(), "0101", "", 1, false), AddResult::Added);
        QCOMPARE(f->add(course(), "0101", "", 1, true), AddResult::Added);
        QCOMPARE(countOfCode(db(), course(), QStringLiteral("0101")), 2);
        QCOMPARE(money(claimLines(true).back().patientCharges), pounds("0"));
        // The ordinary 0101 line is priced at 26.80, while the free one is priced at 0.
        QCOMPARE(money(claimLines(false).back().patientCharges), pounds("26.80"));
    }

    // Private mode stores type "1" on both rows. The dentist fee of 95 comes from the private
    // price.
    void privateModeItemsArePrivate()
    {
        f->click(course(), 10, 1, "UL7", "PFA", false, false, ChartMode::Private);
        QCOMPARE(newRows().front().type, QStringLiteral("1"));
        QCOMPARE(claimLines().front().type, QStringLiteral("1"));
        QCOMPARE(money(claimLines().front().dentistFee), pounds("95"));
    }

    // Graphic 83 with code 0201 charts a line that has no teeth, only a quantity. Two teeth give
    // quantity 2 and a charge of 53.60 (2 × 26.80).
    void quantityAndSingleGraphicsCountWithoutTeeth()
    {
        // Radiographs count by quantity: one more for each tooth planned, one less when removed.
        f->click(course(), 83, 1, "UR6", "0201");
        f->click(course(), 83, 1, "UL6", "0201");
        auto line = claimLines().front();
        QCOMPARE(claimLines().size(), size_t(1));
        QCOMPARE(line.quantity, 2);
        QCOMPARE(line.teethCount, 2);
        QVERIFY(line.teeth.isEmpty());
        QCOMPARE(money(line.patientCharges), pounds("53.60"));
        // Completing UR6 leaves the quantity at 2 and raises completedTeethCount to 1. Removing
        // UR6 then drops the quantity to 1 and leaves only UL6's TreatmentNew row.
        f->click(course(), 83, 1, "UR6", "0201");
        QCOMPARE(claimLines().front().quantity, 2);
        QCOMPARE(claimLines().front().completedTeethCount, 1);
        f->click(course(), 83, 1, "UR6", "0201");
        QCOMPARE(claimLines().front().quantity, 1);
        QCOMPARE(claimLines().front().completedTeethCount, 0);
        QCOMPARE(newRows().size(), size_t(1));

        // Fluoride varnish is one item however many teeth carry it, and goes with the last of them.
        f->click(course(), 84, 1, "UR1", "1811");
        f->click(course(), 84, 1, "UL1", "1811");
        QCOMPARE(countOfCode(db(), course(), QStringLiteral("1811")), 2);
        // Counts 1811 claim lines across all courses, which is enough here because init left only
        // this course's rows.
        const auto single = [&] {
            return db().scalarInteger(u"SELECT COUNT(*) FROM Treatment WHERE TreatmentCode = '1811'");
        };
        QCOMPARE(single(), qint64(1));
        // Two clicks complete UR1 and then remove it. The single line survives, because UL1 still
        // carries the item.
        for (int i = 0; i < 2; ++i)
            f->click(course(), 84, 1, "UR1", "1811");
        QCOMPARE(single(), qint64(1));
        // Removing UL1 as well deletes the single line outright, unlike a tooth-counted line,
        // which stays at zero.
        for (int i = 0; i < 2; ++i)
            f->click(course(), 84, 1, "UL1", "1811");
        QCOMPARE(single(), qint64(0));
        QCOMPARE(countOfCode(db(), course(), QStringLiteral("1811")), 0);
    }

    // A line is completed when every unit on it is, counted from its TreatmentNew rows.
    void quantityAndSingleLinesAreCompletedWhenAllTheirItemsAre()
    {
        // Returns a default TreatmentItem when no claim line has the code, which shows up as
        // "planned" in state.
        const auto line = [&](const char *code) {
            for (const TreatmentItem &l : claimLines())
                if (l.code == QLatin1String(code))
                    return l;
            return TreatmentItem();
        };
        // Reports the case where the completion date and the completed status disagree separately,
        // so a line that is half-updated cannot pass as either state.
        const auto state = [&](const char *code) {
            const TreatmentItem l = line(code);
            if (l.completed.isValid() != (l.status == CompletedStatus))
                return QStringLiteral("completion date and status disagree");
            return l.status == CompletedStatus ? QStringLiteral("completed") : QStringLiteral("planned");
        };
        const QString planned = QStringLiteral("planned"), completed = QStringLiteral("completed");
        f->click(course(), 83, 1, "UR6", "0201");
        f->click(course(), 83, 1, "UL6", "0201");
        // With only UR6 completed, the line stays planned. It completes once UL6 is completed too,
        // and both counts then read 2.
        f->click(course(), 83, 1, "UR6", "0201");
        QCOMPARE(state("0201"), planned);
        f->click(course(), 83, 1, "UL6", "0201");
        QCOMPARE(state("0201"), completed);
        QCOMPARE(line("0201").completedTeethCount, 2);
        QCOMPARE(line("0201").teethCount, 2);

        // A single line: its completed tooth removed, the planned one still holds it open.
        f->click(course(), 84, 1, "UR1", "1811");
        f->click(course(), 84, 1, "UL1", "1811");
        f->click(course(), 84, 1, "UR1", "1811");
        QCOMPARE(state("1811"), planned);
        f->click(course(), 84, 1, "UR1", "1811");
        QCOMPARE(state("1811"), planned);
        QCOMPARE(line("1811").quantity, 1);
        f->click(course(), 84, 1, "UL1", "1811");
        QCOMPARE(state("1811"), completed);

        // Upper and lower full dentures share one line: taking the upper away
        // leaves the lower planned, not completed on the way.
        f->click(course(), 29, 1, "UR1", "2733");
        f->click(course(), 29, 1, "LR1", "2733");
        // Retires the upper denture directly rather than by clicking. The lower one, LR1, stored
        // as 41, must be the only 2733 row left, and its line must still be planned.
        QVERIFY(retireChartedItem(f->services(), {course(), {29, 1}, QStringLiteral("UR1"), QStringLiteral("2733"),
                                                  ChartMode::Nhs, false, false}));
        QCOMPARE(state("2733"), planned);
        QCOMPARE(line("2733").quantity, 1);
        QStringList dentures;
        for (const TreatmentItem &item : newRows())
            if (item.code == u"2733")
                dentures << item.tooth;
        QCOMPARE(dentures, QStringList{"41P"});
    }

    // Two workstations charting one code of one course: the second waits for
    // the first's change to the claim line instead of writing over it.
    void aClaimLineChangedOnTwoWorkstationsKeepsBothTeeth()
    {
        // Plans UR6 on the first connection. The line then exists before the second workstation
        // opens its transaction.
        f->click(course(), 17, 1, "UR6", "1501");
        const std::unique_ptr<db::Database> secondDb = f->database->connectAgain();
        test::TestServices second(*secondDb);
        loadChartSet(*secondDb, second.log, false);
        // The transaction is kept open until the commit below, so the claim line the second
        // connection writes stays locked.
        db::Transaction held(*secondDb);
        f->click(course(), 17, 1, "UR6", "1501"); // completed first, on this workstation
        // The second workstation adds UL6 (26P) inside the open transaction and so holds the claim
        // line's lock.
        chartItem(second.services, {course(), {17, 1}, QStringLiteral("UL6"), QStringLiteral("1501"), ChartMode::Nhs,
                                    false, false});
        QString failure;
        // The first workstation charts LL6 on its own thread, with a DatabaseThread set up for
        // that thread. This click must block on the lock. A DbError is captured, not thrown, so
        // the main thread can report it.
        std::thread first([&] {
            db::DatabaseThread thread;
            try {
                f->click(course(), 17, 1, "LL6", "1501");
            } catch (const db::DbError &e) {
                failure = e.message();
            }
        });
        // The server refreshes its list of transactions only when it has not
        // been read for a while: look every 200 ms.
        bool waited = false;
        // Polls for at most 100 × 200 ms = 20 s. Until the join, the main thread uses only
        // secondDb, because the first connection is busy on the other thread.
        for (int i = 0; i < 100 && !waited; ++i) {
            QTest::qWait(200);
            waited = secondDb->scalarInteger(u"SELECT COUNT(*) FROM information_schema.INNODB_TRX "
                                             u"WHERE trx_state = 'LOCK WAIT'") > 0;
        }
        // Committing releases the lock. The blocked click then reads the committed line, so UR6,
        // UL6 and LL6 all end up on a single line.
        held.commit();
        first.join();
        QVERIFY(waited);
        QCOMPARE(failure, QString());
        QCOMPARE(claimLines().size(), size_t(1));
        QCOMPARE(claimLines().front().teeth, (QStringList{"16X", "26P", "36P"}));
        QCOMPARE(claimLines().front().teethCount, 3);
        QCOMPARE(toothTexts(newRows()), (QStringList{"16X", "26P", "36P"}));
    }

    // Items take their type from the scale whenever they are added or charted.
    void itemTypesFollowTheScaleAfterChartingAndAdding()
    {
        // PFA keeps type "1" even when it is charted in NHS mode.
        f->click(course(), 10, 1, "UL7", "PFA"); // a private code charted in NHS mode
        QCOMPARE(newRows().front().type, QStringLiteral("1"));
        QCOMPARE(claimLines().front().type, QStringLiteral("1"));
        // Every row is set to a type that is not in the scale, to see whether the next add
        // rewrites rows other than its own.
        for (const char *table : {"Treatment", "TreatmentNew"})
            db().exec(QStringLiteral("UPDATE %1 SET Type = '7'").arg(QLatin1String(table)));
        f->add(course(), "PFA", "26");
        QCOMPARE(newRows().size(), size_t(2));
        // Both the old PFA row and the new one read type "1" again. So adding refreshes the types
        // of rows that were already stored, not just the new row's.
        for (const auto &rows : {newRows(), claimLines()})
            for (const TreatmentItem &item : rows)
                QCOMPARE(item.type, QStringLiteral("1"));
    }

    void fourOrMoreTeethDenturesCountAsTheirPair()
    {
        // 2742 has no chart index row: its pair 2741's row (a single item) says how it counts.
        f->click(course(), 99, 1, "UR5", "2742");
        // Two teeth on graphic 99 still give a single line with quantity 1, a tooth count of 1 and
        // no teeth listed.
        f->click(course(), 99, 1, "UR6", "2742");
        const auto lines = claimLines();
        QCOMPARE(lines.size(), size_t(1));
        QVERIFY(lines.front().teeth.isEmpty());
        QCOMPARE(lines.front().quantity, 1);
        QCOMPARE(lines.front().teethCount, 1);
    }

    void codesThatAreNotItemsChartNothing_data()
    {
        QTest::addColumn<QString>("code");
        // click returns an empty result for each of these codes and writes nothing to either
        // table.
        QTest::newRow("empty") << "";
        QTest::newRow("no item") << "-1";
        QTest::newRow("refused") << "-2";
    }
    void codesThatAreNotItemsChartNothing()
    {
        QFETCH(QString, code);
        QVERIFY(!f->click(course(), 24, 1, "UR6", qPrintable(code)));
        QVERIFY(newRows().empty() && claimLines().empty());
    }

    void aFailureHalfWayLeavesBothTablesAsTheyWere_data()
    {
        QTest::addColumn<int>("clicksBefore");
        QTest::addColumn<QString>("toothBefore");
        QTest::newRow("new item") << 0 << "";
        QTest::newRow("planned item") << 1 << "36P";
        QTest::newRow("completed item") << 2 << "36X";
    }
    void aFailureHalfWayLeavesBothTablesAsTheyWere()
    {
        QFETCH(int, clicksBefore);
        QFETCH(QString, toothBefore);
        // A separate fixture is used so that dropping a column cannot affect the shared fixture
        // used by the other tests.
        ItemsFixture throwAway;
        const int onCourse = throwAway.adultCourse;
        // Zero, one or two clicks first leave LL6 absent, planned or completed. The failing click
        // must then leave exactly that state.
        for (int i = 0; i < clicksBefore; ++i)
            throwAway.click(onCourse, 17, 1, "LL6", "1501");
        // TreatmentNew is written first; the claim line's write then fails.
        throwAway.db().exec(u"ALTER TABLE Treatment DROP COLUMN CompletionDate");
        // The click throws DbError. TreatmentNew must be back as it was and Treatment must still
        // have its one line, or none. The depth of 0 shows that no transaction was left open.
        QVERIFY_THROWS_EXCEPTION(db::DbError, throwAway.click(onCourse, 17, 1, "LL6", "1501"));
        QCOMPARE(toothTexts(throwAway.items(onCourse, ItemTable::TreatmentNew)),
                 toothBefore.isEmpty() ? QStringList() : QStringList{toothBefore});
        QCOMPARE(throwAway.db().scalarInteger(u"SELECT COUNT(*) FROM Treatment"), qint64(clicksBefore > 0 ? 1 : 0));
        QCOMPARE(throwAway.db().transactionDepth(), 0);

        // A typed add also throws, and it leaves no 0101 row behind on TreatmentNew.
        QVERIFY_THROWS_EXCEPTION(db::DbError, throwAway.add(onCourse, "0101"));
        QCOMPARE(throwAway.db().scalarInteger(u"SELECT COUNT(*) FROM TreatmentNew WHERE TreatmentCode = '0101'"), qint64(0));
    }

    // ---- adding by code ----------------------------------------------------------

    void addingACodeStoresBothRowsPriced()
    {
        // A typed 1501 on tooth 36 is stored as 36P, with no prompt shown. It has graphic 0, since
        // no chart graphic is involved, and is priced at 3 for the dentist and 73.50 for the
        // patient.
        QCOMPARE(f->add(course(), "1501", "36"), AddResult::Added);
        QVERIFY(prompter().shown().empty());
        const TreatmentItem item = newRows().front();
        QCOMPARE(item.tooth, QStringLiteral("36P"));
        QCOMPARE(item.quantity, 1);
        QCOMPARE(item.teethCount, 1);
        QCOMPARE(item.type, QStringLiteral("0"));
        QCOMPARE(item.status, PlannedStatus);
        QVERIFY(!item.onSheet);
        QCOMPARE(item.description, QStringLiteral("Short 1501"));
        QCOMPARE(item.graphic, 0);
        const TreatmentItem line = claimLines().front();
        QCOMPARE(line.teeth, QStringList{"36P"});
        QCOMPARE(line.teethCount, 1);
        QCOMPARE(money(line.dentistFee), pounds("3"));
        QCOMPARE(money(line.patientCharges), pounds("73.50"));

        // The same code again finds its rows: another tooth on the claim line, a row of its own on TreatmentNew.
        f->add(course(), "1501", "46");
        QCOMPARE(toothTexts(newRows()), (QStringList{"36P", "46P"}));
        QCOMPARE(claimLines().size(), size_t(1));
        QCOMPARE(claimLines().front().teeth, (QStringList{"36P", "46P"}));
        QCOMPARE(claimLines().front().teethCount, 2);
        QCOMPARE(money(claimLines().front().patientCharges), pounds("147.00"));
    }

    void theBandPicksTheStandInForIncompleteTreatment_data()
    {
        QTest::addColumn<QString>("band");
        QTest::addColumn<QString>("stored");
        // With band 01, 02 or 03, a typed 9164 is stored as the code for that band in both tables.
        // With no band it stays 9164. countOfCode of 9164 is therefore 0 whenever a different code
        // was stored.
        QTest::newRow("band 01") << "01" << "0201";
        QTest::newRow("band 02") << "02" << "1021";
        QTest::newRow("band 03") << "03" << "2712";
        QTest::newRow("no band") << "" << "9164";
    }
    void theBandPicksTheStandInForIncompleteTreatment()
    {
        QFETCH(QString, band);
        QFETCH(QString, stored);
        QCOMPARE(f->add(course(), "9164", "", 1, false, qPrintable(band)), AddResult::Added);
        QCOMPARE(newRows().front().code, stored);
        QCOMPARE(claimLines().front().code, stored);
        QCOMPARE(countOfCode(db(), course(), QStringLiteral("9164")), stored == u"9164" ? 1 : 0);
    }

    void anUnknownCodeIsRefused()
    {
        // An unknown code returns CodeNotFound, shows one message with this title and text, and
        // writes nothing.
        QCOMPARE(f->add(course(), "7777", "36"), AddResult::CodeNotFound);
        QCOMPARE(prompter().texts(),
                 QStringList{"Treatment Code not found. Please checked that you have entered the code correctly."});
        QCOMPARE(prompter().shown()[0].title, QStringLiteral("Treatment Code not found"));
        QVERIFY(newRows().empty() && claimLines().empty());
    }

    void aNonToothCodeIsStoredWithoutItsTooth()
    {
        // 0201 typed on tooth 36 shows a warning and is stored without the tooth. The quantity of
        // 2 is kept, giving 53.60 (2 × 26.80).
        QCOMPARE(f->add(course(), "0201", "36", 2), AddResult::Added);
        QCOMPARE(prompter().texts(), QStringList{"You cannot treat a tooth on this treatment code"});
        QCOMPARE(prompter().shown()[0].title, QStringLiteral("Non Tooth Treatment Code"));
        QCOMPARE(newRows().front().tooth, QString());
        QCOMPARE(newRows().front().quantity, 2);
        QVERIFY(claimLines().front().teeth.isEmpty());
        QCOMPARE(claimLines().front().quantity, 2);
        QCOMPARE(money(claimLines().front().patientCharges), pounds("53.60"));
    }

    // Only 0101 shows "No Quantity required" and is stored with quantity 1. 9173 and 0201 keep the
    // typed quantity of 3.
    void codeOnlyCategoriesTakeNoQuantity_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("quantity");
        QTest::newRow("examination") << "0101" << 1;
        QTest::newRow("examination, three typed") << "0101" << 3;
        QTest::newRow("a 9 code keeps its quantity") << "9173" << 3;
        QTest::newRow("counted by quantity") << "0201" << 3;
    }
    void codeOnlyCategoriesTakeNoQuantity()
    {
        QFETCH(QString, code);
        QFETCH(int, quantity);
        const bool told = code == u"0101";
        f->add(course(), qPrintable(code), "", quantity);
        QCOMPARE(prompter().texts(), told ? QStringList{"No Quantity required"} : QStringList());
        if (told)
            QCOMPARE(prompter().shown()[0].title, QStringLiteral("Code Only"));
        const int stored = told ? 1 : quantity;
        QCOMPARE(newRows().front().quantity, stored);
        QCOMPARE(claimLines().front().quantity, stored);
    }

    void priorApprovalIsAReminder()
    {
        // 3001 shows two messages in order, the prior-approval reminder and then the quantity
        // notice. The item is still added.
        QCOMPARE(f->add(course(), "3001"), AddResult::Added);
        QCOMPARE(prompter().texts(),
                 (QStringList{"Code 3001 Requires Prior Approval. Remember to flag RPA when processing form",
                              "No Quantity required"}));
        QCOMPARE(countOfCode(db(), course(), QStringLiteral("3001")), 1);
    }

    // The recall frequency is 6 and the visit is daysSinceVisit before the course date. 100 and
    // 180 days fall inside the recall period and ask first. A visit 30 days after the course date
    // also asks. 181 days is outside and adds without asking.
    void aCodeWithinTheRecallPeriodAsksFirst_data()
    {
        QTest::addColumn<int>("daysSinceVisit");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("stored");
        QTest::newRow("within, yes") << 100 << "Yes" << 1;
        QTest::newRow("within, no") << 100 << "No" << 0;
        QTest::newRow("on the last day") << 180 << "No" << 0;
        QTest::newRow("visit after the course date") << -30 << "No" << 0;
        QTest::newRow("outside") << 181 << "" << 1;
    }
    void aCodeWithinTheRecallPeriodAsksFirst()
    {
        QFETCH(int, daysSinceVisit);
        QFETCH(QString, answer);
        QFETCH(int, stored);
        // A negative daysSinceVisit makes addDays move the last visit after the course date.
        db().exec(u"INSERT INTO tblContacts2 (patientIndex, RecallFrequency, LastVisitDate) VALUES (?, 6, ?)",
                  {ItemsFixture::Adult, f->courseDate.addDays(-daysSinceVisit)});
        // No answer is scripted for the case outside the period. A scripted answer that is never
        // used would fail cleanup.
        if (answer == u"Yes")
            prompter().answerYes();
        else if (answer == u"No")
            prompter().answerNo();
        const AddResult result = f->add(course(), "PEX");
        // A "No" returns RefusedInRecall and writes neither the TreatmentNew row nor the claim
        // line.
        QCOMPARE(result, stored ? AddResult::Added : AddResult::RefusedInRecall);
        QCOMPARE(countOfCode(db(), course(), QStringLiteral("PEX")), stored);
        QCOMPARE(int(claimLines().size()), stored);
        // The prompt's kind and text are checked only in the cases that scripted an answer,
        // because no prompt is expected outside the period.
        if (!answer.isEmpty()) {
            QCOMPARE(prompter().shown()[0].kind, ScriptedPrompter::Kind::YesNo);
            QCOMPARE(prompter().shown()[0].text,
                     QStringLiteral("This treatment is within the patient recall period. Are you sure?"));
        }
    }

    void withoutARecallFrequencyNothingIsAsked()
    {
        // RecallFrequency is left NULL, so a visit on the course date itself does not trigger the
        // question.
        db().exec(u"INSERT INTO tblContacts2 (patientIndex, LastVisitDate) VALUES (?, ?)",
                  {ItemsFixture::Adult, f->courseDate});
        QCOMPARE(f->add(course(), "PEX"), AddResult::Added);
        // The child has no contact row at all, and withinRecallPeriod reports false for it.
        QVERIFY(!withinRecallPeriod(db(), ItemsFixture::Child, f->courseDate));
    }

    void capsAndBandsPriceTypedItems_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("quantity");
        QTest::addColumn<QString>("dentist");
        QTest::addColumn<QString>("patient");
        QTest::addColumn<QString>("fullDentist");
        // PXR is priced by quantity band: 2 costs 30, 5 costs 60, and 12 (the open band) costs
        // 120. PCAP for 1 is 40 for the dentist and 30 for the patient. For 3, the full dentist
        // fee is 120, capped to 100, and the patient charge is capped to 50.
        QTest::newRow("first band") << "PXR" << 2 << "30" << "30" << "30";
        QTest::newRow("second band") << "PXR" << 5 << "60" << "60" << "60";
        QTest::newRow("open band") << "PXR" << 12 << "120" << "120" << "120";
        QTest::newRow("under the caps") << "PCAP" << 1 << "40" << "30" << "40";
        QTest::newRow("capped") << "PCAP" << 3 << "100" << "50" << "120";
    }
    void capsAndBandsPriceTypedItems()
    {
        QFETCH(QString, code);
        QFETCH(int, quantity);
        QFETCH(QString, dentist);
        QFETCH(QString, patient);
        QFETCH(QString, fullDentist);
        f->add(course(), qPrintable(code), "", quantity);
        // The TreatmentNew row and the claim line must carry the same quantity and the same three
        // amounts.
        for (const TreatmentItem &item : {newRows().front(), claimLines().front()}) {
            QCOMPARE(item.quantity, quantity);
            QCOMPARE(money(item.dentistFee), pounds(qPrintable(dentist)));
            QCOMPARE(money(item.patientCharges), pounds(qPrintable(patient)));
            QCOMPARE(money(item.fullDentistFee), pounds(qPrintable(fullDentist)));
        }
    }

    void addingAgainAddsToTheQuantityAndReprices()
    {
        // The second add raises the existing row to quantity 5 instead of adding a row. Both
        // tables are repriced at 60, the band price for 5, as in the "second band" data row.
        f->add(course(), "PXR", "", 2);
        f->add(course(), "PXR", "", 3);
        QCOMPARE(newRows().size(), size_t(1));
        QCOMPARE(claimLines().size(), size_t(1));
        for (const TreatmentItem &item : {newRows().front(), claimLines().front()}) {
            QCOMPARE(item.quantity, 5);
            QCOMPARE(money(item.dentistFee), pounds("60"));
        }
    }

    void addingACodeClearsEmptyAndCountlessRows()
    {
        // Seeds rows that are not valid: one with an empty code, one 1501 row with a tooth count
        // of 0, one 1501 row with a count of 1, and one 1421 row with a count of 3.
        db().exec(u"INSERT INTO TreatmentNew (DummyIndex, TreatmentCode, TeethNotationCount) VALUES "
                  u"(?, '', 1), (?, '1501', 0), (?, '1501', 1)",
                  {course(), course(), course()});
        db().exec(u"INSERT INTO TreatmentNew (DummyIndex, TreatmentCode, TeethNotationCount) VALUES (?, '1421', 3)",
                  {course()});
        // Adding any code, 0101 here, removes the empty and zero-count rows, leaves one 1501 row,
        // and sets the 1421 count back to 1.
        f->add(course(), "0101");
        QCOMPARE(db().scalarInteger(u"SELECT COUNT(*) FROM TreatmentNew WHERE TreatmentCode = ''"), qint64(0));
        QCOMPARE(db().scalarInteger(u"SELECT COUNT(*) FROM TreatmentNew WHERE TeethNotationCount = 0"), qint64(0));
        QCOMPARE(countOfCode(db(), course(), QStringLiteral("1501")), 1);
        QCOMPARE(db().scalarInteger(u"SELECT TeethNotationCount FROM TreatmentNew WHERE TreatmentCode = '1421'"),
                 qint64(1));
    }

    void aToothThatIsNotAToothIsAnError()
    {
        // A tooth text that is not a number, or an unknown designation, throws invalid_argument
        // before either table is written.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, f->add(course(), "1501", "3'6"));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, f->click(course(), 17, 1, "XX6", "1501"));
        QVERIFY(newRows().empty());
    }

    // ---- changing, removing, tidying, reading -------------------------------------

    void removingAnItemTakesTheToothOffItsClaimLine()
    {
        f->click(course(), 17, 1, "LL6", "1501");
        f->click(course(), 17, 1, "LR6", "1501");
        // removeItem returns 1 for the removed tooth. The line keeps only 46P, with one tooth
        // counted and a charge of 73.50.
        QCOMPARE(removeItem(f->services(), course(), QStringLiteral("1501"), QStringLiteral("36")), 1);
        QCOMPARE(toothTexts(newRows()), QStringList{"46P"});
        const TreatmentItem line = claimLines().front();
        QCOMPARE(line.teeth, QStringList{"46P"});
        QCOMPARE(line.teethCount, 1);
        QCOMPARE(money(line.patientCharges), pounds("73.50"));
        // Removing the last tooth leaves the claim line in place, with no teeth and no charge.
        QCOMPARE(removeItem(f->services(), course(), QStringLiteral("1501"), QStringLiteral("46")), 1);
        QCOMPARE(claimLines().front().teethCount, 0);
        QVERIFY(claimLines().front().patientCharges.isZero());
    }

    void removingACodeEmptiesBothTables()
    {
        f->click(course(), 17, 1, "LL6", "1501");
        f->add(course(), "1501", "46");
        f->add(course(), "0101");
        // removeCode removes both the charted and the typed 1501 items from both tables and leaves
        // the 0101 item alone.
        removeCode(db(), course(), QStringLiteral("1501"));
        QCOMPARE(countOfCode(db(), course(), QStringLiteral("1501")), 0);
        QCOMPARE(db().scalarInteger(u"SELECT COUNT(*) FROM Treatment WHERE TreatmentCode = '1501'"), qint64(0));
        QCOMPARE(countOfCode(db(), course(), QStringLiteral("0101")), 1);
    }

    void aTypedQuantityIsCheckedThenKeptInStep_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("five") << "5" << true;
        QTest::newRow("zero") << "0" << false;
        QTest::newRow("words") << "two" << false;
        QTest::newRow("fraction") << "1.5" << false;
        QTest::newRow("too many") << "1000" << false;
    }
    void aTypedQuantityIsCheckedThenKeptInStep()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        // Two clicks give two TreatmentNew rows of quantity 1 and a single line of quantity 2.
        f->click(course(), 83, 1, "UR6", "0201");
        f->click(course(), 83, 1, "UL6", "0201");
        const int item = newRows().front().id;
        // An accepted 5 prices the row at 134.00 (5 × 26.80) and brings the line to 6 (5 + 1).
        // Zero, words, a fraction or 1000 show "Invalid Quantity" and change nothing.
        QCOMPARE(setItemQuantity(f->services(), item, typed), accepted);
        QCOMPARE(prompter().texts(), accepted ? QStringList() : QStringList{"Invalid Quantity"});
        QCOMPARE(newRows().front().quantity, accepted ? 5 : 1);
        QCOMPARE(money(newRows().front().patientCharges), accepted ? pounds("134.00") : pounds("26.80"));
        QCOMPARE(claimLines().front().quantity, accepted ? 6 : 2);
    }

    void tidyingRefreshesTypesAndDropsRowsWithoutACode()
    {
        f->add(course(), "PFA", "16");
        f->add(course(), "0101");
        // In both tables this puts a wrong type on PFA, a wrong type and a NULL On Sheet on 0101,
        // and adds rows with an empty code and a NULL code.
        for (const char *table : {"Treatment", "TreatmentNew"}) {
            db().exec(QStringLiteral("UPDATE %1 SET Type = '7' WHERE TreatmentCode = 'PFA'").arg(QLatin1String(table)));
            db().exec(QStringLiteral("UPDATE %1 SET Type = '1', `On Sheet` = NULL WHERE TreatmentCode = '0101'")
                          .arg(QLatin1String(table)));
            db().exec(QStringLiteral("INSERT INTO %1 (DummyIndex, TreatmentCode) VALUES (?, ''), (?, NULL)")
                          .arg(QLatin1String(table)),
                      {course(), course()});
        }
        // Another course's rows are left alone.
        db().exec(u"INSERT INTO Treatment (DummyIndex, TreatmentCode) VALUES (?, '')", {f->childCourse});
        // tidyCourse restores PFA to type "1" and 0101 to "0", fills On Sheet, and removes the
        // rows without a code. It does this only for this course, so the child course's empty row
        // survives.
        tidyCourse(db(), course());
        for (const auto &rows : {newRows(), claimLines()}) {
            QCOMPARE(rows.size(), size_t(2));
            QCOMPARE(rows[0].type, QStringLiteral("1"));
            QCOMPARE(rows[1].type, QStringLiteral("0"));
            QCOMPARE(db().scalarInteger(u"SELECT COUNT(*) FROM TreatmentNew WHERE `On Sheet` IS NULL"), qint64(0));
        }
        QCOMPARE(db().scalarInteger(u"SELECT COUNT(*) FROM Treatment WHERE `On Sheet` IS NULL AND DummyIndex = ?",
                                    {course()}),
                 qint64(0));
        QCOMPARE(db().scalarInteger(u"SELECT COUNT(*) FROM Treatment WHERE DummyIndex = ?", {f->childCourse}), qint64(1));
    }

    void theCourseSumsCountTeethByCode()
    {
        f->click(course(), 17, 1, "LL6", "1501");
        f->click(course(), 17, 1, "LR6", "1501");
        f->click(course(), 10, 1, "UR6", "1421");
        f->add(course(), "0101", "", 1, true);
        // Sums for the ordinary items come back ordered by code: 1421 with 1 tooth, then 1501 with
        // 2. The free 0101 appears only in the free sums.
        const auto sums = teethCountsByCode(db(), course(), false);
        QCOMPARE(sums.size(), size_t(2));
        QCOMPARE(sums[0].code, QStringLiteral("1421"));
        QCOMPARE(sums[0].teeth, 1);
        QCOMPARE(sums[1].code, QStringLiteral("1501"));
        QCOMPARE(sums[1].teeth, 2);
        const auto free = teethCountsByCode(db(), course(), true);
        QCOMPARE(free.size(), size_t(1));
        QCOMPARE(free[0].code, QStringLiteral("0101"));
    }

    void theStatusLetterFollowsTheChartRow()
    {
        // Completed, true, gives "X" and planned, false, gives "P", the same suffixes seen on the
        // stored tooth texts.
        QCOMPARE(itemStatusLetter(true), QStringLiteral("X"));
        QCOMPARE(itemStatusLetter(false), QStringLiteral("P"));
    }
};

KEST_TEST(TreatmentItemsTest)
#include "TreatmentItemsTest.moc"
