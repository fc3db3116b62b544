/*
 * Exercises the send-list logic behind claim transmission. ClaimsSendTest builds a fresh fixture
 * for every slot. Its init seeds four claims: three for the main dentist in status 0 or 1, and one
 * for the other dentist. It then refills each dentist's send copies, so every slot starts from the
 * same lists, and listed() and copyStatus() read those copies back. ClaimsTransmitTest instead
 * shares one fixture across all its slots and checks PIN comparison, the dentist list, and which
 * external program transmit starts for the workstation settings. Both classes script prompt
 * answers and check in cleanup that every scripted answer was used.
 */
#include "BuildFixture.h"
#include "support/TestRegistry.h"
#include "transmission/ClaimBuildReview.h"
#include "transmission/ClaimsSend.h"
#include "transmission/ClaimsTransmit.h"

#include <QTest>

using namespace kest;
using namespace kest::transmission;
using test::BuildFixture;

namespace {

// Reduces send lines to their claim texts, in order, so a whole list can be compared in one
// QCOMPARE; an empty input gives an empty list.
QStringList claimTexts(const std::vector<SendLine> &lines)
{
    QStringList texts;
    for (const SendLine &line : lines)
        texts << line.claimText;
    return texts;
}

} // namespace

class ClaimsSendTest : public QObject {
    Q_OBJECT
    std::unique_ptr<BuildFixture> f;

    db::Database &db() { return f->db(); }
    test::ScriptedPrompter &prompter() { return f->services->prompter; }
    // Defaults to the fixture's main dentist; the list is read from the database on each call, so
    // it reflects any refill or move made before.
    QStringList listed(SendList list, int dentist = BuildFixture::Dentist)
    {
        return claimTexts(sendList(db(), dentist, list));
    }
    // Reads one column of a claim's send copy in claimheadertemp rather than Claim Header,
    // returning -1 when the claim has no copy; the column name is pasted into the SQL text, not
    // bound, so only fixed column names are passed.
    qint64 copyStatus(qint64 claimNo, const char *column)
    {
        return db().scalarInteger(QStringLiteral("SELECT `%1` FROM `claimheadertemp` WHERE `Claim id` = ?")
                                      .arg(QLatin1String(column)),
                                  {claimNo}, -1);
    }

private slots:
    // Claims 1 and 2 start waiting (status 0) and claim 3 selected (status 1) for the main
    // dentist, and claim 4 belongs to the other dentist; both refills are needed because the lists
    // read the copies, not Claim Header.
    void init()
    {
        f = std::make_unique<BuildFixture>();
        f->addClaim(1, BuildFixture::Dentist, 0);
        f->addClaim(2, BuildFixture::Dentist, 0);
        f->addClaim(3, BuildFixture::Dentist, 1);
        f->addClaim(4, BuildFixture::OtherDentist, 0);
        refillSendCopies(db(), BuildFixture::Dentist);
        refillSendCopies(db(), BuildFixture::OtherDentist);
    }
    void cleanup()
    {
        // Fails the slot if a scripted answer was left unused, then drops the fixture so the next
        // slot gets a new database.
        prompter().verifyAllAnswersUsed();
        f.reset();
    }

    void eachDentistSeesOnlyTheirClaims()
    {
        QCOMPARE(listed(SendList::Waiting), (QStringList{"000001", "000002"}));
        QCOMPARE(listed(SendList::Selected), QStringList{"000003"});
        QCOMPARE(listed(SendList::Waiting, BuildFixture::OtherDentist), QStringList{"000004"});
        // Refilling one dentist's copy leaves the other's alone.
        refillSendCopies(db(), BuildFixture::Dentist);
        QCOMPARE(listed(SendList::Waiting, BuildFixture::OtherDentist), QStringList{"000004"});
        // Claim 3 is the only selected line; its scale fee of 60 is what the later totals add up.
        const SendLine line = sendList(db(), BuildFixture::Dentist, SendList::Selected).front();
        QCOMPARE(line.names, QStringLiteral("Smith  John Paul"));
        QCOMPARE(line.scaleFee, Money::fromPounds(60));
    }

    void aVersionThatMayNotBeSentIsNotListed()
    {
        // Changing Claim Header alone leaves the copy as it was, so it is the refill that removes
        // claim 1 from the waiting list.
        db().exec(u"UPDATE `Claim Header` SET `version no` = '9' WHERE `Claim id` = 1");
        refillSendCopies(db(), BuildFixture::Dentist);
        QCOMPARE(listed(SendList::Waiting), QStringList{"000002"});
    }

