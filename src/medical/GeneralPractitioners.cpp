/*
 * Reads and writes general practitioners, which are `Employee Data` rows of type 'Doctor', and the
 * patient-to-doctor link held in the patient row's `doctornu`. Every read uses one shared SELECT
 * whose rows doctorFrom maps field by field. Saving checks the required fields and deleting asks
 * the user before anything is written. Each write then runs inside a Transaction.
 */
#include "medical/GeneralPractitioners.h"

#include "core/TextParts.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "people/People.h"
#include "platform/Prompter.h"
#include "practice/Services.h"

namespace kest::medical {

namespace {

// Ends in a WHERE clause, so callers append either an ORDER BY or an `AND ...` condition. The type
// filter keeps patient rows out of every read.
const QString DoctorColumns =
    QStringLiteral("SELECT `Payroll ID`, `Consult Doctor`, `Doctor Name`, `Doctor Address 1`, `Doctor Address 2`, "
                   "`Doctor Address 3`, `Doctor Telephone` FROM `Employee Data` WHERE `Type` = 'Doctor'");

// Positional: the brace order must match GeneralPractitioner's field order, which is payroll id,
// surgery, name, three address lines, then telephone.
GeneralPractitioner doctorFrom(const db::Row &row)
{
    return {row.int32(u"Payroll ID"),       row.text(u"Consult Doctor"),   row.text(u"Doctor Name"),
            row.text(u"Doctor Address 1"),  row.text(u"Doctor Address 2"), row.text(u"Doctor Address 3"),
            row.text(u"Doctor Telephone")};
}

// Trims the text before it is wrapped by textOrNull, so surrounding spaces never reach the row.
db::SqlValue box(const QString &text)
{
    return db::SqlValue::textOrNull(text.trimmed());
}

} // namespace

QString GeneralPractitioner::fullName() const
{
    // Two spaces separate the parts, so an empty surgery gives a result that starts with two
    // spaces.
    return surgery + QStringLiteral("  ") + name;
}

QString GeneralPractitioner::printedDetails() const
{
    // Newline-separated, one part per line. fillHeader in the print code stores this text, and the
    // patient block turns the newlines back into commas.
    return joinNonEmpty({surgery, name, address1, address2, address3, telephone}, QStringLiteral("\n"));
}

std::vector<GeneralPractitioner> generalPractitioners(db::Database &db, DoctorOrder order)
{
    std::vector<GeneralPractitioner> doctors;
    // BySurgery sorts by `Consult Doctor` and then name; ByName sorts the other way round. The
    // second key only breaks ties.
    const QString by = order == DoctorOrder::BySurgery ? QStringLiteral(" ORDER BY `Consult Doctor`, `Doctor Name`")
                                                       : QStringLiteral(" ORDER BY `Doctor Name`, `Consult Doctor`");
    for (const db::Row row : db.query(DoctorColumns + by))
        doctors.push_back(doctorFrom(row));
    return doctors;
}

std::optional<GeneralPractitioner> generalPractitioner(db::Database &db, int payrollId)
{
    // Reuses the shared SELECT with its type filter, so a payroll id that belongs to a non-doctor
    // row gives nullopt.
    const db::ResultSet rows = db.query(DoctorColumns + QStringLiteral(" AND `Payroll ID` = ?"), {payrollId});
    if (rows.isEmpty())
        return std::nullopt;
    return doctorFrom(rows.first());
}

int practitionerOf(db::Database &db, int patient)
{
    // The patient is itself an `Employee Data` row keyed by Payroll ID; its `doctornu` holds the
    // doctor's Payroll ID.
    return int(db.scalarInteger(u"SELECT `doctornu` FROM `Employee Data` WHERE `Payroll ID` = ?", {patient}));
}

void linkPractitioner(db::Database &db, int patient, int doctorId)
{
    // Overwrites any earlier link. deletePractitioner later clears such links by setting them to
    // NULL.
    db.exec(u"UPDATE `Employee Data` SET `doctornu` = ? WHERE `Payroll ID` = ?", {doctorId, patient});
}

std::optional<int> savePractitioner(practice::Services &services, const GeneralPractitioner &doctor)
{
    // The check is on trimmed text, so a surgery or name of only spaces counts as missing and
    // nothing is written.
    if (doctor.surgery.trimmed().isEmpty() || doctor.name.trimmed().isEmpty()) {
        services.prompter.inform(QStringLiteral("Items marked * require data"),
                                 QStringLiteral("Minimum information required"));
        return std::nullopt;
    }
    db::Database &db = services.db;
    // A payroll id of 0 marks an unsaved doctor, so a fresh id is taken from nextPayrollId before
    // the transaction starts.
    const int payrollId = doctor.payrollId != 0 ? doctor.payrollId : people::nextPayrollId(db);
    db::Transaction transaction(db);
    // A new doctor first gets a bare row with only its id and type. That lets the single UPDATE
    // below fill the fields for new and existing doctors alike.
    if (doctor.payrollId == 0)
        db.exec(u"INSERT INTO `Employee Data` (`Payroll ID`, `Type`) VALUES (?, 'Doctor')", {payrollId});
    // The `Type` condition keeps the update from touching a non-doctor row that has the same id.
    db.exec(u"UPDATE `Employee Data` SET `Consult Doctor` = ?, `Doctor Name` = ?, `Doctor Address 1` = ?, "
            u"`Doctor Address 2` = ?, `Doctor Address 3` = ?, `Doctor Telephone` = ? "
            u"WHERE `Payroll ID` = ? AND `Type` = 'Doctor'",
            {box(doctor.surgery), box(doctor.name), box(doctor.address1), box(doctor.address2), box(doctor.address3),
             box(doctor.telephone), payrollId});
    transaction.commit();
    return payrollId;
}

bool deletePractitioner(practice::Services &services, int payrollId)
{
    // Asked before the transaction opens, so a "no" leaves the database untouched.
    if (!services.prompter.askBeforeRemoving(QStringLiteral("Are you sure?"), QStringLiteral("Delete record")))
        return false;
    db::Transaction transaction(services.db);
    // Linked patients are unlinked first, in the same transaction, so no `doctornu` is left
    // pointing at the deleted row.
    services.db.exec(u"UPDATE `Employee Data` SET `doctornu` = NULL WHERE `doctornu` = ?", {payrollId});
    services.db.exec(u"DELETE FROM `Employee Data` WHERE `Payroll ID` = ? AND `Type` = 'Doctor'", {payrollId});
    transaction.commit();
    return true;
}

} // namespace kest::medical
