/*
 * Reads and moves between the courses of treatment held in `Treatment Header`, each tied to one
 * claim form. coursesOfForm lists a form's courses by id, so the last is the current one, and
 * stepCourse relies on that order. startNewCourse writes the new course and its form's changes in
 * one transaction. selectCourseForConnection fills this connection's selection table from a
 * course.
 */
#include "claims/Courses.h"

#include "claims/ClaimForm.h"
#include "chart/ChartCourse.h"
#include "db/Database.h"
#include "db/TempTables.h"
#include "db/Transaction.h"

namespace kest::claims {

namespace {

// Ends in a space so each caller can append its WHERE clause; courseFromRow reads the columns in
// Course's field order.
const QString SelectCourse = QStringLiteral(
    "SELECT `id`, `FP17B HeaderIndex`, `Patid`, `TheDentist`, `DateCreated`, `Processed` FROM `Treatment Header` ");

Course courseFromRow(const db::Row &row)
{
    return {row.int32(u"id"), row.int32(u"FP17B HeaderIndex"), row.int32(u"Patid"), row.int32(u"TheDentist"),
            row.date(u"DateCreated"), row.flag(u"Processed")};
}

} // namespace

std::optional<Course> findCourse(db::Database &db, int courseId)
{
    const db::ResultSet rows = db.query(SelectCourse + QStringLiteral("WHERE `id` = ?"), {courseId});
    if (rows.isEmpty())
        return std::nullopt;
    return courseFromRow(rows.first());
}

std::vector<Course> coursesOfForm(db::Database &db, int formId)
{
    std::vector<Course> courses;
    for (const db::Row row :
         db.query(SelectCourse + QStringLiteral("WHERE `FP17B HeaderIndex` = ? ORDER BY `id`"), {formId}))
        courses.push_back(courseFromRow(row));
    return courses;
}

// MAX over no rows gives NULL, which comes back as 0 for a form without courses.
int currentCourseOfForm(db::Database &db, int formId)
{
    return int(db.scalarInteger(
        QStringLiteral("SELECT MAX(`id`) FROM `Treatment Header` WHERE `FP17B HeaderIndex` = ?"), {formId}));
}

int courseToOpen(db::Database &db, int currentCourse, int patient)
{
    const std::optional<Course> current = findCourse(db, currentCourse);
    // The current course is kept only when it belongs to the patient; otherwise the patient's
    // claim form decides, and a patient with no form gets 0.
    if (current && current->patientNo == patient)
        return current->id;
    const std::optional<ClaimForm> form = loadClaimForm(db, patient);
    return form ? currentCourseOfForm(db, form->id()) : 0;
}

int startNewCourse(db::Database &db, ClaimForm &form, const QDateTime &now)
{
    db::Transaction transaction(db);
    // Clears these fields on every form row with the patient's number, not just on this form.
    db.exec(QStringLiteral("UPDATE `FP17B Header` SET `FP17B Header`.Observations = Null, "
                           "`FP17B Header`.Enclosures = Null WHERE `FP17B Header`.PatientNu = ?"),
            {form.patientNo()});
    const int dentist = int(form.number(QStringLiteral("Dentist Name")));
    const int course = chart::insertCourse(db, {form.patientNo(), form.id(), dentist, true, {}}, now);
    db.exec(QStringLiteral("UPDATE `FP17B Header` SET CurrentTmntHdrIndex = ? WHERE id = ?"), {course, form.id()});
    transaction.commit();

    // The in-memory form is brought in line only after the commit, so a failed start leaves it
    // matching the tables.
    form.acceptStored(QStringLiteral("Observations"), db::Null);
    form.acceptStored(QStringLiteral("Enclosures"), db::Null);
    form.acceptStored(QStringLiteral("CurrentTmntHdrIndex"), course);
    return course;
}

int stepCourse(db::Database &db, platform::Prompter &prompter, int formId, int courseId, Step step,
               const RecordEnds &ends)
{
    const std::vector<Course> courses = coursesOfForm(db, formId);
    int position = 0;
    while (position < int(courses.size()) && courses[size_t(position)].id != courseId)
        ++position;
    // For example, courses 5, 9 and 12 with courseId 7 start from position 2, the newest.
    if (position == int(courses.size()))
        position = int(courses.size()) - 1; // an unknown course counts as the newest
    const std::optional<int> target = stepThroughRecords(prompter, position, int(courses.size()), step, ends);
    // A step past either end gives no target, and the course stays where it was.
    return target ? courses[size_t(*target)].id : courseId;
}

bool isCourseProcessed(db::Database &db, int courseId)
{
    const db::ResultSet rows =
        db.query(QStringLiteral("SELECT `Processed` FROM `Treatment Header` WHERE `id` = ?"), {courseId});
    return !rows.isEmpty() && rows.first().flag(u"Processed");
}

CourseClaim claimOfCourse(db::Database &db, int courseId)
{
    // When several claims point at the course, the one with the lowest Myid is taken.
    const db::ResultSet rows = db.query(QStringLiteral(
        "select `Claim id`, `Processed` from `Claim Header` where `Treatment HeaderIndex` = ? ORDER BY `Myid` LIMIT 1"),
        {courseId});
    if (rows.isEmpty())
        return {};
    return {rows.first().integer(u"Claim id"), rows.first().flag(u"Processed")};
}

bool selectCourseForConnection(db::Database &db, int courseId)
{
    // Recreated first, so the table holds only the row inserted here; the count of inserted rows
    // tells whether the course and its form were found.
    db::recreateCurrentPatientSelected(db);
    return db.exec(QStringLiteral(
               "INSERT INTO tblcurrentpatientselected (EmployeeID, PayrollID, FP17BID, FP17BPatientNu, TreatmentHeaderid) "
               "SELECT f.PatientIndex, f.PatientNu, f.id, f.PatientNu, t.id FROM `Treatment Header` t "
               "INNER JOIN `FP17B Header` f ON f.id = t.`FP17B HeaderIndex` WHERE t.id = ?"),
               {courseId})
        > 0;
}

} // namespace kest::claims
