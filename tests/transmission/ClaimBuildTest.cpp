/*
 * Runs whole claim builds over BuildFixture and checks the file, the database and the messages
 * they leave. Each test gets a fresh fixture in init. cleanup checks that every scripted prompter
 * answer was used before the fixture is dropped. The tests cover the byte-exact worked example,
 * which claims are chosen, fee years, and each failure leaving nothing behind. They also cover
 * recovery from a stopped build and two workstations building at once.
 */
#include "BuildFixture.h"
#include "db/Transaction.h"
#include "support/TestRegistry.h"
#include "transmission/ClaimBuild.h"

#include <QTest>
#include <thread>

using namespace kest;
using namespace kest::transmission;
using test::BuildFixture;

namespace {

// The fixture's values traced: site 12345, clock 240105:0930 and file number 000057 in UNB, and
// claim 1234 as 001234 with pin 4321 and contract AB123456 in UNH. The patient goes in upper case,
// and 25.70 becomes CHX 2570. UNT counts the six segments UNH to UNT, and UNZ counts one message.
const QByteArray WorkedExample = "UNB+UNOA:1+12345+A0DPB+240105:0930+000057+3+++++T'"
                                 "UNH+001234+FP17B:2:::004321+AB123456+'"
                                 "PAT+4857773456+SMITH+JOHN PAUL+M+MR+1 HIGH STREET:::LEEDS:WEST YORKS:LS1 1AA++19700312'"
                                 "TDA+231102:231130:231102+1:::::+:::+'"
                                 "CHX+2570'"
                                 "TST+0101+3000::16:36'"
                                 "UNT+6+001234'"
                                 "UNZ+1+000057'";

void configureWorkstation(test::TestServices &services, const QString &folder)
{
    // Only the folder, the site number and the clock are set for the second workstation's
    // services.
    services.workstation.putLocalSetting(QStringLiteral("FilePathTxTransmission"), folder, std::nullopt);
    services.workstation.putLocalSetting(QStringLiteral("Practice SiteNo"), QStringLiteral("12345"), std::nullopt);
    services.clock.set(QDateTime(QDate(2024, 1, 5), QTime(9, 30)));
}

QStringList claimsOfList(db::Database &db)
{
    QStringList claims;
    // Claim numbers in the build list are zero-padded to six digits, as in "000008".
    for (const db::Row row : db.query(u"SELECT MyClaimNo FROM `TClaimsItemBuild List` ORDER BY MyClaimNo"))
        claims << row.text(u"MyClaimNo");
    return claims;
}

} // namespace

class ClaimBuildTest : public QObject {
    Q_OBJECT
    std::unique_ptr<BuildFixture> f;

    test::ScriptedPrompter &prompter() { return f->services->prompter; }
    qint64 fileCounter() { return practice::getGlobalNumber(f->db(), QStringLiteral("A0DPBx")); }

    // Whatever stopped the build, nothing of it stands.
    void verifyNothingBuilt(qint64 claimNo)
    {
        QCOMPARE(f->filesWritten(), QStringList());
        QCOMPARE(f->statusOf(claimNo), qint64(1));
        QCOMPARE(fileCounter(), qint64(57));
        QCOMPARE(f->db().scalarInteger(u"SELECT COUNT(*) FROM `ClaimBuild`"), qint64(0));
        QCOMPARE(f->db().transactionDepth(), 0);
    }

private slots:
    void init() { f = std::make_unique<BuildFixture>(); }
    void cleanup()
    {
        prompter().verifyAllAnswersUsed();
        f.reset();
    }

