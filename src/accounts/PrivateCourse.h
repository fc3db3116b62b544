#pragma once

#include "claims/RecordStepping.h"
#include "core/Money.h"

#include <QDate>
#include <QString>
#include <optional>

namespace kest::db { class Database; }
namespace kest::platform { class Prompter; }
namespace kest::claims { class ClaimForm; }

// The private course screen's rules: a course of private treatment on the
// patient's claim form (`FormUsed` "PRI"), its dentist and three dates kept
// on the course as `PAcceptance Date`, `PCompletion Date`, `PExamination Date`.
namespace kest::accounts {

inline const QString PrivateFormUsed = QStringLiteral("PRI");

struct PrivateCourseDates {
    QDate acceptance;
    QDate completion;    // null: not completed
    QDate examination;   // null: not given
};

struct PrivateCourse {
    int course = 0;
    int form = 0;
    int patient = 0;
    int dentist = 0;
    PrivateCourseDates dates;
};

// The course as the screen shows it; nullopt when there is no such course.
std::optional<PrivateCourse> loadPrivateCourse(db::Database &db, int course);

// The first check the entries fail, with its message; empty when they pass.
QString privateCourseProblem(int dentist, const PrivateCourseDates &dates, const QDate &today);
// isCheckOk: tells the user the first problem; true when there is none.
bool isCheckOk(platform::Prompter &prompter, int dentist, const PrivateCourseDates &dates, const QDate &today);

// Saves the course as private, as one piece of work: the patient's claim form
// takes the dates, the course as its current one, "PRI" and the dentist; the
// course takes the dates and the dentist; the NHS band items 9320-9325 leave
// the course. Check with isCheckOk first.
void savePrivateCourse(db::Database &db, claims::ClaimForm &form, const PrivateCourse &course);

// The course's ordinary items that are not NHS items become private ("1").
void markPrivateItems(db::Database &db, int course);

// The sum of the `Dentist Fee` of the course's ordinary items.
Money privateCourseTotal(db::Database &db, int course);

// The course next to `course` among the claim form's courses, after marking
// the current course's items private; at either end the user is told so and
// the answer is `course` itself, nothing marked.
int stepPrivateCourse(db::Database &db, platform::Prompter &prompter, int form, int course, claims::Step step);

// What the screen does when it opens: amounts left Null become 0.
void openPrivateScreen(db::Database &db);

} // namespace kest::accounts
