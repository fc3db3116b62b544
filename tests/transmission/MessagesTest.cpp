/*
 * Checks the message list built from a stored response file: ordering and filtering by type,
 * schedule serial and claim; stepping with nextLine; archiving; confirmed deletion; returning a
 * claim to reconcile; printing; and patient names. One ResponsesFixture serves the whole class.
 * init clears it before each test, so every test calls receive() first. Prompts go to a scripted
 * prompter, and cleanup checks that every queued answer was used, so each test must queue exactly
 * the answers it consumes.
 */
#include "transmission/Messages.h"
#include "transmission/ResponseFile.h"
#include "support/TestRegistry.h"
#include "ResponsesFixture.h"

#include <QTest>
#include <memory>

using namespace kest;
using namespace kest::transmission;
using test::ResponsesFixture;

namespace {

// A fixed time passed to storing and printing, so results do not depend on the clock.
const QDateTime Now(QDate(2026, 12, 4), QTime(10, 30));

// Keeps only the message texts in list order, so comparisons also check the ordering.
QStringList messagesOf(const std::vector<MessageLine> &lines)
{
    QStringList out;
    for (const auto &line : lines)
        out += line.message;
    return out;
}

} // namespace

class MessagesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<ResponsesFixture> f;

    db::Database &db() { return f->db(); }
    test::ScriptedPrompter &prompter() { return f->services->prompter; }
    const QString contract = QString::fromLatin1(ResponsesFixture::DentistContract);

    // Lines of this dentist's contract, of another contract and of every contract.
    void receive()
    {
        // The Response table maps code A1 to text in which < is replaced by the item, so item 0101
        // becomes "Item 0101 refused". The file mixes two lines for this contract, one for the
        // contract ZZ999999, a schedule dated 0312 with a PAID line for claim 77, and a bulletin.
        f->addClaim({.number = 1234, .surname = QStringLiteral("Jones")});
        f->addClaim({.number = 77, .status = 4});
        db().exec(u"INSERT INTO `Response` (`Code`, `Message`) VALUES ('A1', 'Item < refused'), ('OK', 'Yes')");
        storeResponseFile(db(), QStringLiteral("A0DPB200.rcv"),
                          ResponsesFixture::interchange({
                              QStringLiteral("RSP+AB123456+001234+A1+0101'"),
                              QStringLiteral("RSP+AB123456+001234+OK'"),
                              QStringLiteral("RSP+ZZ999999+000077+A1+2701'"),
                              QStringLiteral("UNH+9+SCH+AB123456'SDL+AB123456+0312'"),
                              ResponsesFixture::isp("000077", 4480, 2000, "PAID"),
                              QStringLiteral("UNT+3+9'"),
                              QStringLiteral("BUL+Fees change soon'"),
                          }),
                          Now);
    }

