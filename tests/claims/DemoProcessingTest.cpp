/*
 * Loads the demo database and runs each finished, unprocessed FP17B course of patients 150 to 159
 * through processCourse, answering Yes to each course's question. Every course must process, and
 * claim numbers must follow the stored claim counter one by one. Each processed course must also
 * leave one transaction dated today for its patient.
 */
#include "ProcessFixture.h"
#include "claims/ClaimRecords.h"
#include "claims/CourseProcessing.h"
#include "support/FakePlatform.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace kest;
using namespace kest::claims;
using kest::test::TestDatabase;

// The demo practice's finished courses go through the course screen's Process
// as they stand: no check refuses them, each takes the next claim number.
class DemoProcessingTest : public QObject {
    Q_OBJECT

private slots:
    void theFinishedDemoCoursesProcess()
    {
        TestDatabase demo(TestDatabase::Content::Demo);
        test::TestServices services(demo.db());
        services.clock.set(QDateTime::currentDateTime()); // the demo is dated from the day it is loaded
        services.session.region = 1;
        accounts::CourseLedger ledger(demo.db());
        // Read before any processing: the first course is expected to take this number and each
        // later one the next.
        qint64 expected = readClaimCounter(demo.db());
        QList<int> patients;
        for (const db::Row row : demo.db().query(
                 u"SELECT f.PatientNu FROM `FP17B Header` f INNER JOIN `Treatment Header` t ON t.id = f.CurrentTmntHdrIndex "
                 u"WHERE f.PatientNu BETWEEN 150 AND 159 AND t.Processed = 0 AND f.FormUsed = 'FP17B' "
                 u"AND f.`Completion Date` IS NOT NULL ORDER BY f.PatientNu"))
            patients << row.int32(u"PatientNu");
        // At least five courses must be found, so an empty selection cannot pass the loop below
        // unchecked.
        QVERIFY(patients.size() >= 5);
        for (const int patient : patients) {
            ClaimForm form = *loadClaimForm(demo.db(), patient);
            // Cleared per patient so a failure message lists only that patient's prompts.
            services.prompter.clear();
            services.prompter.answerYes();
            const ProcessOutcome outcome = processCourse(services.services, ledger, form,
                                                         int(form.number(u"CurrentTmntHdrIndex"_qs)), {});
            QVERIFY2(outcome.processed, qPrintable(QStringLiteral("patient %1: %2")
                                                       .arg(patient)
                                                       .arg(services.prompter.texts().join(u" / "))));
            QCOMPARE(outcome.claimNo, expected++);
        }
        // One such transaction is expected per processed course.
        QCOMPARE(demo.db().scalarInteger(u"SELECT COUNT(*) FROM `Transaction` WHERE CostPool = '1020' AND "
                                         u"`Date` = CURDATE() AND AccountHolder BETWEEN 150 AND 159"),
                 qint64(patients.size()));
    }
};

KEST_TEST(DemoProcessingTest)
#include "DemoProcessingTest.moc"
