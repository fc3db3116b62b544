/*
 * Drives the clinical notes window and the templates window against one NotesFixture that is
 * shared by the class. The fixture is built once in initTestCase. Before each test, init resets
 * its tables and services and makes the fixture patient and dentist current in the session. After
 * each test, cleanup checks that every scripted answer was used. Tests queue prompter answers
 * before the action that asks, in the order the window asks. They then compare the prompter's
 * recorded texts, child widgets found by object name, and rows read back through the fixture's
 * text and count helpers.
 */
#include "NotesFixture.h"
#include "notes/ui/ClinicalNotesWindow.h"
#include "notes/ui/NoteTemplatesWindow.h"
#include "practice/PracticeSettings.h"
#include "practice/Session.h"
#include "support/TestRegistry.h"
#include "support/WindowChecks.h"
#include "support/WindowLookup.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace kest;
using namespace kest::notes;
using kest::test::child;

// The clinical notes window and the templates window.
class ClinicalNotesWindowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::NotesFixture> f;

    // Gathers each row's text from top to bottom so a whole list can be checked with one QCOMPARE;
    // an empty list gives an empty QStringList.
    QStringList listTexts(QListWidget *list)
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }

private slots:
    void initTestCase() { f = std::make_unique<test::NotesFixture>(); }
    void cleanupTestCase() { f.reset(); }
    // Fails the test when a queued answer was never asked for, so a dialog the window no longer
    // shows does not pass unnoticed.
    void cleanup() { f->prompter().verifyAllAnswersUsed(); }
    void init()
    {
        f->reset();
        // Set after reset because reset replaces the services object, and with it the session
        // these fields live in.
        f->svc().session.currentPatient = test::NotesFixture::Patient;
        f->svc().session.userPayrollId = test::NotesFixture::Dentist;
    }

    void theNotesWindowsKeepTheConventions()
    {
        f->addEntry(QStringLiteral("Exam"));
        // The window checks below measure each window against this small screen's area.
        const test::ScreenArea screen(test::SmallScreen);
        auto notes = std::make_unique<ClinicalNotesWindow>(f->svc(), test::NotesFixture::Patient, 0);
        notes->show();
        std::vector<std::unique_ptr<QWidget>> windows;
        // The templates window takes the notes window before ownership of it moves into the
        // vector, so both exist while the loop runs.
        windows.push_back(std::make_unique<NoteTemplatesWindow>(f->svc(), notes.get()));
        windows.push_back(std::move(notes));
        for (const auto &window : windows) {
            window->show();
            KEST_VERIFY_WINDOW(*window, screen.area());
            // Escape must hide each window; the object name labels whichever one stays visible.
            test::pressEscape(*window);
            QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
        }
        // Nothing was typed, so closing by Escape must not prompt at all.
        QCOMPARE(f->prompter().texts(), QStringList());
    }

    void theWindowShowsThePatientTheAlertAndThePractitionersTemplates()
    {
        const int exam = f->addTemplate(QStringLiteral("Examination"), QStringLiteral("Soft tissues NAD"),
                                        test::NotesFixture::Dentist);
        ClinicalNotesWindow window(f->svc(), test::NotesFixture::Patient, 0);
        window.show();
        // The title is built from the patient row's title, forenames and surname written by the
        // fixture's reset.
        QCOMPARE(window.windowTitle(), QStringLiteral("Patient's Clinical Notes for: Mr Dylan O'Connor"));
        // The alert label shows the patient row's Location field, which reset fills with the alert
        // text.
        QCOMPARE(child<QLabel>(&window, "Alert")->text(), QStringLiteral("Latex allergy"));
        auto *templates = child<QListWidget>(&window, "Templates");
        QCOMPARE(listTexts(templates), QStringList{"Examination"});
        // Inserting the same template twice appends its text plus a newline each time rather than
        // replacing the session text.
        window.insertTemplate(exam);
        window.insertTemplate(exam);
        QCOMPARE(child<QPlainTextEdit>(&window, "CurrentSession")->toPlainText(),
                 QStringLiteral("Soft tissues NAD\nSoft tissues NAD\n"));
        // The hygienist has no templates, so switching practitioner must empty the list.
        window.choosePractitioner(test::NotesFixture::Hygienist);
        QCOMPARE(listTexts(templates), QStringList());
        window.startSession();
        QCOMPARE(child<QPlainTextEdit>(&window, "NotesText")->toPlainText(), QStringLiteral("Current session\n"));
        // The inserted text is unsaved, so close asks first; this Yes lets it close.
        f->prompter().answerYes();
        QVERIFY(window.close());
    }

    void savingListsTheEntryAndSaysSo()
    {
        ClinicalNotesWindow window(f->svc(), test::NotesFixture::Patient, 0);
        window.show();
        child<QPlainTextEdit>(&window, "CurrentSession")->setPlainText(QStringLiteral("LR6 MOD amalgam"));
        child<QPushButton>(&window, "Save")->click();
        QVERIFY(window.isVisible()); // save only, by default
        QVERIFY(!window.hasUnsavedNotes());
        QCOMPARE(child<QLabel>(&window, "Status")->text(), QStringLiteral("Notes saved at 10:30"));
        auto *grid = child<QTableWidget>(&window, "NotesGrid");
        QCOMPARE(grid->rowCount(), 1);
        // Column 1 holds the date line with the practitioner, then the "Current Session" heading,
        // then the saved text.
        QCOMPARE(grid->item(0, 1)->text(),
                 QStringLiteral("04/12/2026  Practitioner Dr Helen Ashworth\nCurrent Session\nLR6 MOD amalgam"));

        // A clinicSaveNExit value makes Save also close the window; reset deletes this item so the
        // other tests keep save-only behaviour.
        practice::setGlobalText(f->db(), QStringLiteral("clinicSaveNExit"), QStringLiteral("x"), 1);
        child<QPlainTextEdit>(&window, "CurrentSession")->setPlainText(QStringLiteral("Review"));
        child<QPushButton>(&window, "Save")->click();
        QVERIFY(!window.isVisible());
        // Both saves were stored, the first while the window stayed open and the second as it
        // closed.
        QCOMPARE(f->count(u"SELECT COUNT(*) FROM tblPatientNotes"), qint64(2));
    }

    void deleteOnAnEntryWithAWrongPasswordChangesNothing()
    {
        f->addEntry(QStringLiteral("Exam"));
        ClinicalNotesWindow window(f->svc(), test::NotesFixture::Patient, 0);
        window.show();
        auto *grid = child<QTableWidget>(&window, "NotesGrid");
        // Selects the entry so the Delete key acts on it.
        grid->setCurrentCell(0, 1);
        // This text answers the password prompt that Delete raises.
        f->prompter().answerText(QStringLiteral("guess"));
        QTest::keyClick(grid, Qt::Key_Delete);
        QCOMPARE(f->prompter().texts().back(), QStringLiteral("Invalid password see your System Administrator"));
        // The grid row and the stored note both survive the refused delete.
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(f->text(u"SELECT Notes FROM tblPatientNotes"), QStringLiteral("Exam"));
    }

    void unsavedNotesAreNotLeftWithoutAsking()
    {
        ClinicalNotesWindow window(f->svc(), test::NotesFixture::Patient, 0);
        window.show();
        child<QPlainTextEdit>(&window, "CurrentSession")->setPlainText(QStringLiteral("LR6 MOD amalgam"));
        // No to the save reminder cancels the switch, so the ViewAll toggle must stay unchecked.
        f->prompter().answerNo();
        child<QPushButton>(&window, "ViewAll")->click();
        QVERIFY(!child<QPushButton>(&window, "ViewAll")->isChecked());
        // No to continuing without saving keeps the window open, so close returns false.
        f->prompter().answerNo();
        QVERIFY(!window.close());
        QCOMPARE(f->prompter().texts(),
                 (QStringList{"Have you Saved your current notes. If not click No then please do so.",
                              "You have not saved notes typed. Continue without saving? "}));

        // Another patient became the current one: the notes are saved first.
        f->svc().session.currentPatient = 555;
        f->prompter().clear();
        // One Yes answers the save question; the closing message that follows takes no answer.
        f->prompter().answerYes();
        window.checkActivePatient();
        // The second call finds the change already handled and must not prompt again.
        window.checkActivePatient(); // asked once for that patient
        QCOMPARE(f->prompter().texts(),
                 (QStringList{"You must save the Notes for this patient first. Do you wish to Save the Notes",
                              "Will now close patient treatment form to avoid data corruption"}));
        // The save happened after the patient changed, yet the note is stored under the window's
        // own patient, not 555.
        QCOMPARE(f->count(u"SELECT COUNT(*) FROM tblPatientNotes WHERE PatientIndex = ?", {test::NotesFixture::Patient}),
                 qint64(1));
        // The notes were saved, so close no longer asks.
        QVERIFY(window.close());
    }
};

KEST_TEST(ClinicalNotesWindowTest)
#include "ClinicalNotesWindowTest.moc"