    void selectingAndDeselectingMoveBothCopies()
    {
        // Claim 4 belongs to the other dentist, so only claim 1 moves and the count is 1; both the
        // claim and its copy change, so the list shows it without a refill, and the selected total
        // is 60 + 60 = 120 from claims 1 and 3.
        QCOMPARE(moveClaims(db(), BuildFixture::Dentist, {1, 4}, SendList::Waiting), 1);
        QCOMPARE(f->statusOf(1), qint64(1));
        QCOMPARE(f->statusOf(4), qint64(0));
        QCOMPARE(listed(SendList::Selected), (QStringList{"000001", "000003"}));
        QCOMPARE(scaleFeeTotal(sendList(db(), BuildFixture::Dentist, SendList::Selected)), Money::fromPounds(120));
        // Moving back from Selected returns claim 3's copy to status 0, and the waiting list then
        // holds claims 2 and 3.
        QCOMPARE(moveClaims(db(), BuildFixture::Dentist, {3}, SendList::Selected), 1);
        QCOMPARE(copyStatus(3, "Status"), qint64(0));
        QCOMPARE(listed(SendList::Waiting), (QStringList{"000002", "000003"}));
    }

    // A claim sent from another workstation meanwhile is not selected again.
    void onlyClaimsStillWaitingAreSelected()
    {
        // Claim 2 is marked sent in Claim Header only; moveClaims still moves just claim 1, and
        // claim 2's copy picks up status 2 instead of being selected.
        db().exec(u"UPDATE `Claim Header` SET `Status` = 2 WHERE `Claim id` = 2");
        QCOMPARE(moveClaims(db(), BuildFixture::Dentist, {1, 2}, SendList::Waiting), 1);
        QCOMPARE(f->statusOf(2), qint64(2));
        QCOMPARE(copyStatus(2, "Status"), qint64(2));
        QCOMPARE(listed(SendList::Selected), (QStringList{"000001", "000003"}));
    }

    void selectingByAgeTakesOnlyOlderClaims()
    {
        // With a 30-day limit, claim 1 at 31 days old is selected while claim 2 at exactly 30 days
        // stays waiting, so only claims strictly older than the limit are taken, and the count is
        // 1.
        const QDate today(2024, 1, 5);
        db().exec(u"UPDATE `Claim Header` SET `Completion Date` = ? WHERE `Claim id` = 1", {today.addDays(-31)});
        db().exec(u"UPDATE `Claim Header` SET `Completion Date` = ? WHERE `Claim id` = 2", {today.addDays(-30)});
        refillSendCopies(db(), BuildFixture::Dentist);
        QCOMPARE(selectByAge(db(), BuildFixture::Dentist, 30, today), 1);
        QCOMPARE(listed(SendList::Selected), (QStringList{"000001", "000003"}));
        QCOMPARE(listed(SendList::Waiting), QStringList{"000002"});
        // With no setting stored, the default number of days offered is 0.
        QCOMPARE(defaultSelectionDays(db()), 0);
    }

    void deletingAsksThenVoidsBothCopies()
    {
        // Answering No leaves everything in place and makes deleteClaims return false.
        prompter().answerNo();
        QVERIFY(!deleteClaims(f->services->services, BuildFixture::Dentist, {1}));
        QCOMPARE(listed(SendList::Waiting), (QStringList{"000001", "000002"}));
        prompter().answerYes();
        // Claims 1 and 3 are voided in Claim Header and in their copies, which empties the
        // selected list; an empty list totals to a default Money.
        QVERIFY(deleteClaims(f->services->services, BuildFixture::Dentist, {1, 3}));
        QCOMPARE(prompter().shown().back().title, QStringLiteral("Delete Item(s)"));
        QCOMPARE(prompter().shown().back().kind, test::ScriptedPrompter::Kind::BeforeRemoving);
        QCOMPARE(db().scalarInteger(u"SELECT `void` FROM `Claim Header` WHERE `Claim id` = 1"), qint64(1));
        QCOMPARE(copyStatus(1, "void"), qint64(1));
        QCOMPARE(copyStatus(3, "void"), qint64(1));
        QCOMPARE(listed(SendList::Waiting), QStringList{"000002"});
        QCOMPARE(listed(SendList::Selected), QStringList());
        QCOMPARE(scaleFeeTotal(sendList(db(), BuildFixture::Dentist, SendList::Selected)), Money());
    }

