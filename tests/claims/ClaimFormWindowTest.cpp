/*
 * Drives ClaimFormWindow and the windows it reaches through real mouse and key events on a
 * ClaimsFixture database. The tests cover saving and reopening, field-level date refusal, window
 * lifetime, chart opening through the patient search, dialog conventions on a small screen, region
 * rules, course stepping and the claim review. init seeds patient 100 and employee 4, who serves
 * as the second practitioner choice. Answers for prompts that ask a question are queued on the
 * scripted prompter before the click that raises them, and cleanup checks those answers before the
 * fixture goes.
 */
#include "ClaimsFixture.h"
#include "accounts/CourseLedger.h"
#include "chart/ui/MouthWindow.h"
#include "claims/ClaimRecords.h"
#include "claims/ClaimReview.h"
#include "claims/Courses.h"
#include "claims/ui/ChartOpener.h"
#include "claims/ui/ClaimDetailsWindow.h"
#include "claims/ui/ClaimFormWindow.h"
#include "claims/ui/ClaimReviewWindow.h"
#include "claims/ui/ClinicalDataWindow.h"
#include "claims/ui/CourseEstimatesWindow.h"
#include "claims/ui/DeletedClaimsWindow.h"
#include "claims/ui/ManualFeeEntryWindow.h"
#include "claims/ui/ObservationsWindow.h"
#include "claims/ui/PatientInformationWindow.h"
#include "people/ui/SearchWindow.h"
#include "platform/ui/WindowConventions.h"
#include "practice/Regions.h"
#include "practice/ui/FormWidgets.h"
#include "practice/ui/ModuleRegistry.h"
#include "support/TestRegistry.h"
#include "support/WindowChecks.h"
#include "support/WindowLookup.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace kest;
using namespace kest::claims;
namespace region = kest::practice::region;
using kest::test::child;

class ClaimFormWindowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::ClaimsFixture> f;
    // The registry is a member, so one instance lives across every slot, while the fixture is
    // rebuilt each time.
    practice::ModuleRegistry modules;

    // The window is shown so its widgets can take focus and the key and mouse events sent by the
    // tests.
    std::unique_ptr<ClaimFormWindow> openWindow(int patient = 100)
    {
        auto window = std::make_unique<ClaimFormWindow>(f->services->services, modules, f->openForm(patient));
        window->show();
        return window;
    }
    // Selecting all first makes the typed digits replace the field's current text; Return commits
    // the entry, so for example "021126" shows as 02/11/26 and is stored as 2026-11-02.
    static void typeDate(practice::DateBox *field, const QString &digits)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, digits);
        QTest::keyClick(field, Qt::Key_Return);
    }

