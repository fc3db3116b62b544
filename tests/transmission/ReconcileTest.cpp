/*
 * Tests how sent and paid claims are reconciled, using a ResponsesFixture database shared by the
 * whole class. The tests list claims still waiting, split paid claims into a paid list (status 3)
 * and a dispute list (status 4), move claims between those lists, delete with a confirmation,
 * accept payments into ledger postings and print the lists. Most tests first store a schedule with
 * storeResponseFile, which sets each claim's status and received amounts, and then call the
 * reconcile functions on it. A ScriptedPrompter gives the yes/no answers in queue order and
 * records every message shown, and cleanup fails any test that leaves a queued answer unused.
 */
#include "accounts/Ledger.h"
#include "db/DbError.h"
#include "transmission/Reconcile.h"
#include "transmission/ResponseFile.h"
#include "support/TestRegistry.h"
#include "ResponsesFixture.h"

#include <QTest>
#include <memory>

using namespace kest;
using namespace kest::transmission;
using test::ResponsesFixture;

namespace {

// A fixed date, so that acceptance and printing never depend on the real clock.
const QDate Today(2026, 12, 4);

// Keeps the order of the list, so a comparison checks order as well as membership.
QList<int> numbersOf(const std::vector<PaidClaim> &claims)
{
    QList<int> out;
    for (const auto &claim : claims)
        out += claim.claim;
    return out;
}

} // namespace

class ReconcileTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ResponsesFixture> f;

    db::Database &db() { return f->db(); }
    test::ScriptedPrompter &prompter() { return f->services->prompter; }
    // The dentist whose claims every list and acceptance here is filtered by.
    static constexpr int Dentist = ResponsesFixture::Dentist;

    // Claims 1 and 2 paid as claimed, 3 paid with a smaller charge, 4 still
    // waiting; claim 5 paid but another dentist's.
    void paySchedule()
    {
        // Claim n gets patient 1000 + n, so claim 2's payment is later looked up under patient
        // 1002.
        for (int claim = 1; claim <= 4; ++claim)
            f->addClaim({.number = claim, .patient = 1000 + claim});
        // Dentist 9 is not Dentist, so claim 5's schedule line must stay out of every list and
        // acceptance for Dentist.
        f->addClaim({.number = 5, .dentist = 9});
        storeResponseFile(db(), QStringLiteral("A0DPB100.rcv"),
                          ResponsesFixture::interchange({ResponsesFixture::isp("000001", 4480, 2570),
                                                         ResponsesFixture::isp("000002", 3000, 2570),
                                                         ResponsesFixture::isp("000003", 4480, 2000, "CHARGE DIFFERS"),
                                                         ResponsesFixture::isp("000005", 4480, 2570)}),
                          QDateTime(Today, QTime(9, 0)));
    }
    // Counts ledger rows, which is how the tests see whether acceptance posted or rolled back.
    qint64 postings() { return f->count(u"`Transaction`"); }

