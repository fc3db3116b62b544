/*
 * Exercises processCourse, which confirms a claim form, takes a claim number, marks the course
 * processed, writes the claim header and posts the course's money to the patient's ledger. Each
 * test starts from a fresh ProcessFixture with the claim counter at 500 and queues the prompter's
 * answers before processing. It then compares what the user was shown, the claim rows, the
 * counter, the form's stored columns and the postings. everything() snapshots every table
 * processing writes, so tests that expect nothing written compare before and after.
 * processWhileHeld runs processing on a thread while a second connection holds locks, showing that
 * workstations never share a number or process one course twice.
 */
#include "ProcessFixture.h"
#include "accounts/Ledger.h"
#include "claims/ClaimRecords.h"
#include "claims/CourseProcessing.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "support/FakePlatform.h"
#include "support/TestRegistry.h"

#include <QTest>
#include <functional>
#include <thread>

using namespace kest;
using namespace kest::claims;
using test::money;

namespace {

// The expected prompt texts, matched word for word against what the prompter recorded.
const QString AreYouSure = QStringLiteral("Are you sure you wish to process this claim?");
// Asked when the course's claim already carries a number: Yes keeps it (one claim row, counter
// unchanged), No takes the next number.
const QString KeepNumber = QStringLiteral("Form already Processed. Do you wish to continue using exisiting claim no?");

// The part before '|' is the message title, in the same "title|text" form that seen() builds; for
// 500 the text ends in "Claim Number is:   500".
QString submitted(qint64 claimNo)
{
    return QStringLiteral("Kest Dental|Form has been submitted and waiting for claims transmission\r\n\r\n"
                          "Claim Number is:   %1")
        .arg(claimNo);
}

} // namespace

class CourseProcessingTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::ProcessFixture> f;

    test::ScriptedPrompter &prompter() { return f->services->prompter; }
    db::Database &db() { return f->db(); }

    // The form is taken by value, so the changes processCourse makes to it (such as the cleaned
    // surname) stay in this local copy.
    ProcessOutcome process(const ProcessChoices &choices = {})
    {
        ClaimForm form = f->form();
        return processCourse(f->services->services, f->ledger, form, f->course, choices);
    }

    // The patient's postings as "pool|item|patient side|dentist side".
    QStringList postings(int patient = test::ProcessFixture::Patient)
    {
        QStringList lines;
        // Money sides are written in plain form, e.g. "1020|Patient Charges for NHS
        // Treatment|-26.80|-1.00".
        for (const accounts::Posting &p : f->postings(patient))
            lines << QStringLiteral("%1|%2|%3|%4").arg(p.costPool, p.item, p.patient.toPlain(), p.dentist.toPlain());
        return lines;
    }

    // What the user saw, one "title|text" per message.
    QStringList seen()
    {
        QStringList lines;
        for (const auto &shown : prompter().shown())
            lines << shown.title + QLatin1Char('|') + shown.text;
        return lines;
    }

    // Each claim row: number/count/status/course/details/charge.
    QStringList claimRows()
    {
        QStringList rows;
        // Ordering by Myid keeps the row order stable, so two snapshots compare equal when nothing
        // changed.
        for (const db::Row row : db().query(u"SELECT * FROM `Claim Header` ORDER BY `Myid`"))
            rows << QStringLiteral("%1/%2/%3/%4/%5/%6")
                        .arg(row.integer(u"Claim id"))
                        .arg(row.int32(u"ResubmissionCount"))
                        .arg(row.int32(u"Status"))
                        .arg(row.int32(u"Treatment HeaderIndex"))
                        .arg(row.int32(u"Treatment Datails"))
                        .arg(row.money(u"Patient Charges").toPlain());
        return rows;
    }

    // The expected row for the fixture's course, with details -1; claimRow(500, 0, Waiting) gives
    // "500/0/<Waiting>/<course>/-1/26.80".
    QString claimRow(qint64 claimNo, int count, int status, const char *charge = "26.80")
    {
        return QStringLiteral("%1/%2/%3/%4/-1/%5").arg(claimNo).arg(count).arg(status).arg(f->course).arg(charge);
    }

    // The tables processing writes, as they stand.
    QStringList everything()
    {
        // Covers the form row, claim rows, counter, processed flag and postings, so any write by
        // processing changes the list.
        QStringList all = f->formRow(f->formId) + claimRows();
        all << QStringLiteral("counter %1").arg(readClaimCounter(db()))
            << QStringLiteral("processed %1").arg(isCourseProcessed(db(), f->course))
            << postings();
        return all;
    }

    // A second workstation (its own connection and prompter) does
    // `before` in a transaction it holds; this one then processes the form's
    // course on a thread of its own until it waits for a lock; the second
    // does `meanwhile` and commits.
    using SecondWorkstation = std::function<void(test::TestServices &)>;
    ProcessOutcome processWhileHeld(int formId, int course, const SecondWorkstation &before,
                                    const SecondWorkstation &meanwhile)
    {
        // A separate connection, so its transaction and row locks are independent of this one's.
        const std::unique_ptr<db::Database> secondDb = f->database->connectAgain();
        test::TestServices second(*secondDb);
        second.session.region = 1;
        // Opened before `before` runs, so whatever `before` locks (e.g. with FOR UPDATE) stays
        // locked until the commit below.
        db::Transaction transaction(*secondDb);
        before(second);
        // Queued before the thread starts, because processCourse on that thread asks for
        // confirmation.
        prompter().answerYes();
        ProcessOutcome outcome;
        QString failure;
        // Exceptions are caught inside the thread, since one escaping a std::thread ends the
        // program; the message is checked after the join.
        std::thread first([&] {
            db::DatabaseThread thread;
            try {
                ClaimForm form = *loadClaimFormById(db(), formId);
                outcome = processCourse(f->services->services, f->ledger, form, course, {});
            } catch (const std::exception &e) {
                failure = QString::fromUtf8(e.what());
            }
        });
        // The server refreshes its list of transactions only when it has not been read for a while.
        bool waited = false;
        // Polls at most 100 times at 200 ms (about 20 seconds) for a transaction in LOCK WAIT;
        // qWait keeps the event loop running in between.
        for (int i = 0; i < 100 && !waited; ++i) {
            QTest::qWait(200);
            waited = secondDb->scalarInteger(u"SELECT COUNT(*) FROM information_schema.INNODB_TRX "
                                             u"WHERE trx_state = 'LOCK WAIT'") > 0;
        }
        // Runs only once this workstation is blocked (or the polling gave up), so its writes land
        // while processing waits.
        meanwhile(second);
        // Committing releases the locks; the blocked thread then resumes and sees what `meanwhile`
        // wrote.
        transaction.commit();
        // Joined before the checks so the thread no longer writes outcome or failure.
        first.join();
        // QVERIFY and QCOMPARE return from the enclosing function on failure, and this one returns
        // a ProcessOutcome, so they sit in a void lambda; a failure is recorded and the outcome
        // still returned.
        [&] {
            QVERIFY(waited);
            QCOMPARE(failure, QString());
        }();
        return outcome;
    }

    // Processes patient 100's course on the second workstation: it takes number 500.
    SecondWorkstation processOnSecond()
    {
        // Uses the second connection's own ledger and prompter; 500 is expected because init sets
        // the counter to 500 and this runs first.
        return [this](test::TestServices &second) {
            second.prompter.answerYes();
            accounts::CourseLedger ledger(second.services.db);
            ClaimForm form = *loadClaimFormById(second.services.db, f->formId);
            QCOMPARE(processCourse(second.services, ledger, form, f->course, {}).claimNo, qint64(500));
        };
    }

    // The prompter is cleared afterwards so later seen() calls show only the next run's messages.
    qint64 processOnce()
    {
        prompter().answerYes();
        const ProcessOutcome outcome = process();
        prompter().clear();
        return outcome.claimNo;
    }