private slots:
    void init()
    {
        f = std::make_unique<test::ClaimsFixture>();
        f->addPatient(100, QStringLiteral("O'Neil"));
        // Employee 4 carries the contract number 654321/0002, which the window is expected to copy
        // into Contract Number when this person is chosen.
        f->db().exec(u"INSERT INTO `Employee Data` (`Payroll ID`, `Type`, `Title`, `Forenames`, `Surname`, "
                     u"`Health Service Number`) VALUES (4, 'Hygenist', 'Ms', 'Ceri', 'Llewellyn', '654321/0002')");
    }
    void cleanup()
    {
        // The check runs before the reset, while the fixture's prompter still exists.
        f->services->prompter.verifyAllAnswersUsed();
        f.reset();
    }

    void formGoesThroughTheWindowAndBack()
    {
        {
            auto window = openWindow();
            QCOMPARE(child<QLabel>(window.get(), "Heading")->text(),
                     QStringLiteral("National Health Service           Dental Payment Claim                      HS45"));
            // The caption is spelled "Inital" while the column is "Initial Registration".
            QCOMPARE(child<QCheckBox>(window.get(), "Initial Registration")->text(), QStringLiteral("Inital Registration"));
            QTest::mouseClick(child<QCheckBox>(window.get(), "Initial Registration"), Qt::LeftButton);
            auto *remission = child<QCheckBox>(window.get(), "Full remission AG2");
            QTest::mouseClick(remission, Qt::LeftButton);
            // The second click undoes the first, so the stored value is the cleared three spaces.
            QTest::mouseClick(remission, Qt::LeftButton);
            QTest::mouseClick(child<QCheckBox>(window.get(), "RPA"), Qt::LeftButton);
            typeDate(child<practice::DateBox>(window.get(), "Acceptance Date"), QStringLiteral("021126"));
            auto *dentist = child<QComboBox>(window.get(), "ShowDentist");
            dentist->setFocus();
            QTest::keyClick(dentist, Qt::Key_Down);
            QCOMPARE(dentist->currentText(), QStringLiteral("Llewellyn  Ceri"));
            QCOMPARE(child<QLineEdit>(window.get(), "Contract Number")->text(), QStringLiteral("654321/0002"));
            QTest::mouseClick(child<QPushButton>(window.get(), "Save"), Qt::LeftButton);
        }
        QCOMPARE(f->stored("Initial Registration"), QStringLiteral("X"));
        QCOMPARE(f->stored("Full remission AG2"), QStringLiteral("   "));
        // RPA is stored as "1" rather than the "X" used by the tick columns.
        QCOMPARE(f->stored("RPA"), QStringLiteral("1"));
        QCOMPARE(f->stored("Acceptance Date"), QStringLiteral("2026-11-02"));
        QCOMPARE(f->stored("Dentist Name"), QStringLiteral("4"));
        QCOMPARE(f->stored("Contract Number"), QStringLiteral("654321/0002"));

        auto again = openWindow();
        QVERIFY(child<QCheckBox>(again.get(), "Initial Registration")->isChecked());
        QVERIFY(!child<QCheckBox>(again.get(), "Full remission AG2")->isChecked());
        QVERIFY(child<QCheckBox>(again.get(), "RPA")->isChecked());
        QCOMPARE(child<practice::DateBox>(again.get(), "Acceptance Date")->displayText(), QStringLiteral("02/11/26"));
        // An empty date shows the bare mask "__/__/__".
        QCOMPARE(child<practice::DateBox>(again.get(), "Completion Date")->displayText(), QStringLiteral("__/__/__"));
        QCOMPARE(child<QComboBox>(again.get(), "ShowDentist")->currentText(), QStringLiteral("Llewellyn  Ceri"));
        QVERIFY(again->form().changedColumns().isEmpty());
    }

    void dateThatIsNotADateIsRefusedAtTheField()
    {
        auto window = openWindow();
        auto *acceptance = child<practice::DateBox>(window.get(), "Acceptance Date");
        // "310226" reads as 31/02/26 and is refused at the field: the field clears, nothing
        // becomes pending, and the save stores NULL.
        typeDate(acceptance, QStringLiteral("310226"));
        QCOMPARE(f->services->prompter.shown().size(), size_t(1));
        QVERIFY(f->services->prompter.texts()[0].startsWith(QStringLiteral("Acceptance: \"31/02/26\" is not a date.")));
        QCOMPARE(acceptance->displayText(), QStringLiteral("__/__/__"));
        QVERIFY(window->form().changedColumns().isEmpty());
        QVERIFY(window->save());
        QCOMPARE(f->stored("Acceptance Date"), QStringLiteral("<null>"));
    }

    void aSaveSaysItSaved()
    {
        auto window = openWindow();
        auto *status = child<QLabel>(window.get(), "Status");
        QVERIFY(status->text().isEmpty());
        QTest::mouseClick(child<QPushButton>(window.get(), "Save"), Qt::LeftButton);
        // The time in the message comes from the fixture, and any later change clears the message.
        QCOMPARE(status->text(), QStringLiteral("Claim form saved at 10:30"));
        child<QCheckBox>(window.get(), "Trauma")->click();
        QVERIFY(status->text().isEmpty()); // changed since
        QVERIFY(f->services->prompter.shown().empty());
    }

    void aCompletionBeforeTheAcceptanceIsToldAtOnce()
    {
        auto window = openWindow();
        typeDate(child<practice::DateBox>(window.get(), "Acceptance Date"), QStringLiteral("100326"));
        typeDate(child<practice::DateBox>(window.get(), "Completion Date"), QStringLiteral("090326"));
        // The warning comes as soon as the completion date is typed, before any save.
        QCOMPARE(f->services->prompter.texts(), QStringList{CompletionBeforeAcceptance});
        typeDate(child<practice::DateBox>(window.get(), "Acceptance Date"), QStringLiteral("010326"));
        typeDate(child<practice::DateBox>(window.get(), "Examination Date"), QStringLiteral("020326"));
        // Moving the acceptance date to 1 March and typing an examination date raise nothing
        // further.
        QCOMPARE(f->services->prompter.shown().size(), size_t(1));
        QVERIFY(window->save()); // the form keeps what was typed; processing will refuse it
        QCOMPARE(f->stored("Completion Date"), QStringLiteral("2026-03-09"));
    }

    void aPatientsFormOpensOnceAndComesForward()
    {
        // QPointer turns null once the window is deleted, which is how the test sees that a closed
        // window goes away.
        const auto open = [&] { return QPointer(ClaimFormWindow::open(f->services->services, modules, 100, nullptr)); };
        const QPointer<ClaimFormWindow> first = open();
        QVERIFY(first);
        QCOMPARE(open(), first);
        first->close(); // a closed form opens anew
        // The deletion is deferred, so posted DeferredDelete events must run before the pointer
        // can be checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first);
        const QPointer<ClaimFormWindow> other = open();
        QVERIFY(other);
        other->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The chart opened with no patient chosen asks for one first; a patient
    // without a course is told so; a patient's chart opens once.
    void theChartWithoutAPatientAsksForOneFirst()
    {
        f->addPatient(101, QStringLiteral("Okafor")); // no claim form, so no course
        ClaimForm form = f->openForm(100);
        const int course = startNewCourse(f->db(), form, QDateTime(f->today, QTime(9, 0)));
        practice::Services &services = f->services->services;
        const auto chooseFromSearch = [&](const QString &surname) {
            // Patient 0 means no patient is chosen, so a SearchWindow opens; openResult(0) takes
            // the first hit and hides the search.
            openChartOf(services, modules, 0, nullptr);
            auto *search = platform::openWindowOf<people::SearchWindow>([](const auto &) { return true; });
            QVERIFY(search);
            child<QLineEdit>(search, "SearchText")->setText(surname);
            search->search();
            search->openResult(0);
            QVERIFY(!search->isVisible());
        };
        chooseFromSearch(QStringLiteral("Okafor"));
        // Okafor has no course, so one prompt is expected and no chart opens.
        QCOMPARE(f->services->prompter.texts().size(), qsizetype(1));
        QVERIFY(f->services->prompter.texts()[0].startsWith(QStringLiteral("Either you have not selected a Patient")));

        chooseFromSearch(QStringLiteral("O'Neil"));
        const auto charts = [] {
            int open = 0;
            for (QWidget *w : QApplication::topLevelWidgets())
                open += qobject_cast<chart::MouthWindow *>(w) && w->isVisible();
            return open;
        };
        QCOMPARE(charts(), 1);
        auto *chart = platform::openWindowOf<chart::MouthWindow>([](const auto &) { return true; });
        QCOMPARE(chart->state().course.id, course);
        // Asking again for patient 100 brings the same chart forward instead of opening another.
        openChartOf(services, modules, 100, nullptr);
        QCOMPARE(charts(), 1);
        // Closing the chart asks about patient notes, so the No answer is queued before the close.
        f->services->prompter.answerNo(); // no patient notes
        chart->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(f->services->prompter.texts().last(),
                 QStringLiteral("Do you wish to add Patient Notes before leaving clinical Charting?"));
    }

    void theClaimWindowsKeepTheConventions()
    {
        ClaimForm started = f->openForm(100);
        const int course = startNewCourse(f->db(), started, QDateTime(f->today, QTime(9, 0)));
        // Every window is checked against the small-screen area, and each dialog must close on
        // Escape.
        const test::ScreenArea screen(test::SmallScreen);
        auto form = openWindow();
        KEST_VERIFY_WINDOW(*form, screen.area());
        std::vector<std::unique_ptr<QDialog>> dialogs;
        dialogs.push_back(std::make_unique<PatientInformationWindow>(f->services->services, form->form(), form.get()));
        // ObservationsWindow is given a separate copy of the form rather than the window's own.
        ClaimForm observed = form->form();
        dialogs.push_back(std::make_unique<ObservationsWindow>(observed, form.get()));
        dialogs.push_back(std::make_unique<DeletedClaimsWindow>(f->services->services, form.get()));
        dialogs.push_back(std::make_unique<ClaimReviewWindow>(
            f->services->services, std::make_unique<ClaimReview>(f->services->services, 100), [] {}, form.get()));
        dialogs.push_back(std::make_unique<ClaimDetailsWindow>(f->services->services, course, form.get()));
        dialogs.push_back(std::make_unique<ClinicalDataWindow>(f->services->services, course, form.get()));
        dialogs.push_back(std::make_unique<ManualFeeEntryWindow>(f->services->services, course, form.get()));
        accounts::CourseLedger ledger(f->db());
        dialogs.push_back(std::make_unique<CourseEstimatesWindow>(f->services->services, ledger, course, form.get()));
        for (const auto &dialog : dialogs) {
            dialog->show();
            KEST_VERIFY_WINDOW(*dialog, screen.area());
            test::pressEscape(*dialog);
            QVERIFY2(!dialog->isVisible(), qPrintable(dialog->objectName()));
        }
        test::pressEscape(*form);
        QVERIFY(!form->isVisible());
        // Esc asked nothing (a window may tell of fees it lacks as it opens).
        for (const test::ScriptedPrompter::Shown &shown : f->services->prompter.shown())
            QVERIFY2(shown.kind == test::ScriptedPrompter::Kind::Inform, qPrintable(shown.text));
    }

    void treatmentNeedsAPractitionerAndLaterWindowsSaySo()
    {
        // With TheDentist cleared, the form opens with no practitioner chosen, so Treatment is
        // refused and its column "Treatment Datails" (spelled so in the table) stays 0.
        f->db().exec(u"UPDATE `Employee Data` SET TheDentist = NULL WHERE `Payroll ID` = 100");
        auto window = openWindow();
        QTest::mouseClick(child<QPushButton>(window.get(), "Treatment"), Qt::LeftButton);
        QCOMPARE(f->services->prompter.texts(), QStringList{u"Please select a Practitioner"_qs});
        QCOMPARE(f->stored("Treatment Datails"), QStringLiteral("0"));

        auto *dentist = child<QComboBox>(window.get(), "ShowDentist");
        dentist->setFocus();
        QTest::keyClick(dentist, Qt::Key_Down);
        QTest::mouseClick(child<QPushButton>(window.get(), "Treatment"), Qt::LeftButton);
        QCOMPARE(f->stored("Treatment Datails"), QStringLiteral("-1"));
        // The chosen practitioner is written before the Treatment window is reached, and the flag
        // becomes -1.
        QCOMPARE(f->stored("Dentist Name"), QStringLiteral("2")); // saved before another window opens
        QCOMPARE(f->services->prompter.texts().last(),
                 QStringLiteral("\"FP17B_Details\" is not available in this version of Kest Dental yet."));
        QTest::mouseClick(child<QPushButton>(window.get(), "Chart"), Qt::LeftButton);
        QVERIFY(f->services->prompter.texts().last().startsWith(QStringLiteral("\"frmMouth\" is not available")));
    }

    void regionFourUsesTheFP17BFormAndObservations_data()
    {
        QTest::addColumn<int>("region");
        QTest::addColumn<QString>("formUsed");
        QTest::addColumn<bool>("observations");
        QTest::newRow("region 4") << region::NorthernIreland << u"FP17B"_qs << true;
        QTest::newRow("region 1") << region::England << u"BCDS1"_qs << false;
    }

    void regionFourUsesTheFP17BFormAndObservations()
    {
        QFETCH(int, region);
        QFETCH(QString, formUsed);
        QFETCH(bool, observations);
        f->openForm(100);
        f->db().exec(u"UPDATE `FP17B Header` SET FormUsed = 'BCDS1'");
        f->services->session.region = region;
        auto window = openWindow();
        QCOMPARE(f->stored("FormUsed"), formUsed);
        QCOMPARE(child<QPushButton>(window.get(), "Observations")->isEnabled(), observations);
        QVERIFY(window->form().changedColumns().isEmpty());
    }

    void coursesAreStartedAndSteppedThrough()
    {
        auto window = openWindow();
        auto &prompter = f->services->prompter;
        // Two Yes answers are queued for the confirmations that the two NewCourse clicks raise.
        prompter.answerYes().answerYes();
        QTest::mouseClick(child<QPushButton>(window.get(), "NewCourse"), Qt::LeftButton);
        const int first = window->course();
        QTest::mouseClick(child<QPushButton>(window.get(), "NewCourse"), Qt::LeftButton);
        QVERIFY(window->course() > first);
        QCOMPARE(f->services->session.currentCourse, window->course());
        QVERIFY(child<QLabel>(window.get(), "CourseLine")->text().startsWith(QStringLiteral("Course 2 of 2")));

        QTest::mouseClick(child<QPushButton>(window.get(), "PreviousCourse"), Qt::LeftButton);
        QCOMPARE(window->course(), first);
        // At the first course, PreviousCourse stays where it is and reports the start of the
        // record.
        QTest::mouseClick(child<QPushButton>(window.get(), "PreviousCourse"), Qt::LeftButton);
        QCOMPARE(window->course(), first);
        QCOMPARE(prompter.texts().last(), QStringLiteral("You are at the beginning of the patient record"));
        QVERIFY(window->save());
        // Saving records the course being viewed in CurrentTmntHdrIndex.
        QCOMPARE(f->stored("CurrentTmntHdrIndex"), QString::number(first));
    }

    // A course opened for a sibling program (PT, CC) brings the form's patient
    // details up to date from the patient's record; the form opened plainly does not.
    void aCourseOpenedForASiblingBringsThePatientUpToDate()
    {
        f->openForm(100);
        f->db().exec(u"UPDATE `Employee Data` SET Surname = 'Khan', Address1 = '9 New Road' WHERE `Payroll ID` = 100");
        const auto openedSurname = [&](PatientDetails details) {
            // The unique_ptr deletes each window when the lambda returns, so every call opens a
            // new one.
            std::unique_ptr<ClaimFormWindow> window(ClaimFormWindow::open(f->services->services, modules, 100, nullptr,
                                                                          details));
            return window->form().text(u"PSurname"_qs);
        };
        QCOMPARE(openedSurname(PatientDetails::AsStored), QStringLiteral("O'Neil"));
        // AsStored leaves both the window's form and the stored row on the old surname.
        QCOMPARE(f->stored("PSurname"), QStringLiteral("O'Neil"));
        QCOMPARE(openedSurname(PatientDetails::UpToDate), QStringLiteral("Khan"));
        QCOMPARE(f->stored("PSurname"), QStringLiteral("Khan"));
        QCOMPARE(f->stored("PAddress 1"), QStringLiteral("9 New Road"));
    }

    void reviewWindowShowsClaimsAndPutsTheFormBack()
    {
        // Builds a submitted claim whose snapshot holds "Sent As", then saves the live form as
        // "Now Called" and records its row as `before`.
        ClaimForm form = f->openForm(100);
        startNewCourse(f->db(), form, QDateTime(f->today, QTime(9, 0)));
        form.setText(u"PSurname"_qs, QStringLiteral("Sent As"));
        form.setNumber(u"submission"_qs, 1);
        saveClaimForm(f->db(), form);
        allocateClaimNumber(f->db(), form.id());
        snapshotAndMarkSubmitted(f->db(), form.id());
        form = *loadClaimForm(f->db(), 100);
        form.setText(u"PSurname"_qs, QStringLiteral("Now Called"));
        saveClaimForm(f->db(), form);
        const QStringList before = f->formRow(form.id());

        QStringList surnamesShown;
        {
            ClaimReviewWindow review(f->services->services,
                                     std::make_unique<ClaimReview>(f->services->services, 100),
                                     [&] { surnamesShown << f->stored("PSurname"); });
            review.show();
            QCOMPARE(surnamesShown, QStringList{u"Sent As"_qs});
            f->services->prompter.answerNo();
            QTest::mouseClick(child<QPushButton>(&review, "DeleteClaim"), Qt::LeftButton); // answered No: stays
            f->services->prompter.answerYes();
            QTest::mouseClick(child<QPushButton>(&review, "DeleteClaim"), Qt::LeftButton);
            QTest::mouseClick(child<QPushButton>(&review, "Close"), Qt::LeftButton);
        }
        QCOMPARE(surnamesShown.last(), QStringLiteral("Now Called"));
        // After the review closes, the form row matches the one recorded before the review opened,
        // and the Yes answer has voided the claim.
        QCOMPARE(f->formRow(form.id()), before);
        QCOMPARE(f->db().scalarInteger(u"SELECT `void` FROM `Claim Header`"), qint64(1));
    }
};
KEST_TEST(ClaimFormWindowTest)

#include "ClaimFormWindowTest.moc"