    void theWorkedExampleComesOutByteForByte()
    {
        f->addClaim(1234);
        f->addExampleItems(1234);
        const BuildResult result = buildClaimsSend(f->services->services, BuildFixture::Dentist);
        QVERIFY(result.built);
        QCOMPARE(result.claims, 1);
        // The file name is A0DPB followed by the three-digit file number. After the build the
        // counter moves on to 58.
        QCOMPARE(f->filesWritten(), QStringList{"A0DPB057.snd"});
        QCOMPARE(f->fileText(QStringLiteral("A0DPB057.snd")), WorkedExample);
        QCOMPARE(prompter().texts(), QStringList{"Encoding Complete"});

        // The claim moves from status 1 to 2. Its ClaimBuild row records file 57, serial 1 and the
        // clock's date.
        QCOMPARE(f->statusOf(1234), qint64(2));
        QCOMPARE(fileCounter(), qint64(58));
        const db::ResultSet built = f->db().query(u"SELECT * FROM `ClaimBuild`");
        QCOMPARE(built.rowCount(), 1);
        QCOMPARE(built.first().integer(u"ClaimNo"), qint64(1234));
        QCOMPARE(built.first().integer(u"FileNo"), qint64(57));
        QCOMPARE(built.first().integer(u"SerialNo"), qint64(1));
        QCOMPARE(built.first().date(u"BuildDate"), QDate(2024, 1, 5));
        // The build list keeps its coded columns and its money in pence.
        const db::ResultSet list = f->db().query(u"SELECT * FROM `TClaimsItemBuild List`");
        QCOMPARE(list.first().text(u"TypeStr"), QStringLiteral("1:::::"));
        QCOMPARE(list.first().text(u"TntArrangement"), QStringLiteral(":::"));
        QCOMPARE(list.first().integer(u"RemissionCode"), qint64(0));
        QCOMPARE(list.first().money(u"Patient Charges"), Money::fromPounds(2570));
        QCOMPARE(list.first().money(u"ScaleFee"), Money::fromPounds(6000));
    }

    void aBuildCarriesOnlyItsDentistsSelectedClaims()
    {
        // Claim 8 belongs to the other dentist, 9 has status 0, and 10 is void. Only 7 goes into
        // the Dentist's build.
        f->addClaim(7);
        f->addClaim(8, BuildFixture::OtherDentist);
        f->addClaim(9, BuildFixture::Dentist, 0);
        f->addClaim(10, BuildFixture::Dentist, 1, 1);
        // Preparing the list for the other dentist picks only claim 8. The Dentist's build that
        // follows still writes only claim 7.
        QCOMPARE(prepareBuildList(f->db(), BuildFixture::OtherDentist, BuildKind::Claims), 1);
        QCOMPARE(claimsOfList(f->db()), QStringList{"000008"});
        QVERIFY(buildClaimsSend(f->services->services, BuildFixture::Dentist).built);
        const QByteArray text = f->fileText(QStringLiteral("A0DPB057.snd"));
        // UNZ+1 shows the file holds just the one message.
        QVERIFY(text.contains("UNH+000007+") && text.endsWith("UNZ+1+000057'"));
        QCOMPARE(f->statusOf(7), qint64(2));
        QCOMPARE(f->statusOf(8), qint64(1));
        QCOMPARE(f->statusOf(9), qint64(0));
        QCOMPARE(f->statusOf(10), qint64(1));
        prompter().clear();
    }

    // Each claim is coded from the fee year of its acceptance date.
    void eachClaimTakesTheFeeYearOfItsAcceptance()
    {
        // The 2022 table puts code 3000 in category A. Claim 8, accepted in 2022, gets its 3000
        // item without tooth positions, between messages 8 and 9.
        f->db().exec(u"CREATE TABLE `FeeScales2022` LIKE `FeeScales`");
        f->db().exec(u"INSERT INTO `FeeScales2022` (`Code`, `Type`, `Cat Code`) VALUES ('0101', '0', 'A'), "
                     u"('3000', '0', 'A')");
        for (qint64 claim : {7, 8, 9}) {
            f->addClaim(claim);
            f->addExampleItems(claim);
        }
        f->db().exec(u"UPDATE `Claim Header` SET `Acceptance Date` = '2022-11-02' WHERE `Claim id` = 8");
        QVERIFY(buildClaimsSend(f->services->services, BuildFixture::Dentist).built);
        const QByteArray text = f->fileText(QStringLiteral("A0DPB057.snd"));
        QCOMPARE(text.count("TST+0101+3000::16:36'"), qsizetype(2));
        QCOMPARE(text.count("TST+0101+3000'"), qsizetype(1));
        QVERIFY(text.indexOf("TST+0101+3000'") > text.indexOf("UNH+000008+"));
        QVERIFY(text.indexOf("TST+0101+3000'") < text.indexOf("UNH+000009+"));
        prompter().clear();
    }