private slots:
    // A fresh fixture per test; the counter is set to 500 so every test's expected numbers start
    // there.
    void init()
    {
        f = std::make_unique<test::ProcessFixture>();
        db().exec(u"UPDATE tblGlobalSysConfig SET NumberValue = 500 WHERE Item = 'ClaimNo'");
    }
    void cleanup()
    {
        // Fails the test if a queued answer was never asked for, which catches a prompt that
        // processing stopped making.
        prompter().verifyAllAnswersUsed();
        f.reset();
    }

    void aNewClaimTakesTheNextNumberAndTheCoursesMoney()
    {
        ClaimForm form = f->form();
        // The apostrophe is removed both in the stored row and in the in-memory form, as the
        // checks below show.
        form.setText(u"PSurname"_qs, u"O'Neil"_qs);
        prompter().answerYes();
        const ProcessOutcome outcome = processCourse(f->services->services, f->ledger, form, f->course, {});

        QVERIFY(outcome.processed);
        QCOMPARE(outcome.claimNo, qint64(500));
        // Exactly two messages: the confirmation, then the submission notice with the number.
        QCOMPARE(seen(), (QStringList{u"Process Form|"_qs + AreYouSure, submitted(500)}));
        QCOMPARE(readClaimCounter(db()), qint64(501));
        QCOMPARE(claimRows(), QStringList{claimRow(500, 0, Waiting)});
        QVERIFY(isCourseProcessed(db(), f->course));
        QCOMPARE(f->stored("PSurname"), u"ONeil"_qs);
        QCOMPARE(f->stored("ClaimNo"), u"500"_qs);
        QCOMPARE(f->stored("submission"), u"2"_qs);
        QCOMPARE(money(qPrintable(f->stored("Patient Charges"))), money("26.80"));
        QCOMPARE(money(qPrintable(f->stored("Dentist Fees"))), money("1"));
        QCOMPARE(form.text(u"PSurname"_qs), u"ONeil"_qs);
        // Nothing left unsaved: the in-memory form matches what was stored.
        QVERIFY(form.changedColumns().isEmpty());
        QCOMPARE(f->services->session.currentClaimNo, 500);

        // One posting whose sides match the stored Patient Charges (26.80) and Dentist Fees (1),
        // both negative.
        QCOMPARE(postings(), QStringList{u"1020|Patient Charges for NHS Treatment|-26.80|-1.00"_qs});
        const accounts::Posting posting = f->postings().front();
        QCOMPARE(posting.type, u"NHS Treatment"_qs);
        QCOMPARE(posting.course, f->course);
        QCOMPARE(posting.typeRef, f->formId);
        QCOMPARE(posting.dentistId, test::ClaimsFixture::Dentist);
        QCOMPARE(posting.date, f->today);
    }

    // A No at the confirmation and a failed check both leave every table unchanged.
    void sayingNoOrFailingACheckWritesNothing()
    {
        const QStringList before = everything();
        prompter().answerNo();
        QVERIFY(!process().processed);
        QCOMPARE(everything(), before);

        prompter().clear();
        // No answer is queued here and only the check's message is seen, so the surname check runs
        // before the confirmation is asked.
        db().exec(u"UPDATE `FP17B Header` SET PSurname = 'Smith2'");
        const QStringList failing = everything();
        QVERIFY(!process().processed);
        QCOMPARE(seen(), QStringList{u"|Please check Surname entry, form cannot be processed"_qs});
        QCOMPARE(everything(), failing);
    }

    // Payment only: the form is posted even with a failing surname, and no number, claim row or
    // processed mark is made.
    void aPaymentOnlyRunPostsWithoutAClaimOrNumber()
    {
        db().exec(u"UPDATE `FP17B Header` SET PSurname = 'Smith2'"); // no checks are made
        prompter().answerYes();
        ProcessChoices choices;
        choices.paymentOnly = true;
        const ProcessOutcome outcome = process(choices);
        QVERIFY(outcome.processed);
        QCOMPARE(outcome.claimNo, qint64(0));
        QCOMPARE(seen(), (QStringList{u"Process Form|"_qs + AreYouSure,
                                      u"Kest Dental|Form processed successfully for payment"_qs,
                                      u"|Form processed successfully"_qs}));
        QCOMPARE(claimRows(), QStringList());
        QCOMPARE(readClaimCounter(db()), qint64(500));
        QCOMPARE(f->stored("ClaimNo"), u"<null>"_qs);
        QVERIFY(!isCourseProcessed(db(), f->course));
        const QStringList posted{u"1020|Patient Charges for NHS Treatment|-26.80|-1.00"_qs};
        QCOMPARE(postings(), posted);

        // Processed for its claim afterwards: the money is on the account already.
        db().exec(u"UPDATE `FP17B Header` SET PSurname = 'Smith'");
        QCOMPARE(processOnce(), qint64(500));
        QCOMPARE(postings(), posted);
        QCOMPARE(claimRows(), QStringList{claimRow(500, 0, Waiting)});
    }

    void reSubmittingUnderTheSameNumberReplacesTheClaim()
    {
        QCOMPARE(processOnce(), qint64(500));
        // Marks the claim as resubmitted twice with status 3; processing again raises the count to
        // 3 and sets it to Selected.
        db().exec(u"UPDATE `Claim Header` SET ResubmissionCount = 2, Status = 3 WHERE `Claim id` = 500");

        // Yes to the confirmation, then Yes to keeping the number, so no new number is taken and
        // the counter stays at 501.
        prompter().answerYes().answerYes();
        const ProcessOutcome outcome = process();
        QCOMPARE(outcome.claimNo, qint64(500));
        QCOMPARE(seen(), (QStringList{u"Process Form|"_qs + AreYouSure, u"|"_qs + KeepNumber, submitted(500)}));
        QCOMPARE(claimRows(), QStringList{claimRow(500, 3, Selected)});
        QCOMPARE(readClaimCounter(db()), qint64(501));
        QCOMPARE(f->stored("ClaimNo"), u"500"_qs);
        QCOMPARE(postings().size(), 1); // the same money is not posted again
    }

    // With submissionOnly the first prompt is titled "Proceed" instead of the usual confirmation.
    void sendingAgainOnlyAsksWhetherToProceed()
    {
        QCOMPARE(processOnce(), qint64(500));
        // Yes to proceed, No to keeping the number, so 501 is taken and a second claim row added
        // beside 500.
        prompter().answerYes().answerNo();
        ProcessChoices choices;
        choices.submissionOnly = true;
        QCOMPARE(process(choices).claimNo, qint64(501)); // No: a new claim under a new number
        QCOMPARE(prompter().shown().front().title, u"Proceed"_qs);
        QVERIFY(prompter().shown().front().text.startsWith(u"You have already processed this form. "_qs));
        QVERIFY(prompter().shown().front().text.endsWith(u"patient.\r\nDo you wish to proceed?"_qs));
        QCOMPARE(claimRows(), (QStringList{claimRow(500, 0, Waiting), claimRow(501, 0, Waiting)}));
    }

    // A Cancel at the claim number question abandons processing with every table unchanged.
    void cancellingTheClaimNumberQuestionWritesNothing()
    {
        processOnce();
        const QStringList before = everything();
        prompter().answerYes().answerCancel();
        QVERIFY(!process().processed);
        QCOMPARE(everything(), before);
    }

    void reSendingUnderATypedNumber()
    {
        // A claim of this patient made before, numbered 42.
        processOnce();
        // Renumbers the existing claim to 42 with a count of 1, standing for an earlier claim of
        // this patient.
        db().exec(u"UPDATE `Claim Header` SET `Claim id` = 42, ResubmissionCount = 1");
        prompter().answerYes().answerNo();
        ProcessChoices choices;
        choices.reSendClaimNo = 42;
        choices.queryIndicator = 3;
        QCOMPARE(process(choices).claimNo, qint64(42));
        // The typed number's claim is reused: its count goes from 1 to 2, status Selected, and the
        // counter stays at 501.
        QCOMPARE(claimRows(), QStringList{claimRow(42, 2, Selected)});
        QCOMPARE(readClaimCounter(db()), qint64(501));
        // The query indicator chosen is written to the claim's sqind column.
        QCOMPARE(db().scalarInteger(u"SELECT sqind FROM `Claim Header`"), qint64(3));
        QCOMPARE(f->stored("ClaimNo"), u"42"_qs);

        // Another patient's claim is never taken.
        f->addPatient(101, u"Jones"_qs);
        // Moving claim 42 to patient 101 makes re-sending it for patient 100 fail with nothing
        // written.
        db().exec(u"UPDATE `Claim Header` SET PatientNu = 101");
        prompter().clear();
        const QStringList before = everything();
        prompter().answerYes().answerNo();
        QVERIFY(!process(choices).processed);
        QCOMPARE(seen().last(),
                 u"Process Form|Claim 000042 belongs to another patient: the form has not been processed."_qs);
        QCOMPARE(everything(), before);
    }

    void aPrivateCourseIsPostedWithoutChecksOrClaim()
    {
        // A private item worth 400 on the patient side and 400 on the dentist side.
        f->addItem(u"PCR1"_qs, 1, money("400"), money("400"), u"1"_qs);
        db().exec(u"UPDATE `FP17B Header` SET PSurname = 'Smith2'");
        prompter().answerYes();
        ProcessChoices choices;
        choices.kind = CourseKind::Private;
        // The care plan amount comes off the dentist side: 400 - 150 gives the -250.00 below,
        // while the patient side stays -400.00.
        choices.carePlan = money("150");
        QVERIFY(process(choices).processed);
        QCOMPARE(seen().last(), u"Kest Dental|Form processed successfully for payment"_qs);
        QCOMPARE(claimRows(), QStringList());
        QCOMPARE(readClaimCounter(db()), qint64(500));
        QVERIFY(isCourseProcessed(db(), f->course));
        // The course's NHS posting is still made beside the private one, though no claim or number
        // is.
        QCOMPARE(postings(), (QStringList{u"1020|Patient Charges for NHS Treatment|-26.80|-1.00"_qs,
                                          u"1030|Patient Charges for Private Treatment|-400.00|-250.00"_qs}));
        QCOMPARE(f->postings().back().type, u"Private Treatment"_qs);
    }

    void sundriesAndTheDentistsContractWording()
    {
        // The dentist's PDS contract changes the wording of the course posting to "PDS Treatment".
        db().exec(u"UPDATE `Employee Data` SET `Contract` = 'PDS' WHERE `Payroll ID` = 2");
        // A sale with the course that another program wrote without posting it, and one that posted itself.
        db().exec(u"INSERT INTO tblsundryhdr (Patid, treatmnt_idx, total, pkg_total, ispackage) VALUES "
                  u"(100, ?, 12.50, 0, 0), (100, ?, 30, 8, -1)",
                  {f->course, f->course});
        accounts::Posting sold;
        sold.accountHolder = test::ProcessFixture::Patient;
        sold.course = f->course;
        sold.item = u"Sundry Items Sold to patient "_qs;
        sold.patient = sold.dentist = -money("8");
        sold.costPool = accounts::SundriesPool;
        accounts::addPosting(db(), sold);
        processOnce();
        // The posting made beforehand stays first; processing adds the course posting and posts
        // only the 12.50 sale.
        QCOMPARE(postings(), (QStringList{u"1035|Sundry Items Sold to patient |-8.00|-8.00"_qs,
                                          u"1020|Patient Charges for PDS Treatment|-26.80|-1.00"_qs,
                                          u"1035|Sundry Items Sold to patient |-12.50|-12.50"_qs}));
        QCOMPARE(f->postings().back().notes, u"Patient has purchased Sundries with this course of treatment"_qs);
    }

    // Region 4 requires the health service number; with it blank processing stops at the check
    // before any confirmation.
    void region4NeedsTheHealthServiceNumber()
    {
        f->services->session.region = 4;
        db().exec(u"UPDATE `FP17B Header` SET `PNHS Number` = ''");
        const QStringList before = everything();
        QVERIFY(!process().processed);
        QCOMPARE(seen(), QStringList{u"|HC Number missing. Form cannot be processed without it"_qs});
        QCOMPARE(everything(), before);
    }

    void aCourseProcessedOnAnotherWorkstationMeanwhileIsLeftAlone()
    {
        // Locks the course row in the second workstation's transaction, so this workstation's
        // processing waits for it.
        const auto holdCourse = [this](test::TestServices &second) {
            second.services.db.query(u"SELECT `id` FROM `Treatment Header` WHERE `id` = ? FOR UPDATE", {f->course});
        };
        const ProcessOutcome outcome = processWhileHeld(f->formId, f->course, holdCourse, processOnSecond());
        QVERIFY(!outcome.processed);
        QCOMPARE(seen().last(), u"Process Form|This course has just been processed on another workstation. "
                                u"Nothing has been written; please look at the course again."_qs);
        // Only the claim the second workstation made exists, and the counter moved once, from 500
        // to 501.
        QCOMPARE(claimRows(), QStringList{claimRow(500, 0, Waiting)});
        QCOMPARE(readClaimCounter(db()), qint64(501));
        QCOMPARE(postings().size(), 1); // posted once, by the second workstation
    }

    void twoWorkstationsNeverShareAClaimNumber()
    {
        // Another patient's course, so only the claim counter is contended between the two
        // workstations.
        const auto [otherForm, otherCourse] = f->addProcessableCourse(101);
        // The second workstation takes number 500 and holds the counter until this one waits for it.
        const ProcessOutcome outcome =
            processWhileHeld(otherForm, otherCourse, processOnSecond(), [](test::TestServices &) {});
        // The second workstation took 500 while holding the counter, so this one, waiting for it,
        // gets 501 and the counter ends at 502.
        QCOMPARE(outcome.claimNo, qint64(501));
        QCOMPARE(db().scalarInteger(u"SELECT COUNT(DISTINCT `Claim id`) FROM `Claim Header`"), qint64(2));
        QCOMPARE(readClaimCounter(db()), qint64(502));
    }

    // A statement failing at any point of the writing undoes all of it.
    void aFailureHalfWayLeavesEveryTableAsItWas_data()
    {
        QTest::addColumn<QString>("breakage");
        QTest::newRow("at the posting, after the number") << "RENAME TABLE `Cost Pool` TO `Cost Pool Gone`";
        QTest::newRow("at the form's save, after the posting")
            << "ALTER TABLE `FP17B Header` DROP COLUMN `Dentist Fees`";
        QTest::newRow("at the claim, after the posting") << "ALTER TABLE `Claim Header` DROP COLUMN `nino`";
        QTest::newRow("at the last statement") << "ALTER TABLE `Claim Header` DROP COLUMN `sqind`";
    }
    void aFailureHalfWayLeavesEveryTableAsItWas()
    {
        QFETCH(QString, breakage);
        // Leaves a claim numbered 500 for this run to send again.
        processOnce(); // a claim to send again, under its number
        f->addItem(u"1421"_qs, 1, money("3"), money("73.50")); // money to post
        // The breakage comes before the snapshot, so the snapshot reflects the altered schema.
        db().exec(breakage);
        const QStringList before = everything();
        const QString surname = f->stored("PSurname");
        ClaimForm form = f->form();
        form.setText(u"PSurname"_qs, u"O'Neil"_qs);
        prompter().answerYes().answerNo();
        ProcessChoices choices;
        choices.queryIndicator = 2;
        // The database error escapes processCourse rather than being turned into an outcome.
        QVERIFY_THROWS_EXCEPTION(db::DbError, processCourse(f->services->services, f->ledger, form, f->course, choices));
        QCOMPARE(everything(), before);
        // No transaction is left open after the failure.
        QCOMPARE(db().transactionDepth(), 0);
        // The in-memory form keeps its number 500 and the cleaned surname, while the stored
        // surname stays as it was.
        QCOMPARE(form.number(u"ClaimNo"_qs), qint64(500)); // the form as it was, but for its cleaned name
        QCOMPARE(form.text(u"PSurname"_qs), u"ONeil"_qs);
        QCOMPARE(f->stored("PSurname"), surname);
    }

    void unpricedNhsItemsCountAsFree()
    {
        // An NHS item with no fees set; after processing both its fees read 0.
        db().exec(u"INSERT INTO Treatment (DummyIndex, TreatmentCode, Type, qty) VALUES (?, '1001', '0', 1)",
                  {f->course});
        processOnce();
        QCOMPARE(db().scalarInteger(u"SELECT COUNT(*) FROM Treatment WHERE `Dentist Fee` = 0 AND "
                                    u"`Patient Charges` = 0 AND TreatmentCode = '1001'"),
                 qint64(1));
    }
};

KEST_TEST(CourseProcessingTest)
#include "CourseProcessingTest.moc"
