/*
 * Exercises CourseEstimatesWindow on a ProcessFixture course. It checks the money boxes the window
 * fills, processing a claim through its Process button, the refusal of bad entries, and opening
 * the window from ClaimFormWindow through a ModuleRegistry. It also checks the shared window
 * conventions. Before each slot, init adds a 5.00 sundries header, a private PCR1 item at 90.00
 * and two submission indicator rows. cleanup requires every scripted prompter answer to have been
 * used, so each confirmation a slot answers must really be asked.
 */
#include "ProcessFixture.h"
#include "support/WindowLookup.h"
#include "claims/ClaimRecords.h"
#include "claims/ui/ClaimFormWindow.h"
#include "claims/ui/CourseEstimatesWindow.h"
#include "practice/ui/ModuleRegistry.h"
#include "support/FakePlatform.h"
#include "support/TestRegistry.h"
#include "support/WindowChecks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace kest;
using namespace kest::claims;
using kest::test::child;
using test::money;

class CourseEstimatesWindowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::ProcessFixture> f;

    test::ScriptedPrompter &prompter() { return f->services->prompter; }

    // Reads a money box by object name; amounts are compared as the formatted text shown.
    QString amount(QWidget *window, const char *name) { return child<QLineEdit>(window, name)->text(); }

private slots:
    void init()
    {
        f = std::make_unique<test::ProcessFixture>();
        // Sundries sold with the course that are not on the account yet.
        f->db().exec(u"INSERT INTO tblsundryhdr (Patid, treatmnt_idx, total) VALUES (100, ?, 5)", {f->course});
        f->addItem(u"PCR1"_qs, 1, money("90"), money("90"), u"1"_qs);
        // Two indicator rows, numbered 2 and 1. The checks below rely on the combo's index 1
        // holding "Late claim" and index 2 the row whose number 2 is saved.
        f->db().exec(u"INSERT INTO tblGlobalSysConfig (Item, TextValue, NumberValue, Local) VALUES "
                     u"('sqind', 'Query on patient charge', 2, 0), ('sqind', 'Late claim', 1, 0)");
    }
    void cleanup()
    {
        prompter().verifyAllAnswersUsed();
        f.reset();
    }

    // The window is placed centred on its parent, within 20 pixels. Its totals are the 26.80 NHS
    // charge plus 90.00 private, giving 116.80, plus 5.00 in sundries, giving 121.80.
    void showsTheCoursesMoneyAndProcessesIt()
    {
        QWidget parent;
        parent.setGeometry(40, 30, 720, 740);
        parent.show();
        CourseEstimatesWindow window(f->services->services, f->ledger, f->course, &parent);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY((window.frameGeometry().center() - parent.frameGeometry().center()).manhattanLength() < 20);
        QCOMPARE(amount(&window, "Dentist_Fee"), u"1.00"_qs);
        QCOMPARE(amount(&window, "Patient_Charges"), u"26.80"_qs);
        QCOMPARE(amount(&window, "PrvDenFees"), u"90.00"_qs);
        QCOMPARE(amount(&window, "SubTotalP"), u"116.80"_qs);
        QCOMPARE(amount(&window, "OutSundries"), u"5.00"_qs);
        QCOMPARE(amount(&window, "PTotal"), u"121.80"_qs);
        QCOMPARE(amount(&window, "ABalance"), u"0.00"_qs);
        QCOMPARE(amount(&window, "AccountHolder"), u"100"_qs);
        auto *indicators = child<QComboBox>(&window, "sqind_cmb");
        QCOMPARE(indicators->itemText(1), u"Late claim"_qs);
        QVERIFY(child<QCheckBox>(&window, "SubmissionOnly")->isChecked()); // the workstation's flag

        indicators->setCurrentIndex(2);
        // Processing asks one confirmation, answered yes here. It then writes claim 1 with the
        // chosen indicator, makes three postings and disables Process, so the same course cannot
        // be processed again from this window.
        prompter().answerYes();
        QTest::mouseClick(child<QPushButton>(&window, "Process"), Qt::LeftButton);
        QCOMPARE(prompter().texts().last(),
                 u"Form has been submitted and waiting for claims transmission\r\n\r\nClaim Number is:   1"_qs);
        QVERIFY(!child<QPushButton>(&window, "Process")->isEnabled());
        QCOMPARE(f->db().scalarInteger(u"SELECT sqind FROM `Claim Header` WHERE `Claim id` = 1"), qint64(2));
        QCOMPARE(f->postings().size(), size_t(3)); // NHS, private and sundries
        QCOMPARE(amount(&window, "ABalance"), u"-121.80"_qs);
        QCOMPARE(amount(&window, "ABalance2"), u"-96.00"_qs);
    }

    // Each refusal names the box, quotes the text typed and gives an example of a valid entry. No
    // claim header is written, and Process stays enabled for another try.
    void badEntriesAreNamedAndNothingIsProcessed_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("claim number") << "txtReSend" << "12a"
                                      << "Send under claim number: \"12a\" is not a claim number. Type the number "
                                         "of the claim, for example 1234, or leave it empty.";
        QTest::newRow("care plan") << "txtCarePlan" << "-5"
                                   << "Care plan amount: \"-5\" is not an amount of money. Type it as 150.00, or "
                                      "leave it empty.";
    }
    void badEntriesAreNamedAndNothingIsProcessed()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        CourseEstimatesWindow window(f->services->services, f->ledger, f->course);
        child<QLineEdit>(&window, qPrintable(box))->setText(typed);
        QTest::mouseClick(child<QPushButton>(&window, "Process"), Qt::LeftButton);
        QCOMPARE(prompter().texts(), QStringList{message});
        QCOMPARE(prompter().shown().front().title, u"Course Estimates"_qs);
        QCOMPARE(f->db().scalarInteger(u"SELECT COUNT(*) FROM `Claim Header`"), qint64(0));
        QVERIFY(child<QPushButton>(&window, "Process")->isEnabled());
    }

    // The claim form's Estimate opens the course screen; the form then shows what processing wrote.
    void reachedFromTheClaimForm()
    {
        // The registered Course_Estimates handler records the patient it was asked for and
        // processes the course at once, answering the confirmation itself.
        practice::ModuleRegistry modules;
        int openedOn = 0;
        modules.add(u"Course_Estimates"_qs, [&](practice::Services &services, QWidget *parent,
                                                const practice::ModuleRequest &request) {
            openedOn = request.patient;
            CourseEstimatesWindow window(services, f->ledger, f->course, parent);
            prompter().answerYes();
            window.process();
        });
        ClaimFormWindow form(f->services->services, modules, f->form());
        form.show();
        QTest::mouseClick(child<QPushButton>(&form, "Estimate"), Qt::LeftButton);
        QCOMPARE(openedOn, test::ProcessFixture::Patient);
        // After the module returns, the claim form shows claim number 1 and submission 2 with no
        // columns left marked as changed, so it was reloaded rather than edited.
        QCOMPARE(form.form().number(u"ClaimNo"_qs), qint64(1));
        QCOMPARE(form.form().number(u"submission"_qs), qint64(2));
        QVERIFY(form.form().changedColumns().isEmpty());
    }

    void keepsTheWindowConventions()
    {
        // The small screen area is what KEST_VERIFY_WINDOW checks the window against.
        const test::ScreenArea screen(test::SmallScreen);
        CourseEstimatesWindow window(f->services->services, f->ledger, f->course);
        window.show();
        KEST_VERIFY_WINDOW(window, screen.area());
        // Return in the care plan box must not process the claim.
        QTest::keyClick(child<QLineEdit>(&window, "txtCarePlan"), Qt::Key_Return);
        QCOMPARE(f->db().scalarInteger(u"SELECT COUNT(*) FROM `Claim Header`"), qint64(0));
        // Escape closes the window as rejected, without any prompt.
        test::pressEscape(window);
        QVERIFY(!window.isVisible());
        QCOMPARE(window.result(), int(QDialog::Rejected));
        QVERIFY(prompter().shown().empty());
    }
};

KEST_TEST(CourseEstimatesWindowTest)
#include "CourseEstimatesWindowTest.moc"
