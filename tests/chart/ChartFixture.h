/*
 * Extends PracticeFixture with patient 100 and a saved claim form for them, and adds courses on
 * that form, each started at one fixed date and time.
 */
#pragma once

#include "claims/ClaimForm.h"
#include "claims/Courses.h"
#include "db/Database.h"
#include "support/PracticeFixture.h"

#include <QDate>

namespace kest::test {

// The practice with its dentist, and one patient whose claim form has
// courses added by the test.
struct ChartFixture : PracticeFixture {
    static constexpr int Patient = 100;

    claims::ClaimForm form;

    explicit ChartFixture(const QDate &born = QDate(1980, 5, 17))
    {
        form = addPatientForm(Patient, QStringLiteral("O'Neil"), born);
    }

    claims::ClaimForm addPatientForm(int patient, const QString &surname, const QDate &born)
    {
        // The patient row names the fixture's Dentist as their dentist, and the claim form is
        // given the same dentist before it is saved.
        db().exec(u"INSERT INTO `Employee Data` (`Payroll ID`, `Type`, `Title`, `Forenames`, `Surname`, "
                  u"`Date of Birth`, `Contract`, `TheDentist`) VALUES (?, 'Patient', 'Mrs', 'Siân', ?, ?, 'NHS', ?)",
                  {patient, surname, born, Dentist});
        claims::ClaimForm made = *claims::openClaimForm(db(), patient, QDate(2026, 12, 4));
        made.setNumber(QStringLiteral("Dentist Name"), Dentist);
        claims::saveClaimForm(db(), made);
        return made;
    }

    int addCourse() { return addCourse(form); }
    // Returns the id of the new course started on the given form.
    int addCourse(claims::ClaimForm &on) { return claims::startNewCourse(db(), on, QDateTime(QDate(2026, 12, 4), QTime(9, 0))); }

    // Returns the single integer a query yields, as used for counting rows.
    qint64 count(QStringView sql, const db::Params &params = {}) { return db().scalarInteger(sql, params); }
};

} // namespace kest::test
