/*
 * Binds each window's system name in the registry to a handler that opens that window for a
 * ModuleRequest. Handlers work out the patient with patientOf, which falls back to the session's
 * current patient. Handlers that need a course use courseToShow, which tells the user when there
 * is none. Some windows are made on the heap and handed to showWindow, so they stay open beside
 * the menu and delete themselves on close. The others are made on the stack and run with exec, so
 * the caller waits until the user closes them. Handlers that capture the registry by reference let
 * their windows open further modules, so the registry must outlive every call.
 */
#include "RegisterWindows.h"

#include "accounts/CourseLedger.h"
#include "accounts/ui/AccountsDetailsWindow.h"
#include "accounts/ui/PrePaidWindow.h"
#include "accounts/ui/PrivateDetailsWindow.h"
#include "accounts/ui/SundryWindow.h"
#include "chart/ChartCourse.h"
#include "chart/ui/ApprovalChartingWindow.h"
#include "claims/Courses.h"
#include "claims/ui/ChartOpener.h"
#include "claims/ui/ClaimDetailsWindow.h"
#include "claims/ui/ClaimFormWindow.h"
#include "claims/ui/ClinicalDataWindow.h"
#include "claims/ui/CourseEstimatesWindow.h"
#include "claims/ui/DeletedClaimsWindow.h"
#include "claims/ui/ManualFeeEntryWindow.h"
#include "estimates/ui/CourseEstimateNewWindow.h"
#include "estimates/ui/CourseScreenPrintouts.h"
#include "medical/ui/DoctorInfoWindow.h"
#include "medical/ui/MedicalHistoryWindow.h"
#include "notes/ui/ClinicalNotesWindow.h"
#include "notes/ui/NoteTemplatesWindow.h"
#include "oha/AssessmentXml.h"
#include "people/ui/ContactsWindow.h"
#include "platform/ui/WindowConventions.h"
#include "people/ui/SearchWindow.h"
#include "platform/Prompter.h"
#include "practice/Services.h"
#include "practice/Session.h"
#include "shell/AuditTrail.h"
#include "shell/ui/AuditTrailWindow.h"
#include "shell/ui/ChangePasswordWindow.h"
#include "transmission/ui/ClaimBuildDetailsWindow.h"
#include "transmission/ui/ClaimsBuildReportWindow.h"
#include "transmission/ui/ClaimsSendWindow.h"
#include "transmission/ui/ClaimsWindow.h"
#include "practice/ui/ModuleRegistry.h"
#include "practice/ui/DatabaseErrors.h"
#include "transmission/Receive.h"
#include "transmission/ui/ClaimsMessagesWindow.h"
#include "transmission/ui/ClaimsReconcileWindow.h"
#include "transmission/ui/ClaimsSentWindow.h"

using namespace kest;
using practice::ModuleRequest;
using practice::Services;

namespace {

// A window that lives beside the main menu until the user closes it.
void showWindow(QWidget *window)
{
    // Without WA_DeleteOnClose a closed heap window would stay allocated until its parent is
    // destroyed.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
}

// The patient a window opens for: the one asked for, else the one being worked on.
int patientOf(const Services &services, const ModuleRequest &request)
{
    // A request patient of 0 means none was asked for. For example, request 0 with current patient
    // 42 gives 42, and when both are 0 the result is 0.
    return request.patient ? request.patient : services.session.currentPatient;
}

// The course a course window opens on: the one being worked on when it is the
// patient's, else the patient's newest; 0 (the user told) when there is none.
int courseToShow(Services &services, const ModuleRequest &request)
{
    const int course = claims::courseToOpen(services.db, services.session.currentCourse, patientOf(services, request));
    // The user is told here, so callers only need to skip a course of 0.
    if (course == 0)
        chart::tellNoRecord(services.prompter);
    return course;
}

// A window of one course that the user finishes before going on.
template <typename Window>
void openCourseDialog(Services &services, QWidget *parent, const ModuleRequest &request)
{
    // A course of 0 opens nothing; courseToShow has already shown its message.
    if (const int course = courseToShow(services, request)) {
        // A stack window: exec blocks until it closes, and it is destroyed when the scope ends, so
        // it needs no WA_DeleteOnClose.
        Window window(services, course, parent);
        window.exec();
    }
}

// The assessment build keeps no state: one serves every send window.
oha::AssessmentXmlBuilder assessmentXml;

// A window of the claims window's dentist that the user finishes before going on.
template <typename Window>
void openDentistDialog(Services &services, QWidget *parent, const ModuleRequest &request)
{
    // The request's dentist is passed as it comes, with no fallback to the session as there is for
    // the patient.
    Window window(services, request.dentist, parent);
    window.exec();
}

} // namespace

