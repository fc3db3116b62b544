/*
 * Tests the claim-record functions against the `Claim Header` and `FP17B Header` tables:
 * undeleting and deleting claims, snapshotting a form into a claim, allocating claim numbers from
 * the shared counter, and listing deleted claims. Each test gets a fresh ClaimsFixture from init
 * with patient 100 already added. Claims are seeded straight into `Claim Header` through addClaim,
 * not through the claims code. The test calls the function under test, then reads `Status` and
 * `void` back with statusOf and voidOf. cleanup checks that every answer queued on the prompter
 * was used before the fixture is dropped, so a prompt the code never asked for fails the test
 * there.
 */
#include "ClaimsFixture.h"
#include "claims/ClaimFormColumns.h"
#include "claims/ClaimRecords.h"
#include "claims/Courses.h"
#include "practice/PracticeSettings.h"
#include "support/TestRegistry.h"

#include <QTest>
#include <algorithm>
#include <thread>

using namespace kest;
using namespace kest::claims;

class ClaimRecordsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::ClaimsFixture> f;

    // Writes a claim row directly, with the forename always 'Anil' and the fee passed as text. The
    // defaults give the fixture's dentist and patient 100, so a test names only the fields it
    // varies.
    void addClaim(qint64 claimNo, int status, int isVoid, int dentist = test::ClaimsFixture::Dentist,
                  int patient = 100, const char *surname = "Patel", const char *fee = "25.8")
    {
        f->db().exec(u"INSERT INTO `Claim Header` (`Claim id`, `Status`, `void`, `Dentist Name`, PatientNu, PSurname, "
                     u"`PFirst Forename`, `Dentist Fees`) VALUES (?, ?, ?, ?, ?, ?, 'Anil', ?)",
                     {claimNo, status, isVoid, dentist, patient, surname, fee});
    }

    qint64 statusOf(qint64 claimNo)
    {
        return f->db().scalarInteger(u"SELECT `Status` FROM `Claim Header` WHERE `Claim id` = ?", {claimNo});
    }
    qint64 voidOf(qint64 claimNo)
    {
        return f->db().scalarInteger(u"SELECT `void` FROM `Claim Header` WHERE `Claim id` = ?", {claimNo});
    }

