#pragma once

#include <QString>

namespace kest::practice {

// A window of this program to open, and for whom.
struct ModuleRequest {
    QString window;      // the system's window name, e.g. "FP17B Header", "frmMedicalHistory"
    int patient = 0;     // a Payroll ID; 0 for none
    int mode = 0;        // course windows: 1 opens the chart as well
    int dentist = 0;     // claims windows: the Payroll ID of the dentist they work for
    // Course windows opened for a sibling program: the form's patient details
    // are brought up to date from the patient's record first.
    bool patientUpToDate = false;
};

} // namespace kest::practice
