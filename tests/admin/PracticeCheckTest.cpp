/*
 * Runs kest-admin as a separate process on a demo practice in a temporary data folder, and judges
 * each run by its exit code and printed output. initTestCase builds the practice, and
 * theDemoPracticeHasNoFault checks a clean run. The data-driven test feeds the faults() script
 * through the sql command once, then keeps three runs in members: check, check --repair, and check
 * again. QtTest runs private slots in the order they are declared, so the last three tests depend
 * on those saved runs and on the database the repair left.
 */
#include "AdminProcess.h"
#include "support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using kest::test::AdminRun;

// kest-admin check on a demo practice, first as it comes (nothing to find),
// then with one fault of every kind the check knows.
class PracticeCheckTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_data;

    // Every run points at the same temporary folder, so each call sees whatever earlier calls
    // changed.
    AdminRun admin(const QStringList &args, const QByteArray &input = {})
    {
        return kest::test::runAdmin(m_data.path(), args, input);
    }

    // Runs one SELECT through the sql command and returns the second line of its output, the line
    // after the first. A nonzero exit stops the whole test run instead of failing one test.
    QString value(const QString &select)
    {
        const AdminRun run = admin({QStringLiteral("sql"), select});
        if (run.exitCode != 0)
            qFatal("%s: %s", qPrintable(select), qPrintable(run.err));
        return run.out.section(QLatin1Char('\n'), 1, 1);
    }

    // The item name is put straight into the SQL text between single quotes.
    QString counter(const char *item)
    {
        return value(QStringLiteral("SELECT NumberValue FROM tblGlobalSysConfig WHERE Item = '%1'").arg(QLatin1String(item)));
    }

    // The fault's line of the check's output.
    static QString lineOf(const QString &out, const QString &fault)
    {
        // Matches the fault's text followed by a colon, which leaves the count and example after
        // it for the caller to check. No match gives an empty string, which the tests read as the
        // fault not being reported.
        for (const QString &line : out.split(QLatin1Char('\n')))
            if (line.startsWith(fault + QLatin1Char(':')))
                return line;
        return {};
    }

    QStringList removedFiles() const
    {
        // Lists only plain files named check-removed-*.sql at the top of the data folder.
        return QDir(m_data.path()).entryList({QStringLiteral("check-removed-*.sql")}, QDir::Files);
    }

    // One fault of each kind; the counters are put back below the numbers used.
    static QByteArray faults()
    {
        // The orphans use ids from 990001 up that no parent row has. 990001 is a missing course
        // with two Treatment items, one TreatmentNew item and one approval row. 990002 is a
        // missing assessment. 990003 to 990007 are a missing claim form or patient, with one row
        // each.
        return "INSERT INTO Treatment (DummyIndex, TreatmentCode) VALUES (990001, '0101'), (990001, '1411');\n"
               "INSERT INTO TreatmentNew (DummyIndex, TreatmentCode) VALUES (990001, '0101');\n"
               "INSERT INTO `Approval Charting` (TreatmentIndexHeader) VALUES (990001);\n"
               "INSERT INTO ToothSurfOHA (DummyIndex, Tooth) VALUES (990002, '16');\n"
               "INSERT INTO tbl_tmptstcode (perioid, code) VALUES (990002, '3801');\n"
               "INSERT INTO `Claim Header` (`id`, `Claim id`, `Status`) VALUES (990003, 12, 2);\n"
               "INSERT INTO `Transaction` (AccountHolder, Item, Cinout) VALUES (990004, 'Lost account', -20);\n"
               "INSERT INTO `Treatment Header` (Patid) VALUES (990005);\n"
               "INSERT INTO tblPatientNotes (PatientIndex, Notes, `void`) VALUES (990006, 'Note kept', 0);\n"
               "INSERT INTO tblMedicalHistory (Patid) VALUES (990007);\n"
               "UPDATE tblGlobalSysConfig SET NumberValue = 3 WHERE Item IN ('PatNo', 'ClaimNo', 'A0DPBx');\n"
               "UPDATE tblGlobalSysConfig SET NumberValue = 0 WHERE Item = 'ClaimBuildSerialNo';\n";
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_data.isValid());
        const AdminRun init = admin({QStringLiteral("init"), QStringLiteral("--demo")});
        QVERIFY2(init.exitCode == 0, qPrintable(init.err));
    }

    // Both the plain check and the repair must succeed with nothing to report, and a repair that
    // mends nothing writes no removed-rows file.
    void theDemoPracticeHasNoFault()
    {
        const AdminRun check = admin({QStringLiteral("check")});
        QVERIFY2(check.exitCode == 0, qPrintable(check.out + check.err));
        QCOMPARE(check.out, QStringLiteral("no faults found\n"));
        const AdminRun repair = admin({QStringLiteral("check"), QStringLiteral("--repair")});
        QCOMPARE(repair.exitCode, 0);
        QCOMPARE(repair.out, QStringLiteral("nothing needed mending\nno faults left\n"));
        QVERIFY(removedFiles().isEmpty());
    }

    void everyFaultIsFoundAndOnlyTheSafeOnesMended_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("found");     // count and an example
        QTest::addColumn<bool>("mended");
        QTest::newRow("items") << "Treatment items (Treatment) whose course is gone" << ": 2 (item " << true;
        QTest::newRow("chart items") << "Treatment items (TreatmentNew) whose course is gone" << " of course 990001)" << true;
        QTest::newRow("approval") << "Approval charting whose course is gone" << " of course 990001)" << true;
        QTest::newRow("surfaces") << "Tooth surface findings whose assessment is gone" << " of assessment 990002)" << true;
        QTest::newRow("care codes") << "Care codes whose assessment is gone" << " of assessment 990002)" << true;
        QTest::newRow("claim") << "Claims whose claim form is gone" << ": 1 (claim 12 of form 990003)" << false;
        QTest::newRow("posting") << "Postings whose account holder is gone" << " of patient 990004)" << false;
        QTest::newRow("course") << "Courses whose patient is gone" << " of patient 990005)" << false;
        QTest::newRow("note") << "Clinical notes whose patient is gone" << " of patient 990006)" << false;
        QTest::newRow("history") << "Medical histories whose patient is gone" << " of patient 990007)" << false;
        QTest::newRow("patients") << "The counter PatNo (patient numbers) is behind the numbers already used"
                                  << "(counter 3, lowest safe value " << true;
        QTest::newRow("claims") << "The counter ClaimNo (claim numbers) is behind the numbers already used"
                                << "(counter 3, lowest safe value " << true;
        QTest::newRow("files") << "The counter A0DPBx (interchange file numbers) is behind the numbers already used"
                               << "(counter 3, lowest safe value " << true;
        QTest::newRow("serials") << "The counter ClaimBuildSerialNo (claim build serial numbers) is behind the numbers "
                                    "already used"
                                 << "(counter 0, lowest safe value " << true;
    }
    void everyFaultIsFoundAndOnlyTheSafeOnesMended()
    {
        QFETCH(QString, fault);
        QFETCH(QString, found);
        QFETCH(bool, mended);
        if (!m_faultsChecked) { // the fixture once, for every row of the table
            const AdminRun added = admin({QStringLiteral("sql")}, faults());
            QVERIFY2(added.exitCode == 0, qPrintable(added.err));
            m_check = admin({QStringLiteral("check")});
            m_repair = admin({QStringLiteral("check"), QStringLiteral("--repair")});
            m_after = admin({QStringLiteral("check")});
            m_faultsChecked = true;
        }
        // Exit code 1 means faults were found; every row expects it because all the faults are
        // present together.
        QCOMPARE(m_check.exitCode, 1);
        const QString line = lineOf(m_check.out, fault);
        // For example, the items row expects ": 2 (item" because two Treatment rows point at
        // course 990001, while the claim row expects the whole text ": 1 (claim 12 of form
        // 990003)".
        QVERIFY2(line.contains(found), qPrintable(m_check.out));
        QCOMPARE(m_repair.exitCode, 1); // postings and clinical records stay for a person
        // A mended fault is missing both from the check after the repair and from the repair's own
        // report; an unmended one appears in both.
        QCOMPARE(lineOf(m_after.out, fault).isEmpty(), mended);
        QCOMPARE(lineOf(m_repair.out, fault).isEmpty(), mended);
    }

    void repairRaisesCountersPastTheNumbersUsed()
    {
        // With the counters forced down to 3 and 0, the repair must lift PatNo, ClaimNo and A0DPBx
        // to one past the highest number in use.
        QCOMPARE(counter("PatNo").toLongLong(), value(QStringLiteral("SELECT MAX(`Payroll ID`) + 1 FROM `Employee Data`")).toLongLong());
        QCOMPARE(counter("ClaimNo").toLongLong(), value(QStringLiteral("SELECT MAX(`Claim id`) + 1 FROM `Claim Header`")).toLongLong());
        QCOMPARE(counter("A0DPBx").toLongLong(), value(QStringLiteral("SELECT MAX(FileNo) + 1 FROM ClaimBuild")).toLongLong());
        // Unlike the other three, the serial counter is expected to equal the highest SerialNo
        // itself, not one more.
        QCOMPARE(counter("ClaimBuildSerialNo").toLongLong(), value(QStringLiteral("SELECT MAX(SerialNo) FROM ClaimBuild")).toLongLong());
        QVERIFY2(m_repair.out.contains(QStringLiteral("raised the counter ClaimNo to ") + counter("ClaimNo") + u'\n'),
                 qPrintable(m_repair.out));
    }

    // Postings are append-only and clinical records are a person's to judge.
    void repairLeavesPostingsClaimsAndRecords()
    {
        // The parents of these rows are gone, yet each row must still be there after the repair.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM `Transaction` WHERE AccountHolder = 990004")), QStringLiteral("1"));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM `Claim Header` WHERE id = 990003")), QStringLiteral("1"));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM tblPatientNotes WHERE PatientIndex = 990006")), QStringLiteral("1"));
        // Five kinds stay: the claim, posting, course, note and medical history faults, which are
        // the rows marked false in the table.
        QVERIFY2(m_repair.out.endsWith(QStringLiteral("5 kind(s) of fault left for a person\n")), qPrintable(m_repair.out));
    }

    // The rows removed are in a file of this account's alone, which puts them back.
    void removedRowsAreKeptAndCanBePutBack()
    {
        // The repair deleted the two orphan Treatment items of course 990001; they are put back
        // below.
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM Treatment WHERE DummyIndex = 990001")), QStringLiteral("0"));
        const QStringList files = removedFiles();
        QCOMPARE(files.size(), 1);
        const QString path = QDir(m_data.path()).filePath(files.first());
        QVERIFY2(m_repair.out.contains(QStringLiteral("the rows removed are kept in ") + path), qPrintable(m_repair.out));
        // Masking with 0x0077 keeps the group and other permission bits, which must all be clear
        // so that only the owner can read the file.
        QCOMPARE(QFile::permissions(path) & 0x0077, QFileDevice::Permissions());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file holds SQL, fed back through the sql command just like the faults script.
        const AdminRun putBack = admin({QStringLiteral("sql")}, file.readAll());
        QVERIFY2(putBack.exitCode == 0, qPrintable(putBack.err));
        QCOMPARE(value(QStringLiteral("SELECT COUNT(*) FROM Treatment WHERE DummyIndex = 990001 AND TreatmentCode IN ('0101', '1411')")),
                 QStringLiteral("2"));
        const AdminRun again = admin({QStringLiteral("check")});
        // The restored rows still point at a course and an assessment that do not exist, so these
        // four faults come back with one row each.
        for (const char *fault : {"Treatment items (TreatmentNew) whose course is gone", "Approval charting whose course is gone",
                                  "Tooth surface findings whose assessment is gone", "Care codes whose assessment is gone"})
            QVERIFY2(lineOf(again.out, QLatin1String(fault)).contains(QLatin1String(": 1 (")), qPrintable(again.out));
    }

private:
    bool m_faultsChecked = false;
    AdminRun m_check, m_repair, m_after;
};

KEST_TEST(PracticeCheckTest)
#include "PracticeCheckTest.moc"