private slots:
    void init()
    {
        f = std::make_unique<test::ClaimsFixture>();
        f->addPatient(100, QStringLiteral("Patel"));
    }
    void cleanup()
    {
        f->services->prompter.verifyAllAnswersUsed();
        f.reset();
    }

    void undeleteRestoresTheStatusOfItsKind_data()
    {
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("expectedStatus");
        QTest::addColumn<int>("expectedVoid");
        // Typed text with a thousands separator, surrounding spaces or leading zeros must still
        // find the stored number: "1,234" and " 1234 " find 1234, and "000042" finds 42. Status 2
        // and 3 come back as 0 and status 12 as 10. The claim numbered 0 is never found, so it
        // keeps status 2 and void 1.
        QTest::newRow("separator typed") << qint64(1234) << 2 << u"1,234"_qs << 0 << 0;
        QTest::newRow("transmitted form claim") << qint64(1234) << 2 << u"1234"_qs << 0 << 0;
        QTest::newRow("transmitted assessment") << qint64(1234) << 12 << u" 1234 "_qs << 10 << 0;
        QTest::newRow("leading zeros") << qint64(42) << 3 << u"000042"_qs << 0 << 0;
        QTest::newRow("claim numbered 0") << qint64(0) << 2 << u"0"_qs << 2 << 1;
    }

    void undeleteRestoresTheStatusOfItsKind()
    {
        QFETCH(qint64, stored);
        QFETCH(int, status);
        QFETCH(QString, typed);
        QFETCH(int, expectedStatus);
        QFETCH(int, expectedVoid);
        addClaim(stored, status, 1);
        addClaim(stored + 1, status, 1); // a neighbour that must stay deleted
        // The expected result depends on the stored number: 0 gives NoSuchClaim even though a row
        // with `Claim id` 0 exists.
        QCOMPARE(undeleteClaim(f->db(), typed),
                 stored > 0 ? UndeleteResult::Restored : UndeleteResult::NoSuchClaim);
        QCOMPARE(statusOf(stored), qint64(expectedStatus));
        QCOMPARE(voidOf(stored), qint64(expectedVoid));
        // The neighbour still has void 1, which shows that undelete touches only the exact claim
        // number.
        QCOMPARE(voidOf(stored + 1), qint64(1));
    }

    void undeleteLeavesAClaimThatIsNotDeleted_data()
    {
        QTest::addColumn<int>("status");
        // Every row here is stored with void 0, so the result is NotDeleted whatever the status,
        // and the status must not change.
        QTest::newRow("waiting") << 0;
        QTest::newRow("transmitted") << 2;
        QTest::newRow("paid") << 3;
        QTest::newRow("paid, charge differs") << 4;
        QTest::newRow("posted") << 7;
        QTest::newRow("assessment transmitted") << 12;
    }

    void undeleteLeavesAClaimThatIsNotDeleted()
    {
        QFETCH(int, status);
        addClaim(1234, status, 0);
        QCOMPARE(undeleteClaim(f->db(), u"1,234"_qs), UndeleteResult::NotDeleted);
        QCOMPARE(statusOf(1234), qint64(status));
        QCOMPARE(voidOf(1234), qint64(0));
        // A number with no row at all gives NoSuchClaim, so NotDeleted above is not simply what
        // any call returns.
        QCOMPARE(undeleteClaim(f->db(), u"1235"_qs), UndeleteResult::NoSuchClaim);
    }

    void undeleteRefusesWhatIsNotANumber_data()
    {
        QTest::addColumn<QString>("typed");
        // "1,23" fails because a group after the comma must have three digits. The quote row is
        // text that must not be read as claim 5.
        QTest::newRow("letters") << u"12a"_qs;
        QTest::newRow("bad grouping") << u"1,23"_qs;
        QTest::newRow("empty") << u""_qs;
        QTest::newRow("negative") << u"-5"_qs;
        QTest::newRow("quote") << u"5') OR ('1'='1"_qs;
    }

    void undeleteRefusesWhatIsNotANumber()
    {
        QFETCH(QString, typed);
        addClaim(5, 2, 1);
        QCOMPARE(undeleteClaim(f->db(), typed), UndeleteResult::NotANumber);
        // Claim 5 exists and is deleted, so a refusal that still matched it would show as void
        // changing from 1.
        QCOMPARE(voidOf(5), qint64(1));
    }

    void deleteMarksTheClaimVoid()
    {
        addClaim(7, 0, 0);
        // Deleting sets only the void flag; status 0 is left as it was.
        deleteClaim(f->db(), 7);
        QCOMPARE(voidOf(7), qint64(1));
        QCOMPARE(statusOf(7), qint64(0));
    }

    void snapshotCopiesTheFormUnderItsClaimNumber()
    {
        // The exact column list and order that snapshotClaimColumns must return. A column added to
        // the copy has to be added here too.
        const QStringList expected{
            "id", "PatientIndex", "Dentist Name", "Dentist Forename", "Dentist Surname", "Dentist Title",
            "Practice Name", "Address 1", "Address 2", "Address 3", "Town", "County", "Postcode", "Contract Number",
            "PatientNu", "PNHS Number", "PSurname", "PFirst Forename", "PAddress 1", "PAddress 2", "PAddress 3",
            "PTown", "PCounty", "PPostcode", "PPreviousSurname", "PTitle", "PSex", "PDOB", "Initial Registration",
            "Re-Registration", "Other Dentist care", "Occasional Treatment", "Referral Treatment", "Part NHS",
            "Acceptance Date", "Completion Date", "Examination Date", "Completion", "Incomplete Treatment",
            "Patient Charges", "Dentist Fees", "Patient under18", "Full Dentist Fee", "Full Patient Charges",
            "Full remission AG2", "Partial remission AG3", "Expectant mother", "Nursing mother",
            "Aged 18FT Education", "IncomeSupport", "WFamilyTaxCredit", "DPersonTaxCredit", "JobSeekerAllowance",
            "RemissionEvidence", "TContCareAt18", "OrthoStudycasts", "Trauma", "Item41B", "DateCreated", "FormUsed",
            "Observations", "Enclosures", "Treatment Datails", "Declaration", "Capitation", "RPA", "RemissionCode",
            "version no", "submission", "FormType", "CUR", "CHT", "ExemptionTxt", "PensionCredit", "Claim id",
            "Treatment HeaderIndex", "EthnicGroup", "IncomeEmpSupport", "universalcredit", "prevadrln1",
            "prevadrln2", "prevadrln3", "prevadrln4", "prevadrln5", "prevpc", "usofeng", "connuml", "connumm",
            "email", "tiprevis", "parguasur", "parguafn", "gpnam", "gpconnuml", "prevdentnu", "nino"};
        QCOMPARE(snapshotClaimColumns(), expected);

        ClaimForm form = f->openForm(100);
        const int course = startNewCourse(f->db(), form, QDateTime(f->today, QTime(9, 0)));
        // Seed 0 gives each column a value of its own, so a value copied into the wrong claim
        // column fails the comparison below.
        f->fillEveryColumn(form, 0);
        // The apostrophe checks that text with a quote survives the copy.
        form.setText(u"Observations"_qs, QStringLiteral("Patient's first visit"));
        form.setNumber(u"CurrentTmntHdrIndex"_qs, course);
        form.setNumber(u"submission"_qs, 1);
        // The order matters: the form is saved with submission 1 and given a claim number before
        // it is snapshotted.
        saveClaimForm(f->db(), form);
        const qint64 claimNo = allocateClaimNumber(f->db(), form.id());
        QVERIFY(snapshotClaim(f->db(), form.id()));

        for (const QString &column : expected) {
            const QString from = formColumnOfClaimColumn(column);
            // A claim column with no form column behind it has nothing to compare, so it is
            // skipped.
            if (from.isEmpty())
                continue;
            // MySQL's <=> is null-safe equality: it gives 1 when both sides are null, so a null
            // copied as null passes. The cross join works because each table holds one row in this
            // test.
            const QString same = QStringLiteral("SELECT c.%1 <=> f.%2 FROM `Claim Header` c, `FP17B Header` f")
                                     .arg(db::quoteIdentifier(column), db::quoteIdentifier(from));
            QVERIFY2(f->db().scalarInteger(same) == 1, qPrintable(column));
        }
        const db::ResultSet claims = f->db().query(u"SELECT * FROM `Claim Header`");
        const db::Row claim = claims.first();
        // The claim keeps the form's id, and takes its number from the allocation and its course
        // from CurrentTmntHdrIndex. It starts as version "1", Waiting, not void, with no
        // resubmissions.
        QCOMPARE(claim.int32(u"id"), form.id());
        QCOMPARE(claim.integer(u"Claim id"), claimNo);
        QCOMPARE(claim.int32(u"Treatment HeaderIndex"), course);
        QCOMPARE(claim.text(u"version no"), QStringLiteral("1"));
        QCOMPARE(claim.text(u"Observations"), QStringLiteral("Patient's first visit"));
        QCOMPARE(claim.integer(u"Status"), qint64(Waiting));
        QCOMPARE(claim.integer(u"void"), qint64(0));
        QCOMPARE(claim.integer(u"ResubmissionCount"), qint64(0));
        QCOMPARE(resubmissionCount(f->db(), claimNo), 0);
        QCOMPARE(claimNumberOfForm(f->db(), form.id()), claimNo);
    }

    void formNotBeingProcessedMakesNoClaim_data()
    {
        QTest::addColumn<QString>("submission");
        // None of these is 1, which the other tests use for a form being processed. "NULL" is
        // spliced into the SQL as the null value, not as a string.
        QTest::newRow("empty") << u"NULL"_qs;
        QTest::newRow("already submitted") << u"2"_qs;
        QTest::newRow("never processed") << u"0"_qs;
    }

    void formNotBeingProcessedMakesNoClaim()
    {
        QFETCH(QString, submission);
        const ClaimForm form = f->openForm(100);
        // ClaimNo is set to 9, so any refusal comes from submission alone and not from a missing
        // number.
        f->db().exec(QStringLiteral("UPDATE `FP17B Header` SET ClaimNo = 9, submission = %1").arg(submission));
        QVERIFY(!snapshotClaim(f->db(), form.id()));
        QCOMPARE(f->db().scalarInteger(u"SELECT COUNT(*) FROM `Claim Header`"), qint64(0));
    }

    void snapshotAndMarkGoTogether()
    {
        const ClaimForm form = f->openForm(100);
        f->db().exec(u"UPDATE `FP17B Header` SET ClaimNo = 9, submission = 1");
        // A single call makes claim 9 and moves submission from 1 to 2.
        QVERIFY(snapshotAndMarkSubmitted(f->db(), form.id()));
        QCOMPARE(f->db().scalarInteger(u"SELECT submission FROM `FP17B Header`"), qint64(2));
        QCOMPARE(f->db().scalarInteger(u"SELECT COUNT(*) FROM `Claim Header` WHERE `Claim id` = 9"), qint64(1));
        // Submitted now: a second run makes no second claim.
        QVERIFY(!snapshotAndMarkSubmitted(f->db(), form.id()));
        // The second call is refused and the claim count stays at 1.
        QCOMPARE(f->db().scalarInteger(u"SELECT COUNT(*) FROM `Claim Header`"), qint64(1));
    }

    void twoWorkstationsNeverTakeTheSameClaimNumber()
    {
        constexpr int PerWorkstation = 150;
        f->addPatient(101, QStringLiteral("Khan"));
        const int formA = f->openForm(100).id(), formB = f->openForm(101).id();
        const qint64 start = readClaimCounter(f->db());
        // Two separate connections, one per thread, so the allocations race as two workstations
        // would.
        auto first = f->database->connectAgain();
        auto second = f->database->connectAgain();
        std::vector<qint64> a, b;
        auto take = [](db::Database *db, int form, std::vector<qint64> *out) {
            // Each thread creates a db::DatabaseThread before it uses its connection.
            db::DatabaseThread thread;
            for (int i = 0; i < PerWorkstation; ++i)
                out->push_back(allocateClaimNumber(*db, form));
        };
        std::thread t1(take, first.get(), formA, &a), t2(take, second.get(), formB, &b);
        t1.join();
        t2.join();
        std::vector<qint64> all = a;
        all.insert(all.end(), b.begin(), b.end());
        std::sort(all.begin(), all.end());
        // After sorting, adjacent_find finds no pair of equal neighbours, so no number was handed
        // out twice.
        QVERIFY(std::adjacent_find(all.begin(), all.end()) == all.end());
        // The smallest number handed out equals the counter read beforehand, so the stored counter
        // is the next number to give.
        QCOMPARE(all.front(), start);
        // The counter moved by exactly 300 (2 × 150), one step for each allocation.
        QCOMPARE(readClaimCounter(f->db()), start + 2 * PerWorkstation);
        // Each form ends up holding the last number allocated to it.
        QCOMPARE(claimNumberOfForm(f->db(), formA), a.back());
        QCOMPARE(claimNumberOfForm(f->db(), formB), b.back());
    }

    void missingCounterGivesNoNumber()
    {
        const ClaimForm form = f->openForm(100);
        // With the ClaimNo counter row gone, the read gives 0, the allocation gives 0, and the
        // form's ClaimNo stays null.
        f->db().exec(u"DELETE FROM tblGlobalSysConfig WHERE Item = 'ClaimNo'");
        QCOMPARE(readClaimCounter(f->db()), qint64(0));
        QCOMPARE(allocateClaimNumber(f->db(), form.id()), qint64(0));
        QVERIFY(f->db().query(u"SELECT ClaimNo FROM `FP17B Header`").first().isNull(u"ClaimNo"));
    }

    void deletedClaimsListInTheOrderAsked()
    {
        // Three deleted claims for the fixture's dentist: patients 120 Brown, 130 Adams and 110
        // Clarke. Claim 5 is not deleted and claim 6 belongs to dentist 3, so neither may be
        // listed.
        addClaim(30, 0, 1, test::ClaimsFixture::Dentist, 120, "Brown", "73.5");
        addClaim(12, 2, 1, test::ClaimsFixture::Dentist, 130, "Adams", "1234.5");
        addClaim(21, 0, 1, test::ClaimsFixture::Dentist, 110, "Clarke", "0");
        addClaim(5, 0, 0);         // not deleted
        addClaim(6, 0, 1, 3);      // another dentist's
        const auto claimNumbers = [&](DeletedClaimOrder order) {
            QStringList numbers;
            for (const DeletedClaim &c : deletedClaims(f->db(), test::ClaimsFixture::Dentist, order))
                numbers << c.claimText;
            return numbers;
        };
        // By patient (110, 120, 130) the order is 21, 30, 12. By surname (Adams, Brown, Clarke) it
        // is 12, 30, 21. By number it is 12, 21, 30. Each claim number is padded to six digits.
        QCOMPARE(claimNumbers(DeletedClaimOrder::PatientNumber), QStringList({"000021", "000030", "000012"}));
        QCOMPARE(claimNumbers(DeletedClaimOrder::Surname), QStringList({"000012", "000030", "000021"}));
        QCOMPARE(claimNumbers(DeletedClaimOrder::ClaimNumber), QStringList({"000012", "000021", "000030"}));

        // In surname order the name is written surname first, and the fee 1234.5 is shown with two
        // decimals.
        const DeletedClaim bySurname = deletedClaims(f->db(), test::ClaimsFixture::Dentist, DeletedClaimOrder::Surname)[0];
        QCOMPARE(bySurname.patientName, QStringLiteral("Adams Anil"));
        QCOMPARE(bySurname.scaleFee, QStringLiteral("1234.50"));
        QCOMPARE(bySurname.patientNo, 130);
        const DeletedClaim byNumber =
            deletedClaims(f->db(), test::ClaimsFixture::Dentist, DeletedClaimOrder::ClaimNumber)[0];
        // In claim-number order the same patient's name is written forename first.
        QCOMPARE(byNumber.patientName, QStringLiteral("Anil Adams"));
    }
};
KEST_TEST(ClaimRecordsTest)

#include "ClaimRecordsTest.moc"