    void sentClaimsOverdueForTheScheduleAreRaisedOnOpening()
    {
        // Claim 3 is sent with a build 45 days old, which does not count as overdue, so
        // askOnOpening returns false; at 46 days it does count, so the limit is more than 45 days.
        const QDate today = f->services->clock.today();
        db().exec(u"UPDATE `Claim Header` SET `Status` = 2 WHERE `Claim id` = 3");
        db().exec(u"INSERT INTO `ClaimBuild` (`ClaimNo`, `BuildDate`, `FileNo`) VALUES (3, ?, 5)", {today.addDays(-45)});
        QVERIFY(!hasOverdueSentClaims(db(), BuildFixture::Dentist, today));
        QVERIFY(!askOnOpening(f->services->services, BuildFixture::Dentist));
        db().exec(u"UPDATE `ClaimBuild` SET `BuildDate` = ?", {today.addDays(-46)});
        // The overdue claim belongs to the main dentist, so the other dentist has none.
        QVERIFY(!hasOverdueSentClaims(db(), BuildFixture::OtherDentist, today));
        prompter().answerYes();
        QVERIFY(askOnOpening(f->services->services, BuildFixture::Dentist));
        QCOMPARE(prompter().shown().back().title, QStringLiteral("Claims Not on last payment schedule"));
    }

    void dueAppointmentsJoinOrMakeAssessmentClaims()
    {
        const QDate today = f->services->clock.today();
        // Patient 200 already has assessment claim 20 in status 10 for the main dentist, while
        // patient 201 has no claim; the next claim number is set to 30 so the new claim's id is
        // known.
        db().exec(u"INSERT INTO `Employee Data` (`Payroll ID`, `Type`, `Title`, `Forenames`, `Surname`, `Sex`, "
                  u"`Date of Birth`) VALUES (200, 'Patient', 'Ms', 'Ann', 'O''Hara', 'Female', '1990-01-01'), "
                  u"(201, 'Patient', 'Mr', 'Ben', 'Lee', 'Male', '1985-01-01')");
        db().exec(u"INSERT INTO `Claim Header` (`Claim id`, `Status`, `Dentist Name`, `PatientNu`, FormUsed) "
                  u"VALUES (20, 10, ?, 200, 'BCDS1')",
                  {BuildFixture::Dentist});
        practice::setGlobalText(db(), QStringLiteral("ClaimNo"), QStringLiteral("Next claim number"), 30);
        // Three appointments fall on or before today (one for patient 200, two past ones for 201)
        // and one falls tomorrow, so three are due for the main dentist and none for the other.
        db().exec(u"INSERT INTO `tblappt_oha` (`patid`, `dentistid`, `apptdate`) VALUES (200, ?, ?), (201, ?, ?), "
                  u"(201, ?, ?), (201, ?, ?)",
                  {BuildFixture::Dentist, today, BuildFixture::Dentist, today.addDays(-3), BuildFixture::Dentist,
                   today.addDays(-1), BuildFixture::Dentist, today.addDays(1)});
        QCOMPARE(dueAppointments(db(), BuildFixture::Dentist, today), 3);
        QCOMPARE(dueAppointments(db(), BuildFixture::OtherDentist, today), 0);

        // Declining shows the appointment prompt and leaves all three appointments due.
        prompter().answerNo();
        QVERIFY(!askOnOpening(f->services->services, BuildFixture::Dentist));
        QCOMPARE(prompter().shown().back().title, QStringLiteral("Appointment for Transmission found"));
        QCOMPARE(dueAppointments(db(), BuildFixture::Dentist, today), 3);

        prompter().answerYes();
        // Accepting attaches each due appointment to a claim: patient 200's joins claim 20,
        // patient 201's earlier one creates claim 30, and the later one joins it; rows are read in
        // insertion order by id.
        askOnOpening(f->services->services, BuildFixture::Dentist);
        QCOMPARE(dueAppointments(db(), BuildFixture::Dentist, today), 0);
        const db::ResultSet appointments =
            db().query(u"SELECT `patid`, `clrn`, `status` FROM `tblappt_oha` ORDER BY `id`");
        QCOMPARE(appointments.row(0).integer(u"clrn"), qint64(20));
        QCOMPARE(appointments.row(1).integer(u"clrn"), qint64(30)); // a new claim for the patient ...
        QCOMPARE(appointments.row(2).integer(u"clrn"), qint64(30)); // ... which their next appointment joins
        QCOMPARE(appointments.row(3).integer(u"status"), qint64(0)); // tomorrow's waits
        // The new claim has status 10, form BCDS1 and version 1, and takes its surname and sex
        // from Employee Data, with the sex cut to one letter.
        const db::ResultSet made = db().query(u"SELECT * FROM `Claim Header` WHERE `Claim id` = 30");
        QCOMPARE(made.rowCount(), 1);
        QCOMPARE(made.first().integer(u"Status"), qint64(10));
        QCOMPARE(made.first().text(u"FormUsed"), QStringLiteral("BCDS1"));
        QCOMPARE(made.first().text(u"version no"), QStringLiteral("1"));
        QCOMPARE(made.first().text(u"PSurname"), QStringLiteral("Lee"));
        QCOMPARE(made.first().text(u"PSex"), QStringLiteral("M"));
        QCOMPARE(made.first().integer(u"Dentist Name"), qint64(BuildFixture::Dentist));
        refillSendCopies(db(), BuildFixture::Dentist);
        QCOMPARE(listed(SendList::AssessmentWaiting), QStringList{"000030"}); // 20 has no version
    }

