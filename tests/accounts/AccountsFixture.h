/*
 * Sets up a test database holding a practice row (payroll id 1) and one dentist (payroll id 2),
 * then gives tests helpers to add patients, courses on their claim forms and ledger postings, and
 * to read single values back. `reset()` empties the ledger, sundry, product, course, form and
 * treatment tables and the patient rows, and builds new services, so each test starts with only
 * the practice and dentist. A test must call `addPatient` before `addCourse`, and must make a
 * course before posting against it, because `post` looks up the patient's claim form for the
 * posting's type reference.
 */
#pragma once

#include "accounts/Ledger.h"
#include "claims/ClaimForm.h"
#include "claims/Courses.h"
#include "db/Database.h"
#include "support/TestDatabase.h"

#include <QDate>
#include <memory>

namespace kest::test {

// A practice with its letter head, one dentist (payroll id 2) and patients
// with claim forms and courses added by the test. One per test class: each
// test starts from `reset()`.
struct AccountsFixture {
    static constexpr int Dentist = 2;
    // Fixed so that dates written and compared by tests are the same on every run; postings from
    // `post` are dated ten days before it.
    const QDate today{2026, 12, 4};

    std::unique_ptr<TestDatabase> database = std::make_unique<TestDatabase>();
    // Declared after `database` so it is built second, since it takes `database->db()`; members
    // are initialised in declaration order.
    std::unique_ptr<TestServices> env = std::make_unique<TestServices>(database->db());

    AccountsFixture()
    {
        db().exec(u"INSERT INTO `Employee Data` (`Payroll ID`, `Type`, `Forenames`, `Surname`, `Address1`, `Town`, "
                  u"`Post Code`, `Telephone No`, `E-Mail`) VALUES (1, 'Practice', 'Kestrel Lane', 'Dental Practice', "
                  u"'14 Kestrel Lane', 'Leeds', 'LS6 3EX', '0113 496 0321', 'reception@kestrellane.example')");
        db().exec(u"INSERT INTO `Employee Data` (`Payroll ID`, `Type`, `Title`, `Forenames`, `Surname`) "
                  u"VALUES (2, 'Dentist', 'Dr', 'Helen', 'Ashworth')");
        db().exec(u"UPDATE tblGlobalSysConfig SET NumberValue = 500 WHERE Item = 'PatNo'");
    }

    db::Database &db() { return database->db(); }

    // Back to the practice alone, with new services (settings, prompter, desktop).
    void reset()
    {
        // `Employee Data` is handled separately below so that only patient rows go and the
        // practice and dentist rows survive.
        for (const char *table : {"Transaction", "tblsundryhdr", "tblSundry_det", "Products", "Treatment Header",
                                  "FP17B Header", "Treatment", "TreatmentNew"})
            db().exec(QStringLiteral("DELETE FROM %1").arg(db::quoteIdentifier(QString::fromLatin1(table))));
        db().exec(u"DELETE FROM `Employee Data` WHERE `Type` = 'Patient'");
        // A fresh `TestServices` also gives a fresh prompter, so tests that expect exactly one
        // message never see messages from an earlier test.
        env = std::make_unique<TestServices>(db());
    }

    // Dereferences the parse result unchecked, so the text must parse; for example "-120.5"
    // becomes -120.50, as LedgerTest checks.
    static Money pounds(const char *text) { return *Money::parse(QString::fromLatin1(text)); }

    // Each patient's `TheDentist` is `Dentist`, which `accountNames` and the dentist on postings
    // rely on.
    void addPatient(int payrollId, const QString &surname = QStringLiteral("O'Neil"))
    {
        db().exec(u"INSERT INTO `Employee Data` (`Payroll ID`, `Type`, `Title`, `Forenames`, `Surname`, `Address1`, "
                  u"`Town`, `Post Code`, `Contract`, `TheDentist`) VALUES (?, 'Patient', 'Mrs', 'Siân', ?, "
                  u"'2 Mill Lane', 'York', 'YO1 7HH', 'Practice Care Plan', ?)",
                  {payrollId, surname, Dentist});
    }

    // A course on the patient's claim form (made when missing); answers the course.
    int addCourse(int patient)
    {
        claims::ClaimForm form = *claims::openClaimForm(db(), patient, today);
        // The course starts at 09:00 on the fixture's `today`.
        return claims::startNewCourse(db(), form, QDateTime(today, QTime(9, 0)));
    }

    int formOf(int patient)
    {
        return int(db().scalarInteger(u"SELECT id FROM `FP17B Header` WHERE PatientNu = ?", {patient}));
    }

    int post(int patient, int course, const char *patientAmount, const char *dentistAmount,
             const QString &item = QStringLiteral("Patient Charges for Private Treatment"))
    {
        accounts::Posting p;
        p.accountHolder = patient;
        p.course = course;
        // With a course, the type reference is the patient's form id, so the form must already
        // exist; with course 0 the form is not looked up and the reference is 0.
        p.typeRef = course ? formOf(patient) : 0;
        p.item = item;
        p.patient = pounds(patientAmount);
        p.dentist = pounds(dentistAmount);
        p.date = today.addDays(-10);
        p.dentistId = Dentist;
        return accounts::addPosting(db(), p);
    }

    qint64 count(QStringView sql, const db::Params &params = {}) { return db().scalarInteger(sql, params); }
    QString text(QStringView sql, const db::Params &params = {})
    {
        // A missing or null value comes back as "<null>", so it never compares equal to an empty
        // string.
        return db().scalar(sql, params).value_or(QStringLiteral("<null>"));
    }
};

} // namespace kest::test