private slots:
    // One fixture serves the whole class, and init clears it before each test, so no test sees
    // another's rows.
    void initTestCase() { f = std::make_unique<ResponsesFixture>(); }
    void cleanupTestCase() { f.reset(); }
    void init() { f->clear(); }
    // Makes a test fail when it queued a prompter answer that the code under test never asked for.
    void cleanup() { f->services->prompter.verifyAllAnswersUsed(); }

    void sentClaimsAreTheBuiltOnesStillWaiting()
    {
        f->addClaim({.number = 10});
        f->addClaim({.number = 11, .fee = Money::fromPence(3000), .charge = Money::fromPence(0)});
        f->addClaim({.number = 12});                   // transmitted but never built here
        f->addClaim({.number = 13, .status = 3});      // already paid
        f->addClaim({.number = 14, .isVoid = 1});      // deleted
        f->addClaim({.number = 15, .dentist = 9});     // another dentist's
        for (const int claim : {10, 11, 13, 14, 15})
            f->addBuild(claim);
        storeResponseFile(db(), QStringLiteral("A0DPB058.rcv"),
                          ResponsesFixture::interchange({QStringLiteral("RSP+AB123456+000011+X1'"),
                                                         QStringLiteral("RSP+AB123456+000011+X2'")}),
                          QDateTime(Today, QTime(9, 0)));
        db().exec(u"INSERT INTO `Response` (`Code`, `Message`) VALUES ('X1', 'first'), ('X2', 'second')");
        // Only claims 10 and 11 qualify: 12 was never built, 13 is already paid, 14 is void and 15
        // belongs to dentist 9.
        const auto all = sentClaims(db(), Dentist, SentFilter::All);
        QCOMPARE(all.size(), size_t(2));
        QCOMPARE(all[0].claim, 10);
        QCOMPARE(all[0].buildDate, QDate(2026, 11, 2));
        QCOMPARE(all[0].dateSent, QDate(2026, 11, 3));
        QCOMPARE(all[0].name, "Jones  Sian");
        // The default fee 4500 plus claim 11's 3000 gives 7500, and the default charge 2570 plus 0
        // gives 2570.
        QCOMPARE(totalsOf(all).fees, Money::fromPence(7500));
        QCOMPARE(totalsOf(all).charges, Money::fromPence(2570));
        // Claim 11 is the only claim with RSP lines, so it is the only one that has messages.
        const auto withMessages = sentClaims(db(), Dentist, SentFilter::WithMessages);
        QCOMPARE(withMessages.size(), size_t(1));
        QCOMPARE(withMessages[0].claim, 11);
        // The wording is that of the file's time: the codes had none then.
        QCOMPARE(responsesOf(db(), 11), (QStringList{QString(), QString()}));

        // Marking claim 11 paid also leaves no unarchived Report row, because its two RSP lines
        // were the only ones stored.
        QVERIFY(markPaid(db(), 11));
        QCOMPARE(f->statusOf(11), 3);
        QCOMPARE(db().scalarInteger(u"SELECT COUNT(*) FROM `Report` WHERE `Archived` = 0"), qint64(0));
        // Returns false for a claim that is already paid, and leaves its status unchanged.
        QVERIFY(!markPaid(db(), 13));
        QCOMPARE(f->statusOf(13), 3);

        prompter().answerYes();
        // After the yes answer, claim 10 is gone and claim 11 is now paid, so the sent list is
        // empty.
        QVERIFY(deleteSentClaims(db(), prompter(), {10}));
        QCOMPARE(prompter().texts(), QStringList{"Are you sure?"});
        QVERIFY(sentClaims(db(), Dentist, SentFilter::All).empty());
    }

    void aClaimPaidWithADifferentChargeIsOnlyInTheDisputeListAndTotal()
    {
        paySchedule();
        // The third argument is the status listed: 3 gives the claims paid as claimed and 4 gives
        // the disputed claims.
        const auto paid = paidClaims(db(), Dentist, 3);
        const auto disputed = paidClaims(db(), Dentist, 4);
        QCOMPARE(numbersOf(paid), (QList<int>{1, 2}));
        QCOMPARE(numbersOf(disputed), QList<int>{3});
        // Claims 1 and 2 each claimed 4500 and 2570, giving 9000 and 5140.
        QCOMPARE(totalsOf(paid).fees, Money::fromPence(9000));
        QCOMPARE(totalsOf(paid).charges, Money::fromPence(5140));
        QCOMPARE(totalsOf(disputed).fees, Money::fromPence(4500));
        QCOMPARE(totalsOf(disputed).charges, Money::fromPence(2570));
        const PaidClaim &differs = disputed.front();
        QCOMPARE(differs.name, "Jones  Sian");
        QCOMPARE(differs.chargeReceived, Money::fromPence(2000));
        // The received total is the scale fee received plus the charge received: 4480 + 2000 =
        // 6480.
        QCOMPARE(differs.receivedTotal, Money::fromPence(6480));
        // The return date comes from the interchange date (2026-12-01), not from Today.
        QCOMPARE(differs.returnDate, QDate(2026, 12, 1));
        QCOMPARE(scheduleLinesOf(db(), 3), QStringList{"CHARGE DIFFERS"});
    }

    void disputeAndUndisputeMoveOnlyClaimsOfTheOtherList()
    {
        paySchedule();
        // Only claim 1 is in the paid list: claim 3 is already disputed and claim 4 is still
        // waiting, so only one claim moves.
        QCOMPARE(disputeClaims(db(), {1, 3, 4}), 1);
        QCOMPARE(f->statusOf(1), 4);
        QCOMPARE(f->statusOf(4), 2);
        // Claims 1 and 3 are both disputed now, so both move back and 3 is returned.
        QCOMPARE(undisputeClaims(db(), {1, 3}), 2);
        QCOMPARE(numbersOf(paidClaims(db(), Dentist, 3)), (QList<int>{1, 2, 3}));
        QVERIFY(paidClaims(db(), Dentist, 4).empty());
    }

    // The rows cross the two delete functions with both answers, because each function asks its
    // own question under its own title.
    void deletingAsksFirst_data()
    {
        QTest::addColumn<bool>("all");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("title");
        QTest::newRow("chosen, yes") << false << true << "Are you sure?" << "Delete Item(s)";
        QTest::newRow("chosen, no") << false << false << "Are you sure?" << "Delete Item(s)";
        QTest::newRow("all, yes") << true << true << "Are you sure you wish to delete all items?" << "Delete";
        QTest::newRow("all, no") << true << false << "Are you sure you wish to delete all items?" << "Delete";
    }
    void deletingAsksFirst()
    {
        QFETCH(bool, all);
        QFETCH(bool, confirmed);
        QFETCH(QString, question);
        QFETCH(QString, title);
        paySchedule();
        confirmed ? prompter().answerYes() : prompter().answerNo();
        const QList<int> chosen{1, 2};
        // Both functions void only the two chosen claims. After a yes the paid list is empty,
        // because claim 3 sits in the dispute list.
        QCOMPARE(all ? deleteAllPaidClaims(db(), prompter(), chosen) : deletePaidClaims(db(), prompter(), chosen), confirmed);
        QCOMPARE(prompter().shown().front().text, question);
        QCOMPARE(prompter().shown().front().title, title);
        QCOMPARE(db().scalarInteger(u"SELECT COUNT(*) FROM `Claim Header` WHERE `void` = 1"), qint64(confirmed ? 2 : 0));
        QCOMPARE(numbersOf(paidClaims(db(), Dentist, 3)), confirmed ? QList<int>{} : (QList<int>{1, 2}));
    }

    void acceptPostsTheFeesReceivedAndMarksTheClaimsAccepted()
    {
        paySchedule();
        prompter().answerYes();
        // Only claims 1 and 2 are accepted (status 7). Disputed claim 3 and dentist 9's claim 5
        // keep their statuses.
        QCOMPARE(acceptPayments(db(), prompter(), Dentist, Today), AcceptOutcome::Accepted);
        QCOMPARE(prompter().shown().front().text, "Claim Acceptance Successful ");
        QCOMPARE(prompter().shown().front().title, "Accept");
        QCOMPARE(f->statusOf(1), 7);
        QCOMPARE(f->statusOf(2), 7);
        QCOMPARE(f->statusOf(3), 4);
        QCOMPARE(f->statusOf(5), 3);
        const auto posted = accounts::postingsOf(db(), 1002);
        QCOMPARE(posted.size(), size_t(1));
        const accounts::Posting &p = posted.front();
        // The dentist amount is the fee received from the schedule line (3000), not the claimed
        // fee.
        QCOMPARE(p.dentist, Money::fromPence(3000));
        QCOMPARE(p.patient, Money());
        QCOMPARE(p.typeRef, 502);
        QCOMPARE(p.course, 702);
        QCOMPARE(p.item, "Patient Payment By DPB for NHS Treatment");
        QCOMPARE(p.type, "NHS Treatment Payment By DPB");
        QCOMPARE(p.costPool, "1021");
        QCOMPARE(p.event, "Paid");
        QCOMPARE(p.paymentMethod, "DBP BACS/Cheque");
        // The posting takes the schedule's return date, not the Today passed to acceptPayments.
        QCOMPARE(p.date, QDate(2026, 12, 1));
        QCOMPARE(p.dentistId, Dentist);
        // Two postings, one for each accepted claim.
        QCOMPARE(postings(), qint64(2));
    }

    void declinedAcceptTakesThePostingsBackAndASecondAcceptPostsOnce()
    {
        paySchedule();
        prompter().answerNo();
        // Declining rolls back the postings, leaves claim 1 at status 3 and leaves no transaction
        // open.
        QCOMPARE(acceptPayments(db(), prompter(), Dentist, Today), AcceptOutcome::Declined);
        QCOMPARE(postings(), qint64(0));
        QCOMPARE(f->statusOf(1), 3);
        QCOMPARE(db().transactionDepth(), 0);

        prompter().answerYes();
        QCOMPARE(acceptPayments(db(), prompter(), Dentist, Today), AcceptOutcome::Accepted);
        QCOMPARE(postings(), qint64(2));
        // Once the claims are at status 7, a later accept finds nothing and posts nothing more.
        QCOMPARE(acceptPayments(db(), prompter(), Dentist, Today), AcceptOutcome::NothingToAccept);
        QCOMPARE(prompter().texts().last(), "No record found to process");
        QCOMPARE(prompter().shown().back().title, "Accept");
        QCOMPARE(postings(), qint64(2));

        // A schedule line arriving later for an accepted claim leaves it accepted.
        storeResponseFile(db(), QStringLiteral("A0DPB101.rcv"),
                          ResponsesFixture::interchange({ResponsesFixture::isp("000001", 4480, 2000)}, "261210"),
                          QDateTime(Today, QTime(9, 0)));
        // This second file is dated 2026-12-10, and claim 1 keeps status 7 even though the charge
        // in it differs.
        QCOMPARE(f->statusOf(1), 7);
        QCOMPARE(acceptPayments(db(), prompter(), Dentist, Today), AcceptOutcome::NothingToAccept);
        QCOMPARE(postings(), qint64(2));
    }

    void acceptOnTwoWorkstationsPostsOnce()
    {
        paySchedule();
        // A second connection to the same database, standing in for another workstation.
        auto other = f->database->connectAgain();
        prompter().answerYes();
        QCOMPARE(acceptPayments(db(), prompter(), Dentist, Today), AcceptOutcome::Accepted);
        // The first accept already moved the claims to status 7, so the second connection finds
        // nothing to post.
        QCOMPARE(acceptPayments(*other, prompter(), Dentist, Today), AcceptOutcome::NothingToAccept);
        QCOMPARE(postings(), qint64(2));
    }

    void aFailedPostingLeavesEveryClaimUnposted()
    {
        // Held for the whole test, because the trigger created below changes the practice's
        // schema.
        const test::ThrowAwayPractice ownPractice(f);
        paySchedule();
        // Both postings are written; marking the claims accepted then fails.
        db().exec(u"CREATE TRIGGER `refuseAccepted` BEFORE UPDATE ON `Claim Header` FOR EACH ROW "
                  u"SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'");
        prompter().answerYes();
        // The DbError reaches the caller, and the postings already written are rolled back with
        // the failed update.
        QVERIFY_THROWS_EXCEPTION(kest::db::DbError, acceptPayments(db(), prompter(), Dentist, Today));
        QCOMPARE(postings(), qint64(0));
        QCOMPARE(f->statusOf(1), 3);
        QCOMPARE(db().transactionDepth(), 0);
    }

    void printsListTheClaimsWithTheirTotals()
    {
        paySchedule();
        const auto document = paidClaimsDocument(db(), QStringLiteral("Claims Reconciled"), paidClaims(db(), Dentist, 3), Today);
        QCOMPARE(document.title, "Claims Reconciled");
        // The first block of the document is expected to be a PrintTable.
        const auto &table = std::get<practice::PrintTable>(document.blocks.front());
        QCOMPARE(table.rows.size(), size_t(2));
        // Columns are claim number, name, fee, charge, charge received, return date and received
        // total, where 44.80 + 25.70 = 70.50.
        QCOMPARE(table.rows.front(), (QStringList{"000001", "Jones  Sian", "45.00", "25.70", "25.70", "01/12/2026", "70.50"}));
        // 70.50 for claim 1 plus 55.70 for claim 2 (30.00 + 25.70) gives 126.20.
        QCOMPARE(table.totals.front(), (QStringList{"Total", "2 claim(s)", "90.00", "51.40", "51.40", "", "126.20"}));
    }
};

KEST_TEST(ReconcileTest)
#include "ReconcileTest.moc"