void registerWindows(practice::ModuleRegistry &modules)
{
    // Handlers that ignore the request open the same window wherever the name comes from, the menu
    // or a data-exchange command.
    modules.add(QStringLiteral("frmChangePassword"), [](Services &services, QWidget *parent, const ModuleRequest &) {
        shell::ChangePasswordWindow window(services, parent);
        window.exec();
    });
    modules.add(QStringLiteral("frmAuditTrail"), [](Services &services, QWidget *parent, const ModuleRequest &) {
        // The check comes before the window is built, so a lower access level only sees the
        // message.
        if (services.session.accessLevel < shell::AuditTrailAccessLevel) {
            services.prompter.inform(QStringLiteral("The audit trail is for practice management (access level %1 and above).")
                                         .arg(shell::AuditTrailAccessLevel));
            return;
        }
        shell::AuditTrailWindow window(services, parent);
        window.exec();
    });
    modules.add(QStringLiteral("frmSearch"), [](Services &services, QWidget *parent, const ModuleRequest &) {
        showWindow(new people::SearchWindow(services, parent));
    });
    modules.add(QStringLiteral("frmContacts"), [](Services &services, QWidget *parent, const ModuleRequest &request) {
        showWindow(new people::ContactsWindow(services, request.patient, parent));
    });
    // The capture is of the registry itself, which the workstation program's main keeps alive for
    // the whole run.
    modules.add(QStringLiteral("FP17B Header"),
                [&modules](Services &services, QWidget *parent, const ModuleRequest &request) {
                    // open may return null, which is checked below. patientUpToDate chooses
                    // between the current patient details and the stored ones.
                    auto *form = claims::ClaimFormWindow::open(services, modules, request.patient, parent,
                                                               request.patientUpToDate
                                                                   ? claims::PatientDetails::UpToDate
                                                                   : claims::PatientDetails::AsStored);
                    // Mode 1 also opens the chart after the form; any other mode shows the form
                    // alone.
                    if (form && request.mode == 1)
                        form->openChart();
                });
    modules.add(QStringLiteral("frmUndeleteClaims"), [](Services &services, QWidget *parent, const ModuleRequest &) {
        showWindow(new claims::DeletedClaimsWindow(services, parent));
    });
    modules.add(QStringLiteral("frmMouth"), [&modules](Services &services, QWidget *parent, const ModuleRequest &request) {
        // The same fallback as patientOf, written out.
        claims::openChartOf(services, modules, request.patient ? request.patient : services.session.currentPatient,
                            parent);
    });
    // A template instance used directly as the handler, since its signature matches the
    // registry's.
    modules.add(QStringLiteral("FP17B_Details"), openCourseDialog<claims::ClaimDetailsWindow>);
    modules.add(QStringLiteral("frmPTClinicalData"), openCourseDialog<claims::ClinicalDataWindow>);
    modules.add(QStringLiteral("Manual_Fee_Entry"), openCourseDialog<claims::ManualFeeEntryWindow>);
    modules.add(QStringLiteral("Course_Estimates"), [](Services &services, QWidget *parent, const ModuleRequest &request) {
        if (const int course = courseToShow(services, request)) {
            // The ledger is declared before the window, so it is destroyed after it (locals go in
            // reverse order) and lasts through exec.
            accounts::CourseLedger ledger(services.db);
            claims::CourseEstimatesWindow window(services, ledger, course, parent);
            // The printouts get the window as their parent and are offered before exec starts.
            window.offerPrintouts(estimates::courseScreenPrintouts(services, course, &window));
            window.exec();
        }
    });
    modules.add(QStringLiteral("frmCourseEstimateNew"), openCourseDialog<estimates::CourseEstimateNewWindow>);
    // Takes the session's current course as it stands, without courseToShow, so nothing here stops
    // a course of 0 or tells the user.
    modules.add(QStringLiteral("Approval_Charting"), [](Services &services, QWidget *parent, const ModuleRequest &) {
        chart::ApprovalChartingWindow window(services, services.session.currentCourse, QString(), parent);
        window.exec();
    });
    modules.add(QStringLiteral("frmAccountsDetails"),
                [&modules](Services &services, QWidget *parent, const ModuleRequest &request) {
                    showWindow(new accounts::AccountsDetailsWindow(services, modules, patientOf(services, request), parent));
                });
    modules.add(QStringLiteral("frmMedicalHistory"), [](Services &services, QWidget *parent, const ModuleRequest &request) {
        const int patient = patientOf(services, request);
        // An open history window for the same patient is brought forward instead of opening a
        // second one; a different patient gets a window of their own.
        if (auto *shown = platform::openWindowOf<medical::MedicalHistoryWindow>(
                [patient](const medical::MedicalHistoryWindow &w) { return w.patient() == patient; }))
            platform::bringForward(shown);
        else
            showWindow(new medical::MedicalHistoryWindow(services, patient, parent));
    });
    modules.add(QStringLiteral("frmMedicalHistoryDoctorInfo"),
                [](Services &services, QWidget *parent, const ModuleRequest &request) {
                    medical::DoctorInfoWindow window(services, patientOf(services, request), parent);
                    window.exec();
                });
    modules.add(QStringLiteral("frmClinicalTreatmentNotesNHS"),
                [](Services &services, QWidget *parent, const ModuleRequest &request) {
                    const int patient = patientOf(services, request);
                    // The patient becomes current before the duplicate check, so bringing an
                    // existing window forward changes the current patient too.
                    services.session.currentPatient = patient;
                    if (auto *shown = platform::openWindowOf<notes::ClinicalNotesWindow>(
                            [patient](const notes::ClinicalNotesWindow &w) { return w.patient() == patient; })) {
                        platform::bringForward(shown);
                        return;
                    }
                    // The result of courseToOpen is passed on even when it is 0, without the
                    // message that courseToShow gives.
                    const int course = claims::courseToOpen(services.db, services.session.currentCourse, patient);
                    showWindow(new notes::ClinicalNotesWindow(services, patient, course, parent));
                });
    modules.add(QStringLiteral("frmClinicalNotesCustom"), [](Services &services, QWidget *parent, const ModuleRequest &) {
        notes::NoteTemplatesWindow window(services, parent);
        window.exec();
    });
    modules.add(QStringLiteral("frmPrePaid"), [](Services &services, QWidget *parent, const ModuleRequest &request) {
        showWindow(new accounts::PrePaidWindow(services, patientOf(services, request), parent));
    });
    modules.add(QStringLiteral("frmSundry"), [](Services &services, QWidget *parent, const ModuleRequest &request) {
        showWindow(new accounts::SundryWindow(services, patientOf(services, request), parent));
    });
    modules.add(QStringLiteral("Private"), [&modules](Services &services, QWidget *parent, const ModuleRequest &request) {
        showWindow(new accounts::PrivateDetailsWindow(services, modules, patientOf(services, request), parent));
    });
    modules.add(QStringLiteral("Claims"), [&modules](Services &services, QWidget *parent, const ModuleRequest &) {
        showWindow(new transmission::ClaimsWindow(services, modules, parent));
    });
    modules.add(QStringLiteral("Claims_Send"),
                [&modules](Services &services, QWidget *parent, const ModuleRequest &request) {
                    // Every send window shares the one file-level assessmentXml.
                    auto *window = new transmission::ClaimsSendWindow(services, modules, assessmentXml, request.dentist,
                                                                      parent);
                    showWindow(window);
                    // start is called after show, so the window is already visible when its work
                    // begins.
                    window->start();
                });
    modules.add(QStringLiteral("ClaimsBuildReport"), [](Services &services, QWidget *parent, const ModuleRequest &) {
        showWindow(new transmission::ClaimsBuildReportWindow(services, parent));
    });
    modules.add(QStringLiteral("frmClaimBuildDetails"), [](Services &services, QWidget *parent, const ModuleRequest &) {
        // The claim comes from the session's currentClaimNo; the request is ignored.
        transmission::ClaimBuildDetailsWindow window(services, services.session.currentClaimNo, parent);
        window.exec();
    });
    // Receiving responses
    modules.add(QStringLiteral("Claims_Sent"), openDentistDialog<transmission::ClaimsSentWindow>);
    // Like Claims_Sent, these take their dentist from the request.
    modules.add(QStringLiteral("Claims_Reconcile"), openDentistDialog<transmission::ClaimsReconcileWindow>);
    modules.add(QStringLiteral("Claims_Messages"), openDentistDialog<transmission::ClaimsMessagesWindow>);
    modules.add(QStringLiteral("ClaimsReceive"), [](Services &services, QWidget *, const ModuleRequest &) {
        // Opens no window and ignores the parent; receive runs through tryAction under the label
        // "receive".
        practice::tryAction(services, QStringLiteral("receive"), [&] { transmission::receive(services); });
    });
}
