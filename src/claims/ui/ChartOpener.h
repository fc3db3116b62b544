#pragma once

class QWidget;

namespace kest::practice {
class ModuleRegistry;
struct Services;
}

namespace kest::claims {

// Opens the dental chart of the patient's course (the one being worked on,
// else the newest), or brings forward the chart already open for the patient.
// Without a patient the find-patient window comes first and the chart opens
// for the person chosen there; a patient without a course to chart is told so.
void openChartOf(practice::Services &services, const practice::ModuleRegistry &modules, int patient,
                 QWidget *parent);

} // namespace kest::claims
