/*
 * Sets up one shared database in which two working identities make seven audited changes to a
 * claim, a posting, a note and a medical history. The tests then check the trail reader, its
 * filter and that the trail table refuses edits. initTestCase runs once before every test slot, so
 * all of them read the same entries. Entries come back newest first: the front is the dentist's
 * last change and the back is the receptionist's first.
 */
#include "db/Database.h"
#include "db/DbError.h"
#include "shell/AuditTrail.h"
#include "support/TestDatabase.h"
#include "support/TestRegistry.h"

#include <QTest>

using namespace kest;
using kest::test::TestDatabase;

// Changes to claims, postings, notes and medical histories are recorded with
// who made them and where, whatever statement makes them, and the record
// cannot be changed.
class AuditTrailTest : public QObject {
    Q_OBJECT
    std::unique_ptr<TestDatabase> m_test;
    db::Database &db() { return m_test->db(); }

    // Renders each entry as "area record patient: change" so a whole list can be compared in one
    // QCOMPARE. It asks for at most 100 entries, well above the seven the fixture makes.
    QStringList changes(const shell::AuditFilter &filter)
    {
        QStringList found;
        for (const shell::AuditEntry &entry : shell::readAuditTrail(db(), filter, 100))
            found << QStringLiteral("%1 %2 %3: %4").arg(entry.area).arg(entry.record).arg(entry.patient).arg(entry.change);
        return found;
    }

private slots:
    void initTestCase()
    {
        m_test = std::make_unique<TestDatabase>();
        // The identity set here is what the trail stamps on the entries of the statements that
        // follow. Switching it again lets the later changes carry the dentist's user and
        // workstation.
        db().setWorkingIdentity(QStringLiteral("reception"), QStringLiteral("DESK-2"));
        db().exec(u"INSERT INTO `Claim Header` (`Claim id`, `PatientIndex`, `Status`) VALUES (501, 77, 0)");
        db().exec(u"UPDATE `Claim Header` SET `Status` = 1 WHERE `Claim id` = 501");
        db().exec(u"UPDATE `Claim Header` SET `PatientNu` = 3 WHERE `Claim id` = 501"); // not a change the trail keeps
        db().setWorkingIdentity(QStringLiteral("dentist"), QStringLiteral("SURGERY-1"));
        // One statement that changes two audited columns yields a single entry, "voided;
        // re-submission 0 to 1", not two.
        db().exec(u"UPDATE `Claim Header` SET `void` = 1, `ResubmissionCount` = 1 WHERE `Claim id` = 501");
        db().exec(u"INSERT INTO `Transaction` (`AccountHolder`, `Item`, `Cinout`) VALUES (77, 'Course charge', -25.80)");
        db().exec(u"INSERT INTO `tblPatientNotes` (`PatientIndex`, `Notes`, `void`) VALUES (77, 'Sensitive UL6', 0)");
        db().exec(u"UPDATE `tblPatientNotes` SET `void` = 1 WHERE `PatientIndex` = 77");
        db().exec(u"INSERT INTO `tblMedicalHistory` (`Patid`, `void`) VALUES (78, 0)");
    }
    void cleanupTestCase() { m_test.reset(); }

    void everyChangeIsRecordedWithItsUserAndWorkstation()
    {
        const std::vector<shell::AuditEntry> all = shell::readAuditTrail(db(), {}, 100);
        // The seven entries are three for the claim (insert, status, void), one posting, two for
        // the note and one medical history; the PatientNu update adds none.
        QCOMPARE(all.size(), size_t(7));
        QCOMPARE(all.back().user, QStringLiteral("reception"));
        QCOMPARE(all.back().workstation, QStringLiteral("DESK-2"));
        QCOMPARE(all.front().user, QStringLiteral("dentist"));
        QCOMPARE(all.front().workstation, QStringLiteral("SURGERY-1"));
        QVERIFY(all.front().when.isValid());
        // The posting's -25.80 is worded with four decimals, as -25.8000.
        QCOMPARE(changes({}),
                 (QStringList{"Medical history 1 78: medical history recorded", "Note 1 77: note voided",
                              "Note 1 77: note written", "Posting 1 77: posted Course charge -25.8000",
                              "Claim 501 77: voided; re-submission 0 to 1", "Claim 501 77: status 0 to 1",
                              "Claim 501 77: claim made with status 0"}));
    }

    void theFilterNarrowsTheList_data()
    {
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("patient");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("found");
        // An empty text or a patient of 0 leaves that field unfiltered. "claims" keeps the three
        // claim entries; "one user" keeps reception's insert and status change; "wording" keeps
        // the claim void and the note void; "all at once" keeps only "note voided".
        QTest::newRow("claims") << "Claim" << "" << 0 << "" << 3;
        QTest::newRow("one user") << "" << "reception" << 0 << "" << 2;
        QTest::newRow("one patient") << "" << "" << 78 << "" << 1;
        QTest::newRow("wording") << "" << "" << 0 << "voided" << 2;
        QTest::newRow("all at once") << "Note" << "dentist" << 77 << "void" << 1;
        QTest::newRow("nobody") << "" << "locum" << 0 << "" << 0;
    }
    void theFilterNarrowsTheList()
    {
        QFETCH(QString, area);
        QFETCH(QString, user);
        QFETCH(int, patient);
        QFETCH(QString, text);
        QFETCH(int, found);
        // The fields are from date, to date, area, user, patient and text, in that order; default
        // dates leave the range open.
        QCOMPARE(changes({{}, {}, area, user, patient, text}).size(), found);
        const QDate today = QDate::currentDate();
        // Every entry was made today, so a from-date of tomorrow removes them all, while a
        // today-to-today range keeps the same count as no dates.
        QCOMPARE(changes({today.addDays(1), {}, area, user, patient, text}).size(), 0);
        QCOMPARE(changes({today, today, area, user, patient, text}).size(), found);
    }

    void theTrailCannotBeChanged()
    {
        QVERIFY_THROWS_EXCEPTION(db::DbError, db().exec(u"UPDATE `tblAuditTrail` SET `User` = 'nobody'"));
        QVERIFY_THROWS_EXCEPTION(db::DbError, db().exec(u"DELETE FROM `tblAuditTrail`"));
        // Both failed statements leave the trail whole, so both users are still listed, here in
        // alphabetical order.
        QCOMPARE(shell::auditUsers(db()), (QStringList{"dentist", "reception"}));
    }
};
KEST_TEST(AuditTrailTest)

#include "AuditTrailTest.moc"
