/*
 * Loads, checks and saves a private course. isCheckOk is meant to run before savePrivateCourse.
 * savePrivateCourse writes the claim form and the `Treatment Header` row and deletes the listed
 * treatment codes, all inside one db::Transaction. stepPrivateCourse moves between a form's
 * courses through claims::stepCourse and marks the items of the course it leaves as private.
 * openPrivateScreen turns Null ledger amounts into 0.
 */
#include "accounts/PrivateCourse.h"

#include "accounts/Ledger.h"
#include "chart/TreatmentItems.h"
#include "claims/ClaimForm.h"
#include "claims/Courses.h"
#include "claims/Practitioners.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "platform/Prompter.h"

namespace kest::accounts {

namespace {

// The messages claims::stepCourse shows when a step would go past either end of the patient's
// treatment record.
const claims::RecordEnds TreatmentRecordEnds{QStringLiteral("You are at the Beginning of the patient treatment record"),
                                             QStringLiteral("You are at the End of the patient treatment record")};

} // namespace

std::optional<PrivateCourse> loadPrivateCourse(db::Database &db, int course)
{
    // The LEFT JOIN keeps a course whose claim form row is missing.
    const db::ResultSet rows = db.query(u"SELECT t.`id`, t.`FP17B HeaderIndex`, t.`Patid`, t.`TheDentist`, "
                                        u"t.`PAcceptance Date`, t.`PCompletion Date`, t.`PExamination Date`, "
                                        u"f.`PatientNu` FROM `Treatment Header` t LEFT JOIN `FP17B Header` f "
                                        u"ON f.`id` = t.`FP17B HeaderIndex` WHERE t.`id` = ?",
                                        {course});
    if (rows.isEmpty())
        return std::nullopt;
    const db::Row row = rows.first();
    // The patient comes from the form's `PatientNu`, with the course's own `Patid` given as the
    // fallback value.
    return PrivateCourse{row.int32(u"id"),
                         row.int32(u"FP17B HeaderIndex"),
                         row.int32(u"PatientNu", row.int32(u"Patid")),
                         row.int32(u"TheDentist"),
                         {row.date(u"PAcceptance Date"), row.date(u"PCompletion Date"), row.date(u"PExamination Date")}};
}

// Checks in a fixed order and answers only the first failure; completion and examination are
// checked only when given. Example: with today as day 10, acceptance day 1, completion day 5 and
// examination day 7, it fails on the examination being after completion. Without a completion
// date, the same entries pass.
QString privateCourseProblem(int dentist, const PrivateCourseDates &dates, const QDate &today)
{
    if (dentist == 0)
        return QStringLiteral("Please select a Dentist");
    if (!dates.acceptance.isValid())
        return QStringLiteral("Please enter an Acceptance date");
    if (dates.acceptance > today)
        return QStringLiteral("Acceptance date can not be greater then Today");
    // A completion date equal to acceptance passes; only an earlier one is refused.
    if (dates.completion.isValid()) {
        if (dates.completion < dates.acceptance)
            return QStringLiteral("Completion date can not be less then Acceptance date");
        if (dates.completion > today)
            return QStringLiteral("Completion date can not be greater then Today");
    }
    // Examination is never compared with acceptance, so an examination before acceptance passes.
    if (dates.examination.isValid()) {
        if (dates.examination > today)
            return QStringLiteral("Examiniation date can not be greater then Today");
        if (dates.completion.isValid() && dates.examination > dates.completion)
            return QStringLiteral("Examination date can not be greater then Completion date");
    }
    return {};
}

bool isCheckOk(platform::Prompter &prompter, int dentist, const PrivateCourseDates &dates, const QDate &today)
{
    const QString problem = privateCourseProblem(dentist, dates, today);
    if (!problem.isEmpty())
        prompter.inform(problem);
    return problem.isEmpty();
}

// The transaction opens before any write, so the form, the course row and the item deletions are
// committed together by the commit at the end.
void savePrivateCourse(db::Database &db, claims::ClaimForm &form, const PrivateCourse &course)
{
    db::Transaction transaction(db);
    form.setDate(QStringLiteral("Acceptance Date"), course.dates.acceptance);
    form.setDate(QStringLiteral("Completion Date"), course.dates.completion);
    form.setDate(QStringLiteral("Examination Date"), course.dates.examination);
    form.setNumber(QStringLiteral("CurrentTmntHdrIndex"), course.course);
    form.setText(QStringLiteral("FormUsed"), PrivateFormUsed);
    // An unknown dentist id leaves the form's dentist as it was, while the course row below still
    // takes that id.
    if (const std::optional<claims::Practitioner> dentist = claims::findPractitioner(db, course.dentist))
        claims::assignDentist(form, *dentist);
    claims::saveClaimForm(db, form);

    // The same dentist id goes into both `TheDentist` and `dentid`.
    db.exec(u"UPDATE `Treatment Header` SET `PAcceptance Date` = ?, `PCompletion Date` = ?, `PExamination Date` = ?, "
            u"`TheDentist` = ?, `dentid` = ? WHERE `id` = ?",
            {db::SqlValue::dateOrNull(course.dates.acceptance), db::SqlValue::dateOrNull(course.dates.completion),
             db::SqlValue::dateOrNull(course.dates.examination), course.dentist, course.dentist, course.course});
    // The course's items sit in both tables under DummyIndex, so the codes are deleted from each.
    for (const char *table : {"Treatment", "TreatmentNew"})
        db.exec(QStringLiteral("Delete from %1 where DummyIndex = ? AND (treatmentcode='9320' OR treatmentcode='9321' "
                               "OR treatmentcode='9322' OR treatmentcode='9323' OR treatmentcode='9324' OR "
                               "treatmentcode='9325')")
                    .arg(QLatin1String(table)),
                {course.course});
    transaction.commit();
}

void markPrivateItems(db::Database &db, int course)
{
    db::Transaction transaction(db);
    // Items whose Type is '0' keep it; every other Type becomes '1', in both tables within one
    // transaction.
    db.exec(u"Update Treatment Set Type = '1' Where Type <> '0' And DummyIndex = ?", {course});
    db.exec(u"Update TreatmentNew Set Type = '1' Where Type <> '0' And DummyIndex = ?", {course});
    transaction.commit();
}

Money privateCourseTotal(db::Database &db, int course)
{
    // Sums `Treatment` only, not `TreatmentNew`, over the rows that chart::itemFilter(false) lets
    // through.
    return db.query(QStringLiteral("SELECT SUM(`Dentist Fee`) AS total FROM Treatment WHERE DummyIndex = ? AND %1")
                        .arg(chart::itemFilter(false)),
                    {course})
        .first()
        .money(u"total");
}

int stepPrivateCourse(db::Database &db, platform::Prompter &prompter, int form, int course, claims::Step step)
{
    // At either end stepCourse answers `course` itself, so items are marked only when the step
    // actually moved.
    const int target = claims::stepCourse(db, prompter, form, course, step, TreatmentRecordEnds);
    if (target != course)
        markPrivateItems(db, course);
    return target;
}

void openPrivateScreen(db::Database &db)
{
    // Run on opening so that amounts the screen later sums read as 0 rather than Null.
    zeroNullAmounts(db);
}

} // namespace kest::accounts
