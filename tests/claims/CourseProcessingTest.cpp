#include "ProcessFixture.h"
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

const QString AreYouSure = QStringLiteral("Are you sure you wish to process this claim?");
const QString KeepNumber = QStringLiteral("Form already Processed. Do you wish to continue using exisiting claim no?");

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
    test::RecordingAccount account;

    test::ScriptedPrompter &prompter() { return f->services->prompter; }
    db::Database &db() { return f->db(); }

    ProcessOutcome process(const ProcessChoices &choices = {})
    {
        ClaimForm form = f->form();
        return processCourse(f->services->services, account, form, f->course, choices);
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

    QString claimRow(qint64 claimNo, int count, int status, const char *charge = "26.80")
    {
        return QStringLiteral("%1/%2/%3/%4/-1/%5").arg(claimNo).arg(count).arg(status).arg(f->course).arg(charge);
    }

    // The tables processing writes, as they stand.
    QStringList everything()
    {
        QStringList all = f->formRow(f->formId) + claimRows();
        all << QStringLiteral("counter %1").arg(readClaimCounter(db()))
            << QStringLiteral("processed %1").arg(isCourseProcessed(db(), f->course))
            << QStringLiteral("postings %1").arg(account.postings.size());
        return all;
    }

    // A second workstation (its own connection, prompter and account) does
    // `before` in a transaction it holds; this one then processes the form's
    // course on a thread of its own until it waits for a lock; the second
    // does `meanwhile` and commits.
    using SecondWorkstation = std::function<void(test::TestServices &)>;
    ProcessOutcome processWhileHeld(int formId, int course, const SecondWorkstation &before,
                                    const SecondWorkstation &meanwhile)
    {
        const std::unique_ptr<db::Database> secondDb = f->database->connectAgain();
        test::TestServices second(*secondDb);
        second.session.region = 1;
        db::Transaction transaction(*secondDb);
        before(second);
        prompter().answerYes();
        ProcessOutcome outcome;
        QString failure;
        std::thread first([&] {
            db::DatabaseThread thread;
            try {
                ClaimForm form = *loadClaimFormById(db(), formId);
                outcome = processCourse(f->services->services, account, form, course, {});
            } catch (const std::exception &e) {
                failure = QString::fromUtf8(e.what());
            }
        });
        // The server refreshes its list of transactions only when it has not been read for a while.
        bool waited = false;
        for (int i = 0; i < 100 && !waited; ++i) {
            QTest::qWait(200);
            waited = secondDb->scalarInteger(u"SELECT COUNT(*) FROM information_schema.INNODB_TRX "
                                             u"WHERE trx_state = 'LOCK WAIT'") > 0;
        }
        meanwhile(second);
        transaction.commit();
        first.join();
        [&] {
            QVERIFY(waited);
            QCOMPARE(failure, QString());
        }();
        return outcome;
    }

    // Processes patient 100's course on the second workstation: it takes number 500.
    SecondWorkstation processOn(test::RecordingAccount &secondAccount)
    {
        return [this, &secondAccount](test::TestServices &second) {
            second.prompter.answerYes();
            ClaimForm form = *loadClaimFormById(second.services.db, f->formId);
            QCOMPARE(processCourse(second.services, secondAccount, form, f->course, {}).claimNo, qint64(500));
        };
    }

    qint64 processOnce()
    {
        prompter().answerYes();
        const ProcessOutcome outcome = process();
        prompter().clear();
        return outcome.claimNo;
    }

private slots:
    void init()
    {
        f = std::make_unique<test::ProcessFixture>();
        account = {};
        db().exec(u"UPDATE tblGlobalSysConfig SET NumberValue = 500 WHERE Item = 'ClaimNo'");
    }
    void cleanup() { f.reset(); }

    void aNewClaimTakesTheNextNumberAndTheCoursesMoney()
    {
        ClaimForm form = f->form();
        form.setText(u"PSurname"_qs, u"O'Neil"_qs);
        prompter().answerYes();
        const ProcessOutcome outcome = processCourse(f->services->services, account, form, f->course, {});

        QVERIFY(outcome.processed);
        QCOMPARE(outcome.claimNo, qint64(500));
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
        QVERIFY(form.changedColumns().isEmpty());
        QCOMPARE(f->services->session.currentClaimNo, 500);

        QCOMPARE(account.postings.size(), size_t(1));
        const CoursePosting &posting = account.postings.front();
        QCOMPARE(posting.kind, CourseMoneyKind::NhsTreatment);
        QCOMPARE(posting.item, u"Patient Charges for NHS Treatment"_qs);
        QCOMPARE(posting.amount.patient, -money("26.80"));
        QCOMPARE(posting.amount.dentist, -money("1"));
        QCOMPARE(posting.patient, test::ProcessFixture::Patient);
        QCOMPARE(posting.course, f->course);
        QCOMPARE(posting.form, f->formId);
        QCOMPARE(posting.dentist, test::ClaimsFixture::Dentist);
        QCOMPARE(posting.date, f->today);
    }

    void sayingNoOrFailingACheckWritesNothing()
    {
        const QStringList before = everything();
        prompter().answerNo();
        QVERIFY(!process().processed);
        QCOMPARE(everything(), before);

        prompter().clear();
        db().exec(u"UPDATE `FP17B Header` SET PSurname = 'Smith2'");
        const QStringList failing = everything();
        QVERIFY(!process().processed);
        QCOMPARE(seen(), QStringList{u"|Please check Surname entry, form cannot be processed"_qs});
        QCOMPARE(everything(), failing);
    }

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
        QCOMPARE(account.postings.size(), size_t(1));
        QCOMPARE(account.postings.front().amount.patient, -money("26.80"));

        // Processed for its claim afterwards: the money is on the account already.
        db().exec(u"UPDATE `FP17B Header` SET PSurname = 'Smith'");
        QCOMPARE(processOnce(), qint64(500));
        QCOMPARE(account.postings.size(), size_t(1));
        QCOMPARE(claimRows(), QStringList{claimRow(500, 0, Waiting)});
    }

    void reSubmittingUnderTheSameNumberReplacesTheClaim()
    {
        QCOMPARE(processOnce(), qint64(500));
        db().exec(u"UPDATE `Claim Header` SET ResubmissionCount = 2, Status = 3 WHERE `Claim id` = 500");

        prompter().answerYes().answerYes();
        const ProcessOutcome outcome = process();
        QCOMPARE(outcome.claimNo, qint64(500));
        QCOMPARE(seen(), (QStringList{u"Process Form|"_qs + AreYouSure, u"|"_qs + KeepNumber, submitted(500)}));
        QCOMPARE(claimRows(), QStringList{claimRow(500, 3, Selected)});
        QCOMPARE(readClaimCounter(db()), qint64(501));
        QCOMPARE(f->stored("ClaimNo"), u"500"_qs);
        QCOMPARE(account.postings.size(), size_t(1)); // the same money is not posted again
    }

    void sendingAgainOnlyAsksWhetherToProceed()
    {
        QCOMPARE(processOnce(), qint64(500));
        prompter().answerYes().answerNo();
        ProcessChoices choices;
        choices.submissionOnly = true;
        QCOMPARE(process(choices).claimNo, qint64(501)); // No: a new claim under a new number
        QCOMPARE(prompter().shown().front().title, u"Proceed"_qs);
        QVERIFY(prompter().shown().front().text.startsWith(u"You have already processed this form. "_qs));
        QVERIFY(prompter().shown().front().text.endsWith(u"patient.\r\nDo you wish to proceed?"_qs));
        QCOMPARE(claimRows(), (QStringList{claimRow(500, 0, Waiting), claimRow(501, 0, Waiting)}));
    }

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
        db().exec(u"UPDATE `Claim Header` SET `Claim id` = 42, ResubmissionCount = 1");
        prompter().answerYes().answerNo();
        ProcessChoices choices;
        choices.reSendClaimNo = 42;
        choices.queryIndicator = 3;
        QCOMPARE(process(choices).claimNo, qint64(42));
        QCOMPARE(claimRows(), QStringList{claimRow(42, 2, Selected)});
        QCOMPARE(readClaimCounter(db()), qint64(501));
        QCOMPARE(db().scalarInteger(u"SELECT sqind FROM `Claim Header`"), qint64(3));
        QCOMPARE(f->stored("ClaimNo"), u"42"_qs);

        // Another patient's claim is never taken.
        f->addPatient(101, u"Jones"_qs);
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
        f->addItem(u"PCR1"_qs, 1, money("400"), money("400"), u"1"_qs);
        db().exec(u"UPDATE `FP17B Header` SET PSurname = 'Smith2'");
        prompter().answerYes();
        ProcessChoices choices;
        choices.kind = CourseKind::Private;
        choices.carePlan = money("150");
        QVERIFY(process(choices).processed);
        QCOMPARE(seen().last(), u"Kest Dental|Form processed successfully for payment"_qs);
        QCOMPARE(claimRows(), QStringList());
        QCOMPARE(readClaimCounter(db()), qint64(500));
        QVERIFY(isCourseProcessed(db(), f->course));
        QCOMPARE(account.postings.size(), size_t(2));
        const CoursePosting &privatePart = account.postings.back();
        QCOMPARE(privatePart.kind, CourseMoneyKind::PrivateTreatment);
        QCOMPARE(privatePart.item, u"Patient Charges for Private Treatment"_qs);
        QCOMPARE(privatePart.amount.patient, -money("400"));
        QCOMPARE(privatePart.amount.dentist, -money("250"));
    }

    void sundriesAndTheDentistsContractWording()
    {
        db().exec(u"UPDATE `Employee Data` SET `Contract` = 'PDS' WHERE `Payroll ID` = 2");
        account.sundries = money("12.50");
        processOnce();
        QCOMPARE(account.postings.size(), size_t(2));
        QCOMPARE(account.postings.front().item, u"Patient Charges for PDS Treatment"_qs);
        const CoursePosting &sundries = account.postings.back();
        QCOMPARE(sundries.kind, CourseMoneyKind::Sundries);
        QCOMPARE(sundries.item, u"Sundry Items Sold to patient "_qs);
        QCOMPARE(sundries.notes, u"Patient has purchased Sundries with this course of treatment"_qs);
        QCOMPARE(sundries.amount.patient, -money("12.50"));
        QCOMPARE(sundries.amount.dentist, -money("12.50"));
    }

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
        test::RecordingAccount secondAccount;
        const auto holdCourse = [this](test::TestServices &second) {
            second.services.db.query(u"SELECT `id` FROM `Treatment Header` WHERE `id` = ? FOR UPDATE", {f->course});
        };
        const ProcessOutcome outcome = processWhileHeld(f->formId, f->course, holdCourse, processOn(secondAccount));
        QVERIFY(!outcome.processed);
        QCOMPARE(seen().last(), u"Process Form|This course has just been processed on another workstation. "
                                u"Nothing has been written; please look at the course again."_qs);
        QCOMPARE(claimRows(), QStringList{claimRow(500, 0, Waiting)});
        QCOMPARE(readClaimCounter(db()), qint64(501));
        QCOMPARE(secondAccount.postings.size(), size_t(1));
        QVERIFY(account.postings.empty());
    }

    void twoWorkstationsNeverShareAClaimNumber()
    {
        const auto [otherForm, otherCourse] = f->addProcessableCourse(101);
        test::RecordingAccount secondAccount;
        // The second workstation takes number 500 and holds the counter until this one waits for it.
        const ProcessOutcome outcome =
            processWhileHeld(otherForm, otherCourse, processOn(secondAccount), [](test::TestServices &) {});
        QCOMPARE(outcome.claimNo, qint64(501));
        QCOMPARE(db().scalarInteger(u"SELECT COUNT(DISTINCT `Claim id`) FROM `Claim Header`"), qint64(2));
        QCOMPARE(readClaimCounter(db()), qint64(502));
    }

    // A statement failing at any point of the writing undoes all of it.
    void aFailureHalfWayLeavesEveryTableAsItWas_data()
    {
        QTest::addColumn<QString>("breakage");
        QTest::newRow("before the posting, after the number")
            << "ALTER TABLE `FP17B Header` DROP COLUMN `Dentist Fees`";
        QTest::newRow("at the claim, after the posting") << "ALTER TABLE `Claim Header` DROP COLUMN `nino`";
        QTest::newRow("at the last statement") << "ALTER TABLE `Claim Header` DROP COLUMN `sqind`";
    }
    void aFailureHalfWayLeavesEveryTableAsItWas()
    {
        QFETCH(QString, breakage);
        processOnce(); // a claim to send again, under its number
        db().exec(breakage);
        const QStringList before = everything();
        const QString surname = f->stored("PSurname");
        ClaimForm form = f->form();
        form.setText(u"PSurname"_qs, u"O'Neil"_qs);
        prompter().answerYes().answerNo();
        ProcessChoices choices;
        choices.queryIndicator = 2;
        QVERIFY_THROWS_EXCEPTION(db::DbError, processCourse(f->services->services, account, form, f->course, choices));
        QCOMPARE(everything(), before);
        QCOMPARE(db().transactionDepth(), 0);
        QCOMPARE(form.number(u"ClaimNo"_qs), qint64(500)); // the form as it was, but for its cleaned name
        QCOMPARE(form.text(u"PSurname"_qs), u"ONeil"_qs);
        QCOMPARE(f->stored("PSurname"), surname);
    }

    void unpricedNhsItemsCountAsFree()
    {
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
