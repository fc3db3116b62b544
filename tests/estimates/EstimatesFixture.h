/*
 * Extends PracticeFixture with the data the estimate tests share: a fee table with FeeScales's
 * structure holding four codes, one NHS patient, and a course started from that patient's accepted
 * claim form. The constructor has to add the patient before the course, and the course before it
 * reads the form id, because the form row only exists once addCourse has saved it. addItem puts
 * each treatment on both Treatment and TreatmentNew. The count and postings helpers read back what
 * the code under test wrote.
 */
#pragma once

#include "accounts/Ledger.h"
#include "claims/ClaimForm.h"
#include "claims/Courses.h"
#include "db/Database.h"
#include "estimates/ItemStates.h"
#include "support/PracticeFixture.h"

#include <QDateTime>

namespace kest::test {

// Mr Tomás O'Neil (patient 100, NHS) with a claim form accepted on 02/11/2026
// and a course without items; the fee year 2026 with an examination, a
// filling, radiographs counted by quantity and a private filling.
struct EstimatesFixture : PracticeFixture {
    // Payroll ID of the fixture's patient; any other patient a test adds must use a different id.
    static constexpr int Patient = 100;
    // Id of the patient's FP17B Header row, set after the course exists.
    int form = 0;
    int course = 0;

    EstimatesFixture()
    {
        // Sets the PatNo config item to a fixed value before any patient is added.
        db().exec(u"UPDATE tblGlobalSysConfig SET NumberValue = 500 WHERE Item = 'PatNo'");
        // LIKE copies only the structure, so the fee table starts empty and holds just the four
        // rows below, all with zero fee and charge.
        db().exec(u"CREATE TABLE FeeScales2026 LIKE FeeScales");
        for (const auto &[code, category, type, shortCode] :
             {std::tuple{"0101", "A", "0", "Examination"}, std::tuple{"1421", "T", "0", "Amalgam filling"},
              std::tuple{"0201", "B", "0", "Radiographs"}, std::tuple{"PFA", "T", "1", "White filling"}})
            db().exec(u"INSERT INTO FeeScales2026 (Code, `Cat Code`, Type, ShortCode, `Dentist Fee`, `patient Charges`) "
                      u"VALUES (?, ?, ?, ?, 0, 0)",
                      {code, category, type, shortCode});
        addPatient(Patient, QStringLiteral("O'Neil"), QStringLiteral("NHS"));
        course = addCourse(Patient);
        // Looks the form up by patient, so it relies on addCourse having saved it first.
        form = int(db().scalarInteger(u"SELECT id FROM `FP17B Header` WHERE PatientNu = ?", {Patient}));
    }

    void addPatient(int patient, const QString &surname, const QString &contract)
    {
        // Forenames, address and birth date are fixed; only the id, surname and contract vary
        // between patients.
        db().exec(u"INSERT INTO `Employee Data` (`Payroll ID`, `Type`, `Title`, `Forenames`, `Surname`, `Address1`, "
                  u"`Town`, `Post Code`, `Contract`, `TheDentist`, `Date of Birth`) VALUES (?, 'Patient', 'Mr', "
                  u"'Tomás', ?, '2 Mill Lane', 'York', 'YO1 7HH', ?, ?, '1980-05-17')",
                  {patient, surname, contract, Dentist});
    }

    int addCourse(int patient)
    {
        // Dereferences the optional from openClaimForm, so the patient must already exist.
        claims::ClaimForm claimForm = *claims::openClaimForm(db(), patient, QDate(2026, 11, 2));
        claimForm.setDate(QStringLiteral("Acceptance Date"), QDate(2026, 11, 2));
        claims::saveClaimForm(db(), claimForm);
        // The course is started from the saved form, after its acceptance date has been set; the
        // new course id is returned.
        return claims::startNewCourse(db(), claimForm, QDateTime(QDate(2026, 11, 2), QTime(9, 0)));
    }

    // An item of the course on TreatmentNew (and the claim line on Treatment); answers its id.
    int addItem(const QString &code, const QString &tooth, const char *fee, const char *charge,
                const QString &type = estimates::NhsItemType, int status = estimates::PlannedStatus,
                int processed = 0, int quantity = 1, int toCourse = 0)
    {
        // A toCourse of zero selects the fixture's own course.
        const int onCourse = toCourse ? toCourse : course;
        const auto amount = [](const char *text) {
            // A null text writes SQL NULL. Any other text must parse as Money, because the parse
            // result is dereferenced.
            return text ? db::SqlValue(*Money::parse(QString::fromLatin1(text))) : db::SqlValue(db::Null);
        };
        // The Treatment row carries no tooth and no processed flag; both go on TreatmentNew only.
        db().exec(u"INSERT INTO Treatment (DummyIndex, TreatmentCode, Type, qty, TeethNotationCount, `Dentist Fee`, "
                  u"`Patient Charges`, Status, DateCreated) VALUES (?, ?, ?, ?, 1, ?, ?, ?, '2026-11-02')",
                  {onCourse, code, type, quantity, amount(fee), amount(charge), status});
        db().exec(u"INSERT INTO TreatmentNew (DummyIndex, TreatmentCode, Tooth, Type, qty, TeethNotationCount, "
                  u"`Dentist Fee`, `Patient Charges`, Status, Processed, DateCreated) "
                  u"VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?, ?, '2026-11-02')",
                  {onCourse, code, tooth, type, quantity, amount(fee), amount(charge), status, processed});
        // The TreatmentNew insert runs last, so its id is the one returned.
        return int(db().lastInsertId());
    }

    std::vector<accounts::Posting> postings() { return accounts::postingsOf(db(), Patient); }
    qint64 count(QStringView sql, const db::Params &params = {}) { return db().scalarInteger(sql, params); }
};

} // namespace kest::test
