/*
 * Tests the medical history questionnaire window and the two windows it opens, driving them
 * through child widgets looked up by object name and checking what they show, what they store and
 * what the scripted prompter was asked to say. One fixture is built for the whole class, and
 * init() resets it before each test. After each test, cleanup() checks that every scripted
 * prompter answer was used. Records are made through the fixture against a template that supplies
 * the question wording, so a test can tell which wording a shown record uses.
 */
#include "MedicalFixture.h"
#include "medical/ui/DoctorInfoWindow.h"
#include "medical/ui/AdditionalInformationWindow.h"
#include "medical/ui/MedicalHistoryWindow.h"
#include "support/TestRegistry.h"
#include "support/WindowChecks.h"
#include "support/WindowLookup.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

using namespace kest;
using namespace kest::medical;
using kest::test::child;

// The questionnaire window and the windows it opens.
class MedicalHistoryWindowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::MedicalFixture> f;

private slots:
    void initTestCase() { f = std::make_unique<test::MedicalFixture>(); }
    void cleanupTestCase() { f.reset(); }
    // Runs after every test function, so an answer that was queued but never asked for is reported
    // against the test that queued it.
    void cleanup() { f->prompter().verifyAllAnswersUsed(); }
    // Runs before every test function, so each test starts from the fixture's reset state and not
    // from whatever the previous test left.
    void init() { f->reset(); }

    void theMedicalWindowsKeepTheConventions()
    {
        // One answered record gives the history window something to show when it opens.
        f->addAnsweredRecord(f->addTemplate(QStringLiteral("Question")));
        // Every window below is checked against the small screen's area.
        const test::ScreenArea screen(test::SmallScreen);
        auto history = std::make_unique<MedicalHistoryWindow>(f->svc(), test::MedicalFixture::Patient);
        history->show();
        std::vector<std::unique_ptr<QWidget>> windows;
        // The history window is the parent of both child windows.
        windows.push_back(std::make_unique<DoctorInfoWindow>(f->svc(), test::MedicalFixture::Patient, history.get()));
        windows.push_back(std::make_unique<AdditionalInformationWindow>(QStringLiteral("Question 1"),
                                                                        AdditionalInformation{}, history.get()));
        // Pushing the history window last means the loop checks and closes both child windows
        // before the window they belong to.
        windows.push_back(std::move(history));
        // Each window must pass the convention checks within the screen area and must hide on
        // Escape; objectName labels any failure.
        for (const auto &window : windows) {
            window->show();
            KEST_VERIFY_WINDOW(*window, screen.area());
            test::pressEscape(*window);
            QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
        }
        // Showing and closing the windows must raise no prompt.
        QCOMPARE(f->prompter().texts(), QStringList());
    }

    void theWindowShowsTheLatestRecordWithItsWordingAndStoresClicks()
    {
        // The older record answers yes to "Smoker" under the "Old" template, and the latest uses
        // its own "New" template, so the wording on screen must change with the record.
        const int oldTemplate = f->addTemplate(QStringLiteral("Old"));
        const int first = f->addAnsweredRecord(oldTemplate, {QStringLiteral("Smoker")});
        const int latest = f->addAnsweredRecord(f->addTemplate(QStringLiteral("New")));
        MedicalHistoryWindow window(f->svc(), test::MedicalFixture::Patient);
        window.show();
        QCOMPARE(child<QLabel>(&window, "Heading")->text(), QStringLiteral("Medical History For: Mrs Siân O'Neil"));
        // The window opens on the newest record, so two records read as "Record 2 of 2".
        QCOMPARE(window.shownRecord(), latest);
        QCOMPARE(child<QLabel>(&window, "RecordCount")->text(), QStringLiteral("Record 2 of 2"));
        // The fifth label takes the newest record's template wording.
        QCOMPARE(child<QLabel>(&window, "Question5")->text(), QStringLiteral("New 5"));
        // No custom questions exist, so the extra-questions table has no rows.
        QCOMPARE(child<QTableWidget>(&window, "ExtraQuestions")->rowCount(), 0);

        child<QPushButton>(&window, "Previous")->click();
        QCOMPARE(window.shownRecord(), first);
        QCOMPARE(child<QLabel>(&window, "Question5")->text(), QStringLiteral("Old 5"));
        // The older record's "Smoker" answer shows as question 24 checked yes.
        QVERIFY(child<QRadioButton>(&window, "Yes24")->isChecked());
        child<QPushButton>(&window, "Previous")->click();
        // Previous on the first record stays put and prompts instead of moving.
        QCOMPARE(f->prompter().texts(), QStringList{"You are at the beginning of the record"});

        // A radio click is stored at once with no save step: Yes3 writes 1 into Taking_Medication
        // of the shown record.
        child<QRadioButton>(&window, "Yes3")->click();
        QCOMPARE(f->text(u"SELECT Taking_Medication FROM tblMedicalHistory WHERE id = ?", {first}), QStringLiteral("1"));
    }

    void theWindowStaysOpenWhileAnAnswerIsMissing()
    {
        f->addCustomQuestion(QStringLiteral("Radiotherapy?"));
        MedicalHistoryWindow window(f->svc(), test::MedicalFixture::Patient);
        window.show();
        // New creates a record, and the custom question appears as row 0 of its extra-questions
        // table.
        child<QPushButton>(&window, "New")->click();
        QCOMPARE(child<QTableWidget>(&window, "ExtraQuestions")->item(0, 0)->text(), QStringLiteral("Radiotherapy?"));
        // NoToAll answers every question no, and Yes1 then turns the first answer to yes.
        child<QPushButton>(&window, "NoToAll")->click();
        child<QRadioButton>(&window, "Yes1")->click();
        // Clearing Herpes in the database and reloading the record leaves one answer blank for
        // close() to find.
        f->db().exec(u"UPDATE tblMedicalHistory SET Herpes = NULL WHERE id = ?", {window.shownRecord()});
        window.showRecord(window.shownRecord());
        // close() returns false while an answer is blank, and the window stays visible after
        // prompting.
        QVERIFY(!window.close());
        QVERIFY(window.isVisible());
        QCOMPARE(f->prompter().texts(), QStringList{"You must answer all questions before exiting"});
        // No22 fills the answer cleared above, so close() now succeeds.
        child<QRadioButton>(&window, "No22")->click();
        QVERIFY(window.close());
        const MedicalRecord stored = *loadRecord(f->db(), window.shownRecord());
        // NoToAll followed by Yes1 leaves 24 answers no and the first answer yes.
        QCOMPARE(std::count(stored.answers.begin(), stored.answers.end(), AnswerNo), 24);
        QCOMPARE(stored.answers.front(), AnswerYes);
    }
};

KEST_TEST(MedicalHistoryWindowTest)
#include "MedicalHistoryWindowTest.moc"