    void aBuiltFileCanBeReviewedAndSentAgain()
    {
        // Claims 1 and 2 were built into file 56 and claim 3 into file 57; claim 1 is then set to
        // sent (2), claim 2 to paid (3) and claim 3 to selected (1).
        db().exec(u"INSERT INTO `ClaimBuild` (`ClaimNo`, `SerialNo`, `BuildDate`, `FileNo`) VALUES "
                  u"(1, 4, '2024-01-02', 56), (2, 4, '2024-01-02', 56), (3, 5, '2024-01-03', 57)");
        db().exec(u"UPDATE `Claim Header` SET `Status` = CASE `Claim id` WHEN 1 THEN 2 WHEN 2 THEN 3 ELSE 1 END");
        // File numbers come newest first.
        QCOMPARE(builtFileNumbers(db()), (std::vector<qint64>{57, 56}));
        const std::vector<BuiltClaim> file = claimsOfFile(db(), 56);
        QCOMPARE(file.size(), size_t(2));
        // The first claim of file 56 is claim 1, still in status 2.
        QCOMPARE(file.front().status, 2);
        QCOMPARE(reselectFile(db(), 56), 1); // the paid claim stays paid
        QCOMPARE(f->statusOf(1), qint64(1));
        QCOMPARE(f->statusOf(2), qint64(3));
        // Marking file 57 sent turns claim 3 from selected (1) to sent (2).
        QCOMPARE(markFileSent(db(), 57), 1);
        QCOMPARE(f->statusOf(3), qint64(2));
        // Details come as label/value pairs: entry 3 names the file built from the file number,
        // and entry 2 gives the build date as day/month/year; claim 4 has no ClaimBuild row, so it
        // gets no details.
        const auto details = claimBuildDetails(db(), 3);
        QVERIFY(details);
        QCOMPARE(details->at(3), (std::pair<QString, QString>{"File No", "A0DPB057.snd"}));
        QCOMPARE(details->at(2).second, QStringLiteral("03/01/2024"));
        QVERIFY(!claimBuildDetails(db(), 4));
    }
};

// The claims window's checks and hand-overs: one practice for the whole class.
class ClaimsTransmitTest : public QObject {
    Q_OBJECT
    std::unique_ptr<BuildFixture> f;

    db::Database &db() { return f->db(); }
    test::ScriptedPrompter &prompter() { return f->services->prompter; }

private slots:
    // One fixture serves every slot of this class, so changes one slot makes, such as the contract
    // set below, stay for later slots.
    void initTestCase() { f = std::make_unique<BuildFixture>(); }
    void cleanupTestCase() { f.reset(); }
    // The started-program list is cleared before each slot so each transmit row sees only its own
    // launch.
    void init() { f->services->desktop.started.clear(); }
    void cleanup()
    {
        prompter().verifyAllAnswersUsed();
        // Shown prompts are cleared as well, since the shared fixture would otherwise carry them
        // into the next slot's text checks.
        prompter().clear();
    }

