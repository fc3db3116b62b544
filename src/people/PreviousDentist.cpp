/*
 * Keeps the practice's previous dentists as `Employee Data` rows typed 'PrevDentist' and links a
 * patient to one of them through `prevdentnu`. Every read starts from one shared select that
 * already filters on that type. Every update and delete of a dentist row repeats the type test, so
 * these writes never reach a row of another type. Saving checks the two starred fields, inserts a
 * typed row for a new dentist and then fills it, all in one transaction. Linking writes the
 * patient row and, where the claim form table has the column, the patient's claim form headers
 * too.
 */
#include "people/PreviousDentist.h"

#include "db/Database.h"
#include "db/Schema.h"
#include "db/Transaction.h"
#include "people/People.h"
#include "platform/Prompter.h"
#include "practice/Services.h"

namespace kest::people {

namespace {

// The statement ends inside a WHERE clause, so callers can append either an ORDER BY or an `AND`
// condition.
const QString DentistColumns = QStringLiteral("SELECT `Payroll ID`, `Title`, `Forenames`, `Surname`, `Consult Doctor`, ")
                               + QString::fromLatin1(PostalAddressColumns)
                               + QStringLiteral(", `Telephone No` FROM `Employee Data` WHERE `Type` = 'PrevDentist'");

// The field order matches PreviousDentist's members: payrollId, title, forenames, surname,
// fullName, address, telephone.
PreviousDentist dentistFrom(const db::Row &row)
{
    return {row.int32(u"Payroll ID"), row.text(u"Title"), row.text(u"Forenames"), row.text(u"Surname"),
            row.text(u"Consult Doctor"), PostalAddress::of(row), row.text(u"Telephone No")};
}

// Trims each value before it goes to textOrNull, so leading and trailing spaces typed in a box
// never reach the table.
db::SqlValue box(const QString &text)
{
    return db::SqlValue::textOrNull(text.trimmed());
}

} // namespace

std::vector<PreviousDentist> previousDentists(db::Database &db)
{
    std::vector<PreviousDentist> dentists;
    // Each row is copied into a PreviousDentist as it is read, so the result set is not needed
    // after the loop.
    for (const db::Row row : db.query(DentistColumns + QStringLiteral(" ORDER BY `Surname`, `Forenames`")))
        dentists.push_back(dentistFrom(row));
    return dentists;
}

std::optional<PreviousDentist> previousDentist(db::Database &db, int payrollId)
{
    const db::ResultSet rows = db.query(DentistColumns + QStringLiteral(" AND `Payroll ID` = ?"), {payrollId});
    // An id that is missing, or that names a row not typed 'PrevDentist', gives nullopt.
    if (rows.isEmpty())
        return std::nullopt;
    return dentistFrom(rows.first());
}

int previousDentistOf(db::Database &db, int patientId)
{
    return int(db.scalarInteger(QStringLiteral("SELECT `prevdentnu` FROM `Employee Data` WHERE `Payroll ID` = ?"),
                                {patientId}));
}

void linkPreviousDentist(db::Database &db, int patientId, int dentistId)
{
    // The column is checked before the transaction opens. Where `FP17B Header` has no `prevdentnu`
    // column, only the patient row is updated.
    const bool practiceHasClaimForms = db::columnExists(db, QStringLiteral("FP17B Header"), QStringLiteral("prevdentnu"));
    db::Transaction transaction(db);
    db.exec(QStringLiteral("UPDATE `Employee Data` SET `prevdentnu` = ? WHERE `Payroll ID` = ?"), {dentistId, patientId});
    // Every claim form header of the patient gets the same dentist, not only the latest one.
    if (practiceHasClaimForms)
        db.exec(QStringLiteral("UPDATE `FP17B Header` SET `prevdentnu` = ? WHERE `PatientNu` = ?"),
                {dentistId, patientId});
    transaction.commit();
}

std::optional<int> savePreviousDentist(practice::Services &services, const PreviousDentist &dentist)
{
    // Both starred fields must hold text that is not blank; whitespace alone counts as empty. For
    // example, a surname of "  " fails here, the message is shown, and nothing is written.
    if (dentist.surname.trimmed().isEmpty() || dentist.fullName.trimmed().isEmpty()) {
        services.prompter.inform(QStringLiteral("Items marked * require data"),
                                 QStringLiteral("Minimum information required"));
        return std::nullopt;
    }
    db::Database &db = services.db;
    // As with the previous address, the id is chosen before the transaction opens.
    const int payrollId = dentist.payrollId != 0 ? dentist.payrollId : nextPayrollId(db);
    db::Transaction transaction(db);
    // Only id 0 inserts. Unlike savePreviousAddress, an existing id is not checked again for a
    // row.
    if (dentist.payrollId == 0)
        db.exec(QStringLiteral("INSERT INTO `Employee Data` (`Payroll ID`, `Type`) VALUES (?, 'PrevDentist')"),
                {payrollId});
    // The type test in the WHERE clause keeps a wrong id from overwriting a row of another type.
    db.exec(QStringLiteral("UPDATE `Employee Data` SET `Title` = ?, `Forenames` = ?, `Surname` = ?, "
                           "`Consult Doctor` = ?, `Address1` = ?, `Address2` = ?, `Address3` = ?, `Town` = ?, "
                           "`County` = ?, `Post Code` = ?, `Telephone No` = ? "
                           "WHERE `Payroll ID` = ? AND `Type` = 'PrevDentist'"),
            {box(dentist.title), box(dentist.forenames), box(dentist.surname), box(dentist.fullName),
             box(dentist.address.address1), box(dentist.address.address2), box(dentist.address.address3),
             box(dentist.address.town), box(dentist.address.county), box(dentist.address.postCode),
             box(dentist.telephone), payrollId});
    transaction.commit();
    return payrollId;
}

bool deletePreviousDentist(practice::Services &services, int payrollId)
{
    // If the prompt is declined, the function returns false and nothing is deleted. Patients whose
    // `prevdentnu` names this id keep that value after a delete.
    if (!services.prompter.askBeforeRemoving(QStringLiteral("Are you sure?"), QStringLiteral("Delete record")))
        return false;
    services.db.exec(QStringLiteral("DELETE FROM `Employee Data` WHERE `Payroll ID` = ? AND `Type` = 'PrevDentist'"),
                     {payrollId});
    return true;
}

} // namespace kest::people
