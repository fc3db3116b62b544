/*
 * Exercises the medical-history functions on one MedicalFixture, which is built for the whole
 * class and reset before each case, so every case starts with one patient and empty tables. Cases
 * queue prompter answers before the call that asks, then compare the messages shown through
 * prompter().texts() and shown(); cleanup checks that every queued answer was used. Cases that
 * change the schema or need many rows build a fixture of their own.
 */
#include "MedicalFixture.h"
#include "db/DbError.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace kest;
using namespace kest::medical;

// The questionnaire records: making one, answering, stepping, leaving, voiding
// and the global update of the practice's further questions.
class MedicalHistoryTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::MedicalFixture> f;

    QStringList answersOf(int recordId)
    {
        const MedicalRecord record = *loadRecord(f->db(), recordId);
        return QStringList(record.answers.begin(), record.answers.end());
    }

private slots:
    void initTestCase() { f = std::make_unique<test::MedicalFixture>(); }
    void cleanupTestCase() { f.reset(); }
    void cleanup() { f->prompter().verifyAllAnswersUsed(); }
    void init() { f->reset(); }

    void aNewRecordTakesTheNewestTemplateAndEveryFurtherQuestion()
    {
        f->addTemplate(QStringLiteral("Old"));
        // The second template has the higher header id and is the one a new record must take.
        const int newest = f->addTemplate(QStringLiteral("New"));
        f->addCustomQuestion(QStringLiteral("Bisphosphonates?"));
        f->addCustomQuestion(QStringLiteral("Radiotherapy?"));
        const int id = addNewMedicalHistory(f->svc(), test::MedicalFixture::Patient);
        const MedicalRecord record = *loadRecord(f->db(), id);
        QCOMPARE(record.templateId, newest);
        QCOMPARE(record.taken, QDate(2026, 12, 4));
        QVERIFY(!record.voided);
        // A new record starts with all QuestionCount answers blank.
        QCOMPARE(answersOf(id), QStringList(QuestionCount, QString()));
        // Both further questions are copied onto the record, in the order they were added.
        QCOMPARE(record.extras.size(), size_t(2));
        QCOMPARE(record.extras.at(1).description, QStringLiteral("Radiotherapy?"));
        QVERIFY(f->prompter().shown().empty()); // nothing earlier to keep
    }

    // Only a non-void earlier record is offered, and the latest of them is copied.
    void keepingPreviousDetailsCopiesTheLatestNonVoidRecord()
    {
        // A template 0 record with Allergies yes and a detail on that question, followed by a
        // later voided record answering Smoker yes; the copy must come from the first one.
        const int kept = f->addAnsweredRecord(0, {QStringLiteral("Allergies")});
        setAnswerDetails(f->db(), kept, test::MedicalFixture::questionOf(QStringLiteral("Allergies")),
                         QStringLiteral("Penicillin: rash"), QStringLiteral("seen by GP"));
        f->addAnsweredRecord(0, {QStringLiteral("Smoker")}, 1);
        f->prompter().answerYes();
        const int id = addNewMedicalHistory(f->svc(), test::MedicalFixture::Patient);
        QCOMPARE(f->prompter().texts(), QStringList{"Would you like to keep previous details"});
        QCOMPARE(f->prompter().shown().front().title, QStringLiteral("Record medical history"));
        // The kept record's answers, details and custom texts are all copied.
        QCOMPARE(answersOf(id), answersOf(kept));
        const MedicalRecord copy = *loadRecord(f->db(), id);
        const size_t allergies = size_t(test::MedicalFixture::questionOf(QStringLiteral("Allergies")));
        QCOMPARE(copy.details.at(allergies), QStringLiteral("Penicillin: rash"));
        QCOMPARE(copy.customTexts.at(allergies), QStringLiteral("seen by GP"));

        f->prompter().clear();
        // Declining the question gives a blank record.
        f->prompter().answerNo();
        QCOMPARE(answersOf(addNewMedicalHistory(f->svc(), test::MedicalFixture::Patient)),
                 QStringList(QuestionCount, QString()));
    }

    void onlyVoidedRecordsOfferNoCopy()
    {
        // Only a voided record exists, so no question is asked and none is queued.
        f->addAnsweredRecord(0, {QStringLiteral("Diabetes")}, 1);
        const int id = addNewMedicalHistory(f->svc(), test::MedicalFixture::Patient);
        QCOMPARE(f->prompter().texts(), QStringList());
        QCOMPARE(answersOf(id), QStringList(QuestionCount, QString()));
    }

    void noToAllThenOneYesLeavesTwentyFourNoAndOneYes()
    {
        const int id = addNewMedicalHistory(f->svc(), test::MedicalFixture::Patient);
        // With 25 answers, answering no to all and then yes at position 4 leaves 24 no and one
        // yes. Position 4 is the Allergies column, which stores the yes as "1".
        answerNoToAll(f->db(), id);
        setAnswer(f->db(), id, 4, AnswerYes);
        const QStringList answers = answersOf(id);
        QCOMPARE(answers.count(AnswerNo), 24);
        QCOMPARE(answers.count(AnswerYes), 1);
        QCOMPARE(answers.at(4), AnswerYes);
        QCOMPARE(f->text(u"SELECT Allergies FROM tblMedicalHistory WHERE id = ?", {id}), QStringLiteral("1"));
    }

    void steppingStopsAtEitherEndWithItsMessage()
    {
        // Two records of the same patient, in id order.
        const int first = f->addAnsweredRecord(0);
        const int second = f->addAnsweredRecord(0);
        QCOMPARE(recordCount(f->db(), test::MedicalFixture::Patient), 2);
        QCOMPARE(stepRecord(f->svc(), test::MedicalFixture::Patient, first, Step::Next), std::optional<int>(second));
        QCOMPARE(stepRecord(f->svc(), test::MedicalFixture::Patient, second, Step::Previous), std::optional<int>(first));
        // Steps that reach a record show nothing; only a step past either end shows a message and
        // answers nullopt.
        QVERIFY(f->prompter().shown().empty());
        QCOMPARE(stepRecord(f->svc(), test::MedicalFixture::Patient, first, Step::Previous), std::nullopt);
        QCOMPARE(stepRecord(f->svc(), test::MedicalFixture::Patient, second, Step::Next), std::nullopt);
        QCOMPARE(f->prompter().texts(),
                 (QStringList{"You are at the beginning of the record", "You are at the end of the record"}));
        QCOMPARE(f->prompter().shown().back().title, QStringLiteral("Medical History"));
    }

    void leavingNeedsEveryAnswerUnlessVoided()
    {
        const int id = addNewMedicalHistory(f->svc(), test::MedicalFixture::Patient);
        answerNoToAll(f->db(), id);
        // Blanks the last question only, so one unanswered question is enough to block leaving.
        setAnswer(f->db(), id, QuestionCount - 1, QString());
        QVERIFY(!isOk2Exit(f->svc(), *loadRecord(f->db(), id)));
        QCOMPARE(f->prompter().texts(), QStringList{"You must answer all questions before exiting"});
        setAnswer(f->db(), id, QuestionCount - 1, AnswerNo);
        QVERIFY(isOk2Exit(f->svc(), *loadRecord(f->db(), id)));
        // A voided record also passes; the single text overall shows that only the first, failed
        // check produced a message.
        QVERIFY(isOk2Exit(f->svc(), *loadRecord(f->db(), f->addAnsweredRecord(0, {}, 1))));
        QCOMPARE(f->prompter().texts().size(), 1);
    }

    void voidingAsksThenMarksTheRecordOnly()
    {
        const int id = f->addAnsweredRecord(0);
        // The first question is declined, leaving void at 0; the second is accepted and sets it to
        // 1. The row count shows the record is kept, not deleted.
        f->prompter().answerNo().answerYes();
        QVERIFY(!voidRecord(f->svc(), id));
        QCOMPARE(f->count(u"SELECT `void` FROM tblMedicalHistory WHERE id = ?", {id}), qint64(0));
        QVERIFY(voidRecord(f->svc(), id));
        QCOMPARE(f->count(u"SELECT `void` FROM tblMedicalHistory WHERE id = ?", {id}), qint64(1));
        QCOMPARE(f->prompter().shown().back().text, QStringLiteral("Are you sure you wish to mark this record null and void?"));
        QCOMPARE(f->prompter().shown().back().title, QStringLiteral("Disregard this record"));
        QCOMPARE(f->count(u"SELECT COUNT(*) FROM tblMedicalHistory WHERE Patid = ?", {test::MedicalFixture::Patient}),
                 qint64(1));
    }

    void aDatabaseWithoutTheVoidColumnIsToldToRelink()
    {
        // Uses a separate fixture whose table has its void column dropped; voidRecord answers
        // false and shows the relink message.
        test::MedicalFixture old;
        old.reset();
        const int id = old.addAnsweredRecord(0);
        old.db().exec(u"ALTER TABLE tblMedicalHistory DROP COLUMN `void`");
        QVERIFY(!voidRecord(old.svc(), id));
        QCOMPARE(old.prompter().texts(), QStringList{"Please relink to server for this update"});
        QCOMPARE(old.prompter().shown().front().title, QStringLiteral("Re-link to server required"));
    }

    void recordQuestionsAreAddedAndDeletedForThatRecordAlone()
    {
        const int id = f->addAnsweredRecord(0);
        const int other = f->addAnsweredRecord(0);
        // The first add gets the typed description, quotes included; the cancelled second add
        // creates nothing.
        f->prompter().answerText(QStringLiteral("Taking warfarin since \"May\"?")).answerCancel();
        const std::optional<int> added = addRecordQuestion(f->svc(), id);
        QVERIFY(added);
        QCOMPARE(addRecordQuestion(f->svc(), id), std::nullopt);
        QCOMPARE(f->prompter().shown().front().title, QStringLiteral("New Medical Description"));
        QCOMPARE(f->prompter().shown().front().text, QStringLiteral("Please enter Medical Description"));
        const ExtraAnswer extra = loadRecord(f->db(), id)->extras.front();
        QCOMPARE(extra.description, QStringLiteral("Taking warfarin since \"May\"?"));
        // A question typed on the record has customIndex 0 and appears on no other record.
        QCOMPARE(extra.customIndex, 0);
        QVERIFY(loadRecord(f->db(), other)->extras.empty());

        // Writes the answer, details and custom text onto the extra row with that id.
        setExtraAnswer(f->db(), {extra.id, 0, extra.description, AnswerYes, QStringLiteral("INR 2.5"), QString()});
        QCOMPARE(loadRecord(f->db(), id)->extras.front().details, QStringLiteral("INR 2.5"));
        QCOMPARE(loadRecord(f->db(), id)->extras.front().result, AnswerYes);

        f->prompter().clear();
        f->prompter().answerNo().answerYes();
        // Declining the delete keeps the question; accepting it removes the question.
        QVERIFY(!deleteExtraQuestion(f->svc(), *added));
        QVERIFY(deleteExtraQuestion(f->svc(), *added));
        QCOMPARE(f->prompter().shown().back().title, QStringLiteral("Delete Row"));
        QVERIFY(loadRecord(f->db(), id)->extras.empty());
    }

    void aFurtherQuestionReachesOldRecordsOnlyThroughTheGlobalUpdate()
    {
        const int old = f->addAnsweredRecord(0);
        f->addCustomQuestion(QStringLiteral("Radiotherapy?"));
        // A further question added after a record exists stays off that record until the global
        // update runs.
        QVERIFY(loadRecord(f->db(), old)->extras.empty());
        f->prompter().answerNo();
        // Declining the first question stops the update and adds nothing.
        QVERIFY(!globalExtraQuestionUpdate(f->svc(), {}));
        QVERIFY(loadRecord(f->db(), old)->extras.empty());

        std::vector<std::pair<int, int>> progress;
        f->prompter().answerYes().answerYes();
        QVERIFY(globalExtraQuestionUpdate(f->svc(), [&](int done, int total) { progress.emplace_back(done, total); }));
        QCOMPARE(loadRecord(f->db(), old)->extras.size(), size_t(1));
        // One old record gives a final progress of (1, 1).
        QCOMPARE(progress.back(), (std::pair<int, int>(1, 1)));
        // Running again adds nothing twice.
        QVERIFY(globalExtraQuestionUpdate(f->svc(), {}));
        QCOMPARE(loadRecord(f->db(), old)->extras.size(), size_t(1));
        // mid(1) skips the message that was declined before the first run; each later run shows
        // its warning and then its completion message.
        QCOMPARE(f->prompter().texts().mid(1),
                 (QStringList{"Please note this may take several minutes. Do you wish to continue?",
                              "Global Medical History Update completed Successfully",
                              "Please note this may take several minutes. Do you wish to continue?",
                              "Global Medical History Update completed Successfully"}));
        QCOMPARE(f->prompter().shown().back().title, QStringLiteral("Medical History Global Update"));
    }

    // A large practice is updated in steps with progress; a failure part-way
    // leaves no record half updated and says so.
    void aFailurePartWayThroughTheGlobalUpdateLeavesNothingAdded()
    {
        // Uses its own fixture, so its 1200 records do not reach the other cases.
        test::MedicalFixture large;
        large.reset();
        large.db().exec(u"INSERT INTO tblMedicalHistory (Patid, `void`) VALUES (100, 0)");
        // One row doubled ten times gives 1024 records, and 176 more make 1200.
        for (int doubling = 0; doubling < 10; ++doubling)
            large.db().exec(u"INSERT INTO tblMedicalHistory (Patid, `void`) SELECT Patid, `void` FROM tblMedicalHistory");
        large.db().exec(u"INSERT INTO tblMedicalHistory (Patid, `void`) SELECT Patid, `void` FROM tblMedicalHistory LIMIT 176");
        large.addCustomQuestion(QStringLiteral("Radiotherapy?"));
        const qint64 last = large.count(u"SELECT MAX(id) FROM tblMedicalHistory");
        // The trigger fails the insert for the last record only, so the update gets through the
        // first 1000 records before it fails.
        large.db().exec(QStringLiteral("CREATE TRIGGER failLast BEFORE INSERT ON tblMedicalHistorySub FOR EACH ROW "
                                       "IF NEW.MedicalHistoryIndex = %1 THEN SIGNAL SQLSTATE '45000' "
                                       "SET MESSAGE_TEXT = 'injected'; END IF")
                            .arg(last));
        std::vector<int> steps;
        large.prompter().answerYes();
        QVERIFY(!globalExtraQuestionUpdate(large.svc(), [&](int done, int) { steps.push_back(done); }));
        // Progress is reported every 500 records, at 500 and 1000, and the failing third step
        // reports nothing. No extra rows remain, so the earlier steps' work is undone as well, and
        // no transaction is left open.
        QCOMPARE(steps, (std::vector<int>{500, 1000}));
        QCOMPARE(large.count(u"SELECT COUNT(*) FROM tblMedicalHistorySub"), qint64(0));
        QCOMPARE(large.prompter().texts().back(), QStringLiteral("Error Medical History Update"));
        QCOMPARE(large.db().transactionDepth(), 0);

        // With the trigger gone, a rerun adds the question to all 1200 records.
        large.db().exec(u"DROP TRIGGER failLast");
        large.prompter().answerYes().answerYes();
        QVERIFY(globalExtraQuestionUpdate(large.svc(), {}));
        QCOMPARE(large.count(u"SELECT COUNT(*) FROM tblMedicalHistorySub"), qint64(1200));
    }
};

KEST_TEST(MedicalHistoryTest)
#include "MedicalHistoryTest.moc"
