#pragma once

#include <QSet>
#include <QString>

namespace kest::practice {

// The few values the whole program shares for one run: who is logged in, the
// patient, course and claim being worked on, and practice values read once.
struct Session {
    int currentPatient = 0;        // a Payroll ID
    int currentCourse = 0;         // a Treatment Header id
    int currentClaimForm = 0;      // an FP17B Header id
    int currentClaimNo = 0;
    int userPayrollId = 0;         // 0: the administrator with no member of staff
    QString loginName;
    int accessLevel = 0;
    int region = 0;
    QString currencySymbol = QStringLiteral("\u00A3");
    QString feesVersion = QStringLiteral("5.5");
    bool submissionOnly = true;    // course estimates for submission only (workstation flag)
    // Whether the course opened from the claim form is charged by bands: set
    // when its chart or treatment screen is opened from the form.
    bool bandedCharging = false;
    // Courses told that their fee year is not installed ("course/region year"),
    // so that each course is told once.
    QSet<QString> missingFeeYearsTold;
};

} // namespace kest::practice
