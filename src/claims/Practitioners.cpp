/*
 * Reads dentists and hygienists from `Employee Data` into Practitioner values, using one shared
 * select. findPractitioner narrows that select to a single payroll id. assignDentist writes a
 * chosen practitioner's id, title, names and contract number onto a claim form.
 */
#include "claims/Practitioners.h"

#include "claims/ClaimForm.h"
#include "db/Database.h"

namespace kest::claims {

namespace {

// The type test is in parentheses so that the " and `Payroll id` = ?" appended by findPractitioner
// applies to both types. `Type` is matched against the values exactly as written here.
const QString SelectPractitioners = QStringLiteral(
    "select `Payroll id`, `Surname`, `Forenames`, `Title`, CONCAT(Surname,'  ',Forenames) as ShowDentist, "
    "`Health Service Number` from `Employee Data` where (`Type` = 'Dentist' or `Type` = 'Hygenist')");

Practitioner fromRow(const db::Row &row)
{
    // The values follow Practitioner's member order: payroll id, title, surname, forenames,
    // ShowDentist, then the health service number as contract number.
    return {row.int32(u"Payroll id"), row.text(u"Title"), row.text(u"Surname"), row.text(u"Forenames"),
            row.text(u"ShowDentist"), row.text(u"Health Service Number")};
}

} // namespace

std::vector<Practitioner> practitioners(db::Database &db)
{
    std::vector<Practitioner> list;
    for (const db::Row row : db.query(SelectPractitioners))
        list.push_back(fromRow(row));
    return list;
}

std::optional<Practitioner> findPractitioner(db::Database &db, int payrollId)
{
    // Only the first row is used if more than one matches.
    const db::ResultSet rows = db.query(SelectPractitioners + QStringLiteral(" and `Payroll id` = ?"), {payrollId});
    if (rows.isEmpty())
        return std::nullopt;
    return fromRow(rows.first());
}

void assignDentist(ClaimForm &form, const Practitioner &practitioner)
{
    // The payroll id goes into the form's "Dentist Name" number. dentistBox in ProcessChecks reads
    // it back to find the practitioner again.
    form.setNumber(QStringLiteral("Dentist Name"), practitioner.payrollId);
    form.setText(QStringLiteral("Dentist Title"), practitioner.title);
    form.setText(QStringLiteral("Dentist Forename"), practitioner.forenames);
    form.setText(QStringLiteral("Dentist Surname"), practitioner.surname);
    form.setText(QStringLiteral("Contract Number"), practitioner.contractNumber);
}

} // namespace kest::claims
