/*
 * Opens the dental chart window for a patient's course. When a chart for that patient is already
 * open, it is brought forward instead. Without a patient, a search window opens first and its
 * choice calls back into openChartOf. Every new window deletes itself when closed. Each new chart
 * gets a save step that derives clinical data for the course it saves.
 */
#include "claims/ui/ChartOpener.h"

#include "chart/ChartCourse.h"
#include "chart/ui/MouthWindow.h"
#include "claims/ClinicalDataDerivation.h"
#include "claims/Courses.h"
#include "people/ui/SearchWindow.h"
#include "platform/ui/WindowConventions.h"
#include "practice/Services.h"
#include "practice/Session.h"
#include "practice/ui/DatabaseErrors.h"

namespace kest::claims {

namespace {

void showWindow(QWidget *window)
{
    // Each window here is created with new. WA_DeleteOnClose frees it when the user closes it,
    // rather than keeping it until the parent goes.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
}

} // namespace

void openChartOf(practice::Services &services, const practice::ModuleRegistry &modules, int patient, QWidget *parent)
{
    if (patient == 0) {
        // The callback holds services and modules by reference, so both must outlive the search
        // window. The chosen patient goes through openChartOf again inside tryAction, which
        // reports failures under "clinical chart".
        showWindow(new people::SearchWindow(services, parent, [&services, &modules, parent](int chosen) {
            practice::tryAction(services, QStringLiteral("clinical chart"),
                              [&] { openChartOf(services, modules, chosen, parent); });
        }));
        return;
    }
    // A window matches on its course's patient, so a second chart is never opened for the same
    // patient.
    if (auto *shown = platform::openWindowOf<chart::MouthWindow>(
            [patient](const chart::MouthWindow &w) { return w.state().course.patient == patient; })) {
        platform::bringForward(shown);
        return;
    }
    // The session's current course and the patient decide the course, and 0 means there is none to
    // chart.
    const int course = courseToOpen(services.db, services.session.currentCourse, patient);
    if (course == 0) {
        chart::tellNoRecord(services.prompter);
        return;
    }
    auto *chart = new chart::MouthWindow(services, modules, course, parent);
    // The save step is given the id of the saved course and holds services by reference.
    chart->setSaveStep([&services](int saved) { deriveClinicalData(services, saved); });
    showWindow(chart);
}

} // namespace kest::claims