    // Typed and stored PINs match when they are equal as numbers, so leading zeros and surrounding
    // spaces are ignored; an empty entry fails, and two equal non-numeric texts still match.
    void thePinIsComparedAsANumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("matches");
        QTest::newRow("42 and 42") << "42" << "42" << true;
        QTest::newRow("leading zeros") << "0042" << "42" << true;
        QTest::newRow("spaces") << " 42 " << "42" << true;
        QTest::newRow("wrong") << "43" << "42" << false;
        QTest::newRow("empty") << "" << "42" << false;
        QTest::newRow("text") << "abc" << "abc" << true;
    }
    void thePinIsComparedAsANumber()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(bool, matches);
        ClaimDentist dentist;
        dentist.pin = stored;
        // A mismatch shows exactly one warning with a fixed title, and a match shows nothing.
        QCOMPARE(checkPin(f->services->services, typed, dentist), matches);
        QCOMPARE(prompter().texts(), matches ? QStringList() : QStringList{"PIN number is incorrect."});
        if (!matches)
            QCOMPARE(prompter().shown().front().title, QStringLiteral("Authorised Claims Check Warning"));
    }

    void theDentistListShowsContractAndPin()
    {
        // The single stored Contract text feeds both the contract column and the health service
        // number, which the list derives from it.
        db().exec(u"UPDATE `Employee Data` SET `Contract` = 'GDS contract 123456' WHERE `Payroll ID` = ?",
                  {BuildFixture::Dentist});
        const std::vector<ClaimDentist> dentists = claimDentists(db());
        // Both fixture dentists are listed: the first is the one just changed, and the last
        // carries PIN 42.
        QCOMPARE(dentists.size(), size_t(2));
        QCOMPARE(dentists.front().shown, QStringLiteral("Ashworth  Helen"));
        QCOMPARE(dentists.front().contract, QStringLiteral("GDS contract 1"));
        QCOMPARE(dentists.front().healthServiceNumber, QStringLiteral("123456/0001"));
        QCOMPARE(dentists.back().pin, QStringLiteral("42"));
    }

    // WebEDI set to 1 launches the program named by WebEDIFile, and otherwise ClaimsTxFlg set to 1
    // launches the one named by ClaimsTx; if the launch fails, the not-found message names the
    // expected executable. With neither set, no program starts and a message names the dial-up
    // window.
    void transmitStartsTheProgramTheWorkstationNames_data()
    {
        QTest::addColumn<QString>("webEdi");
        QTest::addColumn<QString>("claimsTxFlag");
        QTest::addColumn<bool>("starts");
        QTest::addColumn<QString>("started");
        QTest::addColumn<QString>("message");
        const QString notFound = QStringLiteral("External Claims Transmission program not found. Check that you have "
                                                "installed the support utilities. File required is '%1'");
        QTest::newRow("web") << "1" << "1" << true << "/opt/webedi" << "";
        QTest::newRow("web fails") << "1" << "" << false << "" << notFound.arg("WebEDI.exe");
        QTest::newRow("claims tx") << "0" << "1" << true << "/opt/claimstx" << "";
        QTest::newRow("claims tx fails") << "" << "1" << false << "" << notFound.arg("ClaimsTx.exe");
        QTest::newRow("dial-up") << "" << "" << true << "" << "Must open frmDialUp";
    }
    void transmitStartsTheProgramTheWorkstationNames()
    {
        QFETCH(QString, webEdi);
        QFETCH(QString, claimsTxFlag);
        QFETCH(bool, starts);
        QFETCH(QString, started);
        QFETCH(QString, message);
        auto &workstation = f->services->workstation;
        // All four settings are written on every row, since the shared fixture would otherwise
        // keep the previous row's values.
        workstation.putLocalSetting(QStringLiteral("WebEDI"), webEdi, std::nullopt);
        workstation.putLocalSetting(QStringLiteral("ClaimsTxFlg"), claimsTxFlag, std::nullopt);
        workstation.putLocalSetting(QStringLiteral("WebEDIFile"), QStringLiteral("/opt/webedi"), std::nullopt);
        workstation.putLocalSetting(QStringLiteral("ClaimsTx"), QStringLiteral("/opt/claimstx"), std::nullopt);
        f->services->desktop.programsStart = starts;
        transmit(f->services->services);
        // Compares the first started program, or an empty string when none started.
        QCOMPARE(f->services->desktop.started.empty() ? QString() : f->services->desktop.started.front().program,
                 starts ? started : QString());
        QCOMPARE(prompter().texts(), message.isEmpty() ? QStringList() : QStringList{message});
    }

};

KEST_TEST(ClaimsSendTest)
KEST_TEST(ClaimsTransmitTest)
#include "ClaimsSendTest.moc"