    void withNothingSelectedNothingIsBuilt()
    {
        // Only a claim with status 0, so there is nothing to build. No file is written and the
        // counter stays at 57.
        f->addClaim(7, BuildFixture::Dentist, 0);
        QVERIFY(!buildClaimsSend(f->services->services, BuildFixture::Dentist).built);
        QCOMPARE(prompter().texts(), QStringList{"No patient record found to build"});
        QCOMPARE(prompter().shown().front().title, QStringLiteral("Build Transmission file"));
        QCOMPARE(f->filesWritten(), QStringList());
        QCOMPARE(fileCounter(), qint64(57));
    }

    void thePlaceholderSiteNumberStopsTheBuild()
    {
        f->addClaim(7);
        // A placeholder text as the site number is refused before anything is built.
        f->services->workstation.putLocalSetting(QStringLiteral("Practice SiteNo"), QStringLiteral("Site No"),
                                                 std::nullopt);
        QVERIFY(!buildClaimsSend(f->services->services, BuildFixture::Dentist).built);
        QCOMPARE(prompter().texts(),
                 (QStringList{"Incorrect Practice Site Number. Please enter correct Practice Site Number. ie goto "
                              "Patient Treatment, Utilities",
                              "Encoding errors encountered. No claims encoded."}));
        verifyNothingBuilt(7);
    }

    // The file is complete before the claims are marked; marking fails half-way
    // (`Claim Header` is marked, the send screen's copy cannot be).
    void aFailureAfterWritingLeavesNoFileAndNoTrace()
    {
        f->addClaim(7);
        // With this column gone, marking the send screen's copy fails after the file is written.
        f->db().exec(u"ALTER TABLE `claimheadertemp` DROP COLUMN `void`");
        QVERIFY(!buildClaimsSend(f->services->services, BuildFixture::Dentist).built);
        QCOMPARE(prompter().texts().size(), 2);
        QVERIFY(prompter().texts().front().contains(QStringLiteral("void")));
        QCOMPARE(prompter().texts().back(), QStringLiteral("Encoding errors encountered. No claims encoded."));
        verifyNothingBuilt(7);
    }

    // A build stopped between its commit and naming its file left the whole
    // file under its temporary name; one stopped before its commit left part
    // of a file no build stands behind. The next build names the first and
    // removes the second, even when it has nothing to build itself.
    void theNextBuildFinishesWhatAStoppedBuildLeft_data()
    {
        QTest::addColumn<bool>("anythingToBuild");
        QTest::newRow("with claims") << true;
        QTest::newRow("without claims") << false;
    }
    void theNextBuildFinishesWhatAStoppedBuildLeft()
    {
        QFETCH(bool, anythingToBuild);
        // Writes a file straight into the transmission folder, as a stopped build would have left
        // it.
        const auto leave = [this](const char *name, const QByteArray &text) {
            QFile file(QDir(f->transmission.path()).filePath(QLatin1String(name)));
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
        };
        leave("A0DPB050.snd-a1B2c3.part", "UNB+the whole file'");
        // A ClaimBuild row for file 50 marks that build as committed, so its .part file is the
        // whole file and gets its real name. The 057 part has no such row and is removed.
        f->db().exec(u"INSERT INTO `ClaimBuild` (`ClaimNo`, `FileNo`) VALUES (3, 50)");
        leave("A0DPB057.snd-d4E5f6.part", "UNB+half a fi");
        f->addClaim(7, BuildFixture::Dentist, anythingToBuild ? 1 : 0);
        // With no claim to build, the build reports nothing built, but the leftovers are still
        // dealt with.
        QCOMPARE(buildClaimsSend(f->services->services, BuildFixture::Dentist).built, anythingToBuild);
        QCOMPARE(f->fileText(QStringLiteral("A0DPB050.snd")), QByteArray("UNB+the whole file'"));
        if (anythingToBuild) {
            // The new build still takes number 57, because the counter never moved past it.
            QCOMPARE(f->filesWritten(), (QStringList{"A0DPB050.snd", "A0DPB057.snd"}));
            QVERIFY(f->fileText(QStringLiteral("A0DPB057.snd")).contains("UNH+000007+"));
        } else {
            QCOMPARE(f->filesWritten(), QStringList{"A0DPB050.snd"});
        }
        prompter().clear();
    }

