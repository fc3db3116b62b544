#pragma once

#include "ChargesFixture.h"
#include "accounts/CourseLedger.h"
#include "accounts/Ledger.h"
#include "claims/Courses.h"

#include <QDateTime>
#include <tuple>
#include <utility>

namespace kest::test {

// Patient 100 (born 17/05/1980) with a completed claim form that passes every
// check, and a course holding an examination and oral health advice on both
// item tables. Region 1.
struct ProcessFixture : ChargesFixture {
    static constexpr int Patient = 100;
    int course = 0;
    int formId = 0;
    accounts::CourseLedger ledger{db()};

    ProcessFixture()
    {
        std::tie(formId, course) = addProcessableCourse(Patient);
        services->session.region = 1;
        // The course's fee year, so that processing prices from it without a word.
        db().exec(u"CREATE TABLE FeeScales2026 LIKE FeeScales");
    }

    // A patient with a form and a course that pass every check: the form's id and the course.
    std::pair<int, int> addProcessableCourse(int patient)
    {
        addPatient(patient, QStringLiteral("Patel"));
        claims::ClaimForm form = openForm(patient);
        const int newCourse = claims::startNewCourse(db(), form, QDateTime(QDate(2026, 11, 2), QTime(9, 0)));
        form.setDate(QStringLiteral("Acceptance Date"), QDate(2026, 11, 2));
        form.setDate(QStringLiteral("Examination Date"), QDate(2026, 11, 2));
        form.setDate(QStringLiteral("Completion Date"), QDate(2026, 12, 1));
        claims::saveClaimForm(db(), form);
        addItemTo(newCourse, form.id(), QStringLiteral("0101"), 1, money("1"), money("26.80"));
        addItemTo(newCourse, form.id(), QStringLiteral("9173"));
        return {form.id(), newCourse};
    }

    claims::ClaimForm form() { return *claims::loadClaimFormById(db(), formId); }

    // The patient's postings, oldest first.
    std::vector<accounts::Posting> postings(int patient = Patient) { return accounts::postingsOf(db(), patient); }

    // An item of the course on both tables (or only on `table`, "Treatment" or "TreatmentNew").
    void addItem(const QString &code, int quantity = 1, Money dentistFee = {}, Money patientCharge = {},
                 const QString &type = QStringLiteral("0"), const QString &table = {}, int teeth = 0)
    {
        addItemTo(course, formId, code, quantity, dentistFee, patientCharge, type, table, teeth);
    }

    void addItemTo(int toCourse, int toForm, const QString &code, int quantity = 1, Money dentistFee = {},
                   Money patientCharge = {}, const QString &type = QStringLiteral("0"), const QString &table = {},
                   int teeth = 0)
    {
        for (const char *name : {"Treatment", "TreatmentNew"}) {
            if (!table.isEmpty() && table != QLatin1String(name))
                continue;
            db().exec(QStringLiteral("INSERT INTO %1 (DummyIndex, `FP17B HeaderIndex`, TreatmentCode, Type, qty, "
                                     "TeethNotationCount, `Dentist Fee`, `Patient Charges`, `Full Dentist Fee`, "
                                     "`Full Patient Charges`, Status, DateCreated) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                     "?, 2, ?)")
                          .arg(db::quoteIdentifier(QLatin1String(name))),
                      {toCourse, toForm, code, type, quantity, teeth, dentistFee, patientCharge, dentistFee,
                       patientCharge, QDate(2026, 11, 2)});
        }
    }

    void removeItems(const QString &code)
    {
        for (const char *name : {"Treatment", "TreatmentNew"})
            db().exec(QStringLiteral("DELETE FROM %1 WHERE DummyIndex = ? AND TreatmentCode = ?")
                          .arg(db::quoteIdentifier(QLatin1String(name))),
                      {course, code});
    }
};

// Sets form entries written "column=value;column=value": dates as yyyy-MM-dd,
// ticks as "X" or empty, numbers as digits, text as it stands.
inline void setEntries(claims::ClaimForm &form, const QString &entries)
{
    for (const QString &entry : entries.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString column = entry.section(QLatin1Char('='), 0, 0);
        const QString value = entry.section(QLatin1Char('='), 1);
        switch (claims::kindOf(column)) {
        case claims::FieldKind::Date: form.setDate(column, QDate::fromString(value, Qt::ISODate)); break;
        case claims::FieldKind::Flag:
        case claims::FieldKind::FlagBlanks: form.setTicked(column, value == QLatin1String("X")); break;
        case claims::FieldKind::Number: form.setNumber(column, value.toLongLong()); break;
        case claims::FieldKind::Money: form.setMoney(column, *Money::parse(value)); break;
        case claims::FieldKind::Text: form.setText(column, value); break;
        }
    }
}

} // namespace kest::test
