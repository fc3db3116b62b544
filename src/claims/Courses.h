#pragma once

#include "claims/RecordStepping.h"

#include <QDate>
#include <QDateTime>
#include <optional>
#include <vector>

namespace kest::db { class Database; }
namespace kest::platform { class Prompter; }

namespace kest::claims {

class ClaimForm;

// A course of treatment: a `Treatment Header` row.
struct Course {
    int id = 0;
    int formId = 0;
    int patientNo = 0;
    int dentist = 0;
    QDate created;
    bool processed = false;
};

std::optional<Course> findCourse(db::Database &db, int courseId);
// The courses of a claim form in `id` order; the last is the current one.
std::vector<Course> coursesOfForm(db::Database &db, int formId);
// The newest course of the form; 0 when it has none.
int currentCourseOfForm(db::Database &db, int formId);

// The course of the patient that the chart opens on: the course being worked
// on when it is the patient's, else the newest course of the patient's claim
// form; 0 when the patient has none.
int courseToOpen(db::Database &db, int currentCourse, int patient);

// Starts a course on the form for the form's dentist: clears the form's
// observations and enclosures, adds the course and makes it the form's current
// course (also in `form`). Answers the new course's id.
int startNewCourse(db::Database &db, ClaimForm &form, const QDateTime &now);

// The course next to `courseId` among the form's courses; at either end the
// user is told so and the answer is `courseId` itself.
int stepCourse(db::Database &db, platform::Prompter &prompter, int formId, int courseId, Step step,
               const RecordEnds &ends = PatientRecordEnds);

// Whether the course's `Processed` is set; a missing course is not processed.
bool isCourseProcessed(db::Database &db, int courseId);

// The claim made from a course: its number (0 when there is none) and whether it is processed.
struct CourseClaim {
    qint64 claimNo = 0;
    bool processed = false;
};
CourseClaim claimOfCourse(db::Database &db, int courseId);

// Puts the course, its claim form and patient into this connection's
// tblcurrentpatientselected (the one row of the course being worked on).
// False, leaving the table empty, when the course or its form is missing.
bool selectCourseForConnection(db::Database &db, int courseId);

} // namespace kest::claims