    void aMissingTransmissionFolderIsNamed()
    {
        f->addClaim(7);
        // A folder that does not exist, named in the first message.
        f->services->workstation.putLocalSetting(QStringLiteral("FilePathTxTransmission"),
                                                 f->transmission.path() + QStringLiteral("/gone/"), std::nullopt);
        QVERIFY(!buildClaimsSend(f->services->services, BuildFixture::Dentist).built);
        QVERIFY(prompter().texts().front().contains(QStringLiteral("FilePathTxTransmission")));
        prompter().clear();
        verifyNothingBuilt(7);
    }

    // Two workstations: each has its own build list, and the second build
    // waits for the file number the first holds, then takes it.
    void twoWorkstationsBuildAtOnce()
    {
        f->addClaim(7);
        f->addClaim(8, BuildFixture::OtherDentist);
        f->addExampleItems(8);
        // A second connection with its own services stands in for another workstation on the same
        // database.
        const std::unique_ptr<db::Database> secondDb = f->database->connectAgain();
        test::TestServices second(*secondDb);
        configureWorkstation(second, f->transmission.path());

        QCOMPARE(prepareBuildList(f->db(), BuildFixture::Dentist, BuildKind::Claims), 1);
        // Holding a transaction that has reserved the file number locks the counter row, so the
        // second build must wait for it.
        auto held = std::make_unique<db::Transaction>(f->db());
        practice::reserveGlobalCounterBlock(f->db(), QStringLiteral("A0DPBx"), 1);
        BuildResult secondResult;
        std::thread other([&] {
            // The other thread gets its own database thread before it uses the connection.
            db::DatabaseThread thread;
            secondResult = buildClaimsSend(second.services, BuildFixture::OtherDentist);
        });
        bool waited = false;
        // Polls for up to 100 × 200 ms, 20 seconds, until InnoDB shows a transaction waiting on a
        // lock.
        for (int i = 0; i < 100 && !waited; ++i) {
            QTest::qWait(200);
            waited = f->db().scalarInteger(u"SELECT COUNT(*) FROM information_schema.INNODB_TRX "
                                           u"WHERE trx_state = 'LOCK WAIT'") > 0;
        }
        // Destroying the transaction without committing it frees the row, and the counter stays at
        // 57.
        held.reset(); // the first workstation gives its number back
        // Joined before reading secondResult, which the thread writes.
        other.join();
        QVERIFY(waited);
        QVERIFY(secondResult.built);
        QCOMPARE(second.prompter.texts(), QStringList{"Encoding Complete"});
        QVERIFY(f->fileText(QStringLiteral("A0DPB057.snd")).contains("UNH+000008+"));
        QVERIFY(!f->fileText(QStringLiteral("A0DPB057.snd")).contains("UNH+000007+"));
        // The second build took claim 8 and file 57, and the first workstation's own list still
        // holds claim 7.
        QCOMPARE(claimsOfList(f->db()), QStringList{"000007"});

        QVERIFY(buildClaimsSend(f->services->services, BuildFixture::Dentist).built);
        // The first workstation then builds file 58, which leaves the counter at 59.
        QCOMPARE(f->filesWritten(), (QStringList{"A0DPB057.snd", "A0DPB058.snd"}));
        QVERIFY(f->fileText(QStringLiteral("A0DPB058.snd")).contains("UNH+000007+"));
        QCOMPARE(f->statusOf(7), qint64(2));
        QCOMPARE(f->statusOf(8), qint64(2));
        QCOMPARE(fileCounter(), qint64(59));
        prompter().clear();
    }
};

KEST_TEST(ClaimBuildTest)
#include "ClaimBuildTest.moc"