private slots:
    void initTestCase() { f = std::make_unique<ResponsesFixture>(); }
    void cleanupTestCase() { f.reset(); }
    void init() { f->clear(); }
    void cleanup() { f->services->prompter.verifyAllAnswersUsed(); }

    // The ZZ999999 refusal and the short "Yes" are missing, and the bulletin comes first. The
    // schedule date 0312 is shown as "Payments will be made on 03/12". The bulletin's contract is
    // "0", and its serial is the schedule's 000321.
    void theDentistsLinesAndThoseForEveryoneNewestFirstNeverTheShortOnes()
    {
        receive();
        QCOMPARE(dentistContract(db(), ResponsesFixture::Dentist), contract);
        // "Yes" has 3 characters and the ISP line "PAID" 4.
        QCOMPARE(messagesOf(messageLines(db(), contract)),
                 (QStringList{"Fees change soon", "PAID", "Payments will be made on 03/12", "Item 0101 refused"}));
        const MessageLine newest = messageLines(db(), contract).front();
        QCOMPARE(newest.type, "BUL");
        QCOMPARE(newest.contract, "0");
        QCOMPARE(newest.serialNo, "000321");
    }

    // Filtering by serial 000321 returns all four lines. Claim 77 returns only PAID, because its
    // other line belongs to another contract. Unknown serials and type names give empty results.
    void filtersByTypeScheduleAndClaim()
    {
        receive();
        QCOMPARE(messagesOf(messageLines(db(), contract, {.type = messageTypeOf("Response")})),
                 QStringList{"Item 0101 refused"});
        QCOMPARE(messagesOf(messageLines(db(), contract, {.type = messageTypeOf("Service Payment")})), QStringList{"PAID"});
        QCOMPARE(messageLines(db(), contract, {.serialNo = "000321"}).size(), size_t(4));
        QVERIFY(messageLines(db(), contract, {.serialNo = "000999"}).empty());
        QCOMPARE(messagesOf(messageLines(db(), contract, {.claim = 77})), QStringList{"PAID"});
        QCOMPARE(scheduleNumbers(db()), QStringList{"000321"});
        QCOMPARE(messageTypeNames(),
                 (QStringList{"Response", "Service Payment", "Bulletin", "Acknowledgement", "Payment Schedule"}));
        QCOMPARE(messageTypeName("UCI"), "Acknowledgement");
        QCOMPARE(messageTypeOf("Nothing"), QString());
    }

    // nextLine moves to the following id. On the last line it stays there, an unknown id such as
    // -1 gives the first line, and an empty list gives nothing. The queued No makes the first
    // delete return false and keep the line, and the Yes makes the second delete go ahead.
    void steppingArchivingAndDeleting()
    {
        receive();
        auto lines = messageLines(db(), contract);
        QCOMPARE(nextLine(lines, lines[0].id)->id, lines[1].id);
        QCOMPARE(nextLine(lines, lines.back().id)->id, lines.back().id);
        QCOMPARE(nextLine(lines, -1)->id, lines[0].id);
        QVERIFY(!nextLine({}, 1));

        archiveMessage(db(), lines[0].id);
        prompter().answerNo().answerYes();
        QVERIFY(!deleteMessage(db(), prompter(), lines[1].id));
        QVERIFY(deleteMessage(db(), prompter(), lines[1].id));
        QCOMPARE(prompter().texts().front(), "Are you sure you wish to delete this message?");
        QCOMPARE(prompter().shown().front().title, "Delete");
        QCOMPARE(messagesOf(messageLines(db(), contract)),
                 (QStringList{"Payments will be made on 03/12", "Item 0101 refused"}));
    }

    // After Yes, claim 77 moves from status 4 to 3. Once the status is 7 the return is refused
    // even after Yes, the status stays 7, and the refusal is the last text shown.
    void aClaimReturnsToReconcileUnlessItWasPosted()
    {
        receive();
        MessageLine line;
        line.claimNo = QStringLiteral("000077");
        prompter().answerYes();
        QVERIFY(returnToReconcile(db(), prompter(), line));
        QCOMPARE(prompter().texts(), QStringList{"Claim will re-appear in Reconcile. Do you wish to continue?"});
        QCOMPARE(f->statusOf(77), 3);

        db().exec(u"UPDATE `Claim Header` SET `Status` = 7 WHERE `Claim id` = 77");
        prompter().answerYes();
        QVERIFY(!returnToReconcile(db(), prompter(), line));
        QCOMPARE(f->statusOf(77), 7);
        QVERIFY(prompter().texts().last().startsWith("Claim 000077 cannot re-appear in Reconcile"));
    }

    // Yes prints only the current line, here the newest (the bulletin). No prints every line of
    // the Response type.
    void printsTheCurrentLineOrEveryResponse_data()
    {
        QTest::addColumn<bool>("current");
        QTest::addColumn<QStringList>("printed");
        QTest::newRow("current") << true << QStringList{"Fees change soon"};
        QTest::newRow("all responses") << false << QStringList{"Item 0101 refused"};
    }
    void printsTheCurrentLineOrEveryResponse()
    {
        QFETCH(bool, current);
        QFETCH(QStringList, printed);
        receive();
        current ? prompter().answerYes() : prompter().answerNo();
        const auto document = messagesDocumentToPrint(db(), prompter(), contract, messageLines(db(), contract).front(), Now);
        QCOMPARE(prompter().shown().front().text, "Print Current? No to print All Messages");
        QCOMPARE(prompter().shown().front().title, "Print Message");
        QVERIFY(document);
        // The last block is the message table, and each row's last cell holds the message.
        const auto &table = std::get<practice::PrintTable>(document->blocks.back());
        QStringList messages;
        for (const auto &row : table.rows)
            messages += row.last();
        QCOMPARE(messages, printed);
        prompter().answerCancel();
        // Cancel with no current line produces no document.
        QVERIFY(!messagesDocumentToPrint(db(), prompter(), contract, std::nullopt, Now));
    }

    // The name comes from the fixture's patient for claim 1234, and an unknown claim gives an
    // empty string.
    void thePatientOfAMessage()
    {
        receive();
        QCOMPARE(claimPatientTitleName(db(), 1234), "Mrs Sian Jones");
        QCOMPARE(claimPatientTitleName(db(), 4321), QString());
    }
};

KEST_TEST(MessagesTest)
#include "MessagesTest.moc"
