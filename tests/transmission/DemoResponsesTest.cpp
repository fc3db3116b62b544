/*
 * Runs the receive path against the demo practice database, which initTestCase creates once for
 * both slots. The first slot checks that dentist 2 has sent, messaged and paid claims, that paid
 * claims have return dates and schedule lines, and that four message types exist. The second slot
 * places the demo's two response files in the receive folder and receives them. It then checks
 * that the files leave the folder, that the listed waiting claims end up paid, and that the
 * expected response and messages are recorded.
 */
#include "practice/WorkstationSettings.h"
#include "transmission/Messages.h"
#include "transmission/Receive.h"
#include "transmission/Reconcile.h"
#include "transmission/ResponseFile.h"
#include "support/TestDatabase.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QTest>
#include <memory>

using namespace kest;
using namespace kest::transmission;

// The demo practice's claims can be followed at once: sent claims with a
// response, paid and disputed claims, messages, and two files waiting in the
// receive folder that pay the waiting claims.
class DemoResponsesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::TestDatabase> demo;
    std::unique_ptr<test::TestServices> services;
    static constexpr int Dentist = 2;
    // Waiting claims of the demo that the waiting schedule pays.
    const QList<int> paidByTheFile{7, 12, 17, 22};

    db::Database &db() { return demo->db(); }
    // Reads a claim's status from Claim Header as an int.
    int statusOf(int claim) { return int(db().scalarInteger(u"SELECT `Status` FROM `Claim Header` WHERE `Claim id` = ?", {claim})); }

private slots:
    void initTestCase()
    {
        demo = std::make_unique<test::TestDatabase>(test::TestDatabase::Content::Demo);
        services = std::make_unique<test::TestServices>(db());
    }
    void cleanupTestCase()
    {
        services.reset();
        demo.reset();
    }

    void theWindowsHaveSomethingToShow()
    {
        const QString contract = dentistContract(db(), Dentist);
        QVERIFY(!sentClaims(db(), Dentist, SentFilter::All).empty());
        QVERIFY(!sentClaims(db(), Dentist, SentFilter::WithMessages).empty());
        QVERIFY(!paidClaims(db(), Dentist, 3).empty());
        QVERIFY(!paidClaims(db(), Dentist, 4).empty());
        for (const PaidClaim &claim : paidClaims(db(), Dentist, 4)) {
            QVERIFY(claim.returnDate.isValid());
            QVERIFY(!scheduleLinesOf(db(), claim.claim).isEmpty());
        }
        QStringList types;
        for (const MessageLine &line : messageLines(db(), contract))
            types += line.type;
        types.removeDuplicates();
        types.sort();
        QCOMPARE(types, (QStringList{"BUL", "ISP", "RSP", "UCI"}));
    }

    void theWaitingFilesPayTheSentClaims()
    {
        for (const int claim : paidByTheFile)
            QCOMPARE(statusOf(claim), 2);
        auto &workstation = services->workstation;
        // The demo's stored defaults for the receive and archive folders must equal the same
        // relative paths that are then written to the workstation settings.
        for (const auto &[item, value] : {std::pair{"FilePathRxTransmission", "receive/"},
                                          std::pair{"FileArchiveRx", "receive/archive/"}})
            QCOMPARE(db().scalar(u"SELECT textvalue FROM tblSysConfig_default WHERE Item = ?", {item}).value_or(QString()),
                     QString::fromLatin1(value));
        workstation.putLocalSetting(ReceiveFolderSetting, QStringLiteral("receive/"), std::nullopt);
        workstation.putLocalSetting(ReceiveArchiveSetting, QStringLiteral("receive/archive/"), std::nullopt);
        placeDemoResponseFiles(workstation);
        const QString incoming = services->folder.filePath(QStringLiteral("receive"));
        QCOMPARE(QDir(incoming).entryList(QDir::Files), (QStringList{"A0DPB901.rcv", "A0DPB902.rcv"}));

        // Both files must be received with no problems; afterwards the folder is empty, each
        // listed claim is in status 3 or 4, and claim 22 is in 4.
        const ReceiveResult result = receiveFiles(db(), receiveFolders(workstation), QDateTime::currentDateTime());
        QVERIFY2(result.problems.isEmpty(), qPrintable(result.problems.join(u'\n')));
        QCOMPARE(result.received, 2);
        QVERIFY(QDir(incoming).entryList(QDir::Files).isEmpty());
        for (const int claim : paidByTheFile)
            QVERIFY(statusOf(claim) == 3 || statusOf(claim) == 4);
        QCOMPARE(statusOf(22), 4);
        QCOMPARE(responsesOf(db(), 27), QStringList{"Item 1501 is not allowed with item 1601 on the same claim"});
        QVERIFY(messagesOf("BUL").contains("Note: December schedule payments will be made on 18/12. "
                                           "Please check your contract details."));
        QVERIFY(messagesOf("UCI").contains("File A0DPB056.Snd Acknowledged: For Site: 10234"));
    }

private:
    // Collects the message texts of one type for the dentist's contract, using the type filter of
    // messageLines.
    QStringList messagesOf(const QString &type)
    {
        QStringList out;
        for (const MessageLine &line : messageLines(db(), dentistContract(db(), Dentist), {.type = type}))
            out += line.message;
        return out;
    }
};

KEST_TEST(DemoResponsesTest)
#include "DemoResponsesTest.moc"
