/*
 * Tests the clinical notes functions: listing a patient's entries, building a session entry headed
 * with the date and the practitioner, appending to an entry, voiding under a password and printing
 * every entry to PDF. Entries are tblPatientNotes rows made by the fixture. Voiding keeps the row:
 * it sets the `void` flag and puts a banner before the text. Stored and built text use CRLF line
 * endings. The last test scans the program's source files to show that no statement deletes a
 * notes row.
 */
#include "NotesFixture.h"
#include "notes/ClinicalNotes.h"
#include "practice/PracticeSettings.h"
#include "practice/ui/PrintOut.h"
#include "support/PdfText.h"
#include "support/TestRegistry.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace kest;
using namespace kest::notes;

// Saving, extending, voiding and printing a patient's clinical notes.
class ClinicalNotesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::NotesFixture> f;

    // Collects the ids in the order that patientNotes returns them.
    QList<int> listedIds()
    {
        QList<int> ids;
        for (const NoteEntry &entry : patientNotes(f->db(), test::NotesFixture::Patient))
            ids << entry.id;
        return ids;
    }

private slots:
    void initTestCase() { f = std::make_unique<test::NotesFixture>(); }
    void cleanupTestCase() { f.reset(); }
    void cleanup() { f->prompter().verifyAllAnswersUsed(); }
    void init() { f->reset(); }

    void thePatientsNotesAreListedNewestFirstWithoutVoidedOnes()
    {
        const int first = f->addEntry(QStringLiteral("Exam"));
        const int voided = f->addEntry(QStringLiteral("Wrong patient"));
        const int last = f->addEntry(QStringLiteral("Scale and polish"));
        // `void` = 1 hides an entry, while NULL counts as not voided, so first stays listed after
        // last.
        f->db().exec(u"UPDATE tblPatientNotes SET `void` = 1 WHERE id = ?", {voided});
        f->db().exec(u"UPDATE tblPatientNotes SET `void` = NULL WHERE id = ?", {first});
        QCOMPARE(listedIds(), (QList<int>{last, first}));
        QCOMPARE(captionFor(f->db(), test::NotesFixture::Patient), QStringLiteral("Patient's Clinical Notes for: Mr Dylan O'Connor"));
        QCOMPARE(alertText(f->db(), test::NotesFixture::Patient), QStringLiteral("Latex allergy"));
        // allNotesText writes each entry as its dd/MM/yyyy date, CRLF and text, newest first, with
        // a blank line between entries.
        QCOMPARE(allNotesText(f->db(), test::NotesFixture::Patient),
                 QStringLiteral("20/11/2026\r\nScale and polish\r\n\r\n20/11/2026\r\nExam"));
    }

    void aSessionIsSavedHeadedAndSignedWithTheDate()
    {
        // When the session has text, the right-hand text is not used.
        const std::optional<QString> entry = sessionEntry(f->svc(), QStringLiteral("LR6 MOD amalgam\nLA: 1 x Lignospan"),
                                                          QStringLiteral("ignored"), QStringLiteral("Dr Helen Ashworth"));
        // The heading is the date, two spaces, "Practitioner" and the name, followed by a "Current
        // Session" line, and the session's \n line breaks become \r\n.
        QCOMPARE(*entry, QStringLiteral("04/12/2026  Practitioner Dr Helen Ashworth\r\nCurrent Session\r\n"
                                        "LR6 MOD amalgam\r\nLA: 1 x Lignospan"));
        const int id = addNotesEntry(f->svc(), test::NotesFixture::Patient, *entry);
        QCOMPARE(f->text(u"SELECT Notes FROM tblPatientNotes WHERE id = ?", {id}), *entry);
        QCOMPARE(f->text(u"SELECT PDate FROM tblPatientNotes WHERE id = ?", {id}), QStringLiteral("2026-12-04"));
        // A session with text saves without any prompt.
        QVERIFY(f->prompter().shown().empty());
    }

    void anEmptySessionSavesTheRightHandTextAfterTheMessage()
    {
        // A session holding only whitespace counts as empty, so the right-hand text is used
        // instead; its \n become \r\n and a final CRLF is added after an information prompt.
        const std::optional<QString> entry =
            sessionEntry(f->svc(), QStringLiteral("  \n"), QStringLiteral("Current session\nReview in 6 months"),
                         QStringLiteral("Ms Ceri Llewellyn"));
        QCOMPARE(*entry, QStringLiteral("04/12/2026  Practitioner Ms Ceri Llewellyn\r\nCurrent session\r\n"
                                        "Review in 6 months\r\n"));
        QCOMPARE(f->prompter().texts(),
                 QStringList{"Please note current session is empty, therefore Kest will use the notes typed in the right screen"});
        QCOMPARE(f->prompter().shown().front().title, QStringLiteral("Save new course details"));
        QCOMPARE(f->prompter().shown().front().icon, platform::PromptIcon::Information);
        // With nothing on either side there is nothing to save.
        QCOMPARE(sessionEntry(f->svc(), QString(), QStringLiteral(" "), QStringLiteral("Dr Helen Ashworth")), std::nullopt);
    }

    void appendingExtendsTheEntryInPlace()
    {
        const int id = f->addEntry(QStringLiteral("Exam"));
        // Appending adds a blank line, today's date and the new text to the same row instead of
        // inserting a new one.
        appendPatientNotes(f->svc(), id, QStringLiteral("Patient phoned: no pain"));
        QCOMPARE(f->text(u"SELECT Notes FROM tblPatientNotes WHERE id = ?", {id}),
                 QStringLiteral("Exam\r\n\r\n04/12/2026\r\nPatient phoned: no pain"));
        QCOMPARE(f->count(u"SELECT COUNT(*) FROM tblPatientNotes"), qint64(1));
    }

    void saveAndCloseIsChosenByThePracticeItem()
    {
        // The item's default text leaves save-and-close off; setting the text "x" with value 1
        // turns it on.
        QVERIFY(!saveClosesWindow(f->db()));
        QCOMPARE(practice::getGlobalText(f->db(), QStringLiteral("clinicSaveNExit")),
                 QStringLiteral("Used for Clinical Notes Save and exit or save only"));
        practice::setGlobalText(f->db(), QStringLiteral("clinicSaveNExit"), QStringLiteral("x"), 1);
        QVERIFY(saveClosesWindow(f->db()));
    }

    // The first void of a practice without the item creates it with the
    // default; the voided entry keeps its text behind the banner.
    void aVoidedEntryKeepsItsTextBehindTheBannerAndLeavesTheList()
    {
        const int kept = f->addEntry(QStringLiteral("Exam"));
        const int id = f->addEntry(QStringLiteral("Extraction UL8\r\nWrong patient's notes"));
        // No medpswd item exists yet, so voiding creates one with NumberValue 1.
        QVERIFY(!practice::globalItemExists(f->db(), QStringLiteral("medpswd")));
        // Voiding asks for the password first and then asks a yes/no question that quotes the
        // entry's text.
        f->prompter().answerText(QLatin1String(test::NotesFixture::DefaultPassword)).answerYes();
        QVERIFY(voidNotesEntry(f->svc(), id));
        QCOMPARE(f->count(u"SELECT NumberValue FROM tblGlobalSysConfig WHERE Item = 'medpswd'"), qint64(1));
        QCOMPARE(f->prompter().shown().at(0).kind, test::ScriptedPrompter::Kind::Password);
        QCOMPARE(f->prompter().shown().at(0).text, QStringLiteral("Please enter password"));
        QCOMPARE(f->prompter().shown().at(1).text,
                 QStringLiteral("Extraction UL8\r\nWrong patient's notes\n\nAre these the notes you wish to delete?"));
        // The banner holds a timestamp and is followed by a blank line and then the untouched
        // original text.
        QCOMPARE(f->text(u"SELECT Notes FROM tblPatientNotes WHERE id = ?", {id}),
                 QStringLiteral("IGNORE FOLLOWING ENTRY V O I D!!  2026-12-04 10:30:00  \n\nExtraction UL8\r\nWrong patient's notes"));
        QCOMPARE(f->count(u"SELECT `void` FROM tblPatientNotes WHERE id = ?", {id}), qint64(1));
        QCOMPARE(listedIds(), QList<int>{kept});
        // The typed password must not reach the log.
        QVERIFY(!f->services->logText().contains(QLatin1String(test::NotesFixture::DefaultPassword)));
    }

    void aWrongPasswordOrANoChangesNothing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("message");
        // A wrong password stops before the confirmation, so only one answer is scripted; the
        // second row passes the password and answers the question no.
        QTest::newRow("wrong password") << "letmein" << false << "Invalid password see your System Administrator";
        QTest::newRow("no to the question") << test::NotesFixture::DefaultPassword << true
                                            << "Are these the notes you wish to delete?";
    }
    void aWrongPasswordOrANoChangesNothing()
    {
        QFETCH(QString, typed);
        QFETCH(bool, confirm);
        QFETCH(QString, message);
        const int id = f->addEntry(QStringLiteral("Exam"));
        f->prompter().answerText(typed);
        if (confirm)
            f->prompter().answerNo();
        QVERIFY(!voidNotesEntry(f->svc(), id));
        // endsWith is used because the confirmation text starts with the note itself.
        QVERIFY(f->prompter().texts().back().endsWith(message));
        QCOMPARE(f->text(u"SELECT Notes FROM tblPatientNotes WHERE id = ?", {id}), QStringLiteral("Exam"));
        // COALESCE covers both a NULL and a 0 flag, so the entry must stay unvoided either way.
        QCOMPARE(f->text(u"SELECT COALESCE(`void`, 0) FROM tblPatientNotes WHERE id = ?", {id}), QStringLiteral("0"));
    }

    void theTreatmentSummaryListsChartedItemsWithTheirDescriptions()
    {
        f->db().exec(u"INSERT INTO FeeScales (Code, ShortCode) VALUES ('1501', 'Amalgam filling')");
        // Only course 77 counts. The row with TeethNotationCount 0 is left out, and the 1501 row
        // with NULL `Short Msg` takes its description from FeeScales.ShortCode.
        f->db().exec(u"INSERT INTO Treatment (DummyIndex, TreatmentCode, qty, TeethNotationCount, `Short Msg`) VALUES "
                     u"(77, '0101', 1, 1, 'Examination'), (77, '1501', 2, 2, NULL), (77, '9999', 1, 0, 'Not charted'), "
                     u"(78, '0101', 1, 1, 'Other course')");
        QCOMPARE(treatmentSummary(f->svc(), 77),
                 QStringLiteral("0101  1  Examination\r\n1501  2  Amalgam filling\r\n"));
        // Removes the rows this test inserted.
        f->db().exec(u"DELETE FROM Treatment");
        f->db().exec(u"DELETE FROM FeeScales WHERE Code = '1501'");
    }

    void thePrintOutHasEveryEntryVoidedOnesWithTheirBanner()
    {
        f->addEntry(QStringLiteral("Exam\r\nNo caries"), "2026-10-01");
        const int voided = f->addEntry(QStringLiteral("Wrong patient"), "2026-11-01");
        f->addEntry(QStringLiteral("Scale and polish"), "2026-12-01");
        // Scripts the password and then a yes, so this void goes through.
        f->prompter().answerText(QLatin1String(test::NotesFixture::DefaultPassword)).answerYes();
        QVERIFY(voidNotesEntry(f->svc(), voided));
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("notes.pdf"));
        QVERIFY(practice::savePdf(clinicalNotesPrintOut(f->svc(), test::NotesFixture::Patient), path));
        const QString text = test::pdfText(path);
        for (const char *expected : {"Kestrel Lane Dental Practice", "Clinical Notes", "Mr Dylan O'Connor", "Date", "Notes",
                                     "No caries", "IGNORE FOLLOWING ENTRY V O I D!!", "Wrong patient", "Page 1 of 1"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        // The print-out runs newest first, and the voided entry is still printed, behind its
        // banner.
        QVERIFY(text.indexOf(QStringLiteral("Scale and polish")) < text.indexOf(QStringLiteral("Wrong patient")));
        QVERIFY(text.indexOf(QStringLiteral("Wrong patient")) < text.indexOf(QStringLiteral("No caries")));
        // Each entry's date is printed in dd/MM/yyyy before its text.
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("01/12/2026\\s+Scale and polish"))));
    }

    // Notes are never deleted: no statement of the program deletes a notes row.
    void noStatementDeletesANotesRow()
    {
        // Matches DELETE with an optional word before FROM, TRUNCATE with an optional TABLE, and
        // DROP TABLE up to a semicolon, with or without backticks and in any case.
        const QRegularExpression deletes(QStringLiteral("DELETE\\s+(\\w+\\s+)?FROM\\s+`?tblPatientNotes|"
                                                        "TRUNCATE\\s+(TABLE\\s+)?`?tblPatientNotes|"
                                                        "DROP\\s+TABLE[^;]*tblPatientNotes"),
                                         QRegularExpression::CaseInsensitiveOption);
        // Checks the pattern itself against a lower-case backticked delete, so a pattern that
        // matched nothing could not pass the scan.
        QVERIFY(deletes.match(QStringLiteral("db.exec(u\"delete from `tblPatientNotes` where id = ?\")")).hasMatch());
        int files = 0;
        for (const char *folder : {"src", "app"}) {
            // Walks every .cpp and .h file under src and app recursively, starting from the
            // build-time source folder.
            QDirIterator it(QStringLiteral(KEST_SOURCE_DIR "/") + QLatin1String(folder),
                            {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile file(it.next());
                QVERIFY(file.open(QIODevice::ReadOnly));
                ++files;
                QVERIFY2(!deletes.match(QString::fromUtf8(file.readAll())).hasMatch(), qPrintable(file.fileName()));
            }
        }
        // More than 100 files must have been read, so a wrong source path fails instead of passing
        // on an empty scan.
        QVERIFY(files > 100);
    }
};

KEST_TEST(ClinicalNotesTest)
#include "ClinicalNotesTest.moc"
