/*
 * Reads, writes and removes a patient's previous address, which is kept as a separate untyped
 * `Employee Data` row that the patient row points to through `Verify New Pin`. Reading follows
 * that link with a self-join. Both address-column writes and deletes carry the untyped-row test,
 * so these functions never change the address columns of, or remove, a typed row. A save runs in
 * one transaction: it re-creates the address row if it is missing, fills it, and then points the
 * patient at it.
 */
#include "people/PreviousAddress.h"

#include "db/Database.h"
#include "db/Transaction.h"
#include "people/People.h"
#include "platform/Prompter.h"
#include "practice/Services.h"

namespace kest::people {

namespace {

// Matches rows with no type, whether NULL or empty. It is appended to the update and delete below
// so they can only ever reach untyped rows.
const QString IsAddressRow = QStringLiteral("(`Type` IS NULL OR `Type` = '')");

} // namespace

PreviousAddress previousAddressOf(db::Database &db, int patientId)
{
    // In the self-join, p is the patient and a is the row its `Verify New Pin` names. The type
    // test on a makes a link to a typed row read as no address.
    const db::ResultSet rows = db.query(
        QStringLiteral("SELECT a.* FROM `Employee Data` AS p "
                       "INNER JOIN `Employee Data` AS a ON a.`Payroll ID` = p.`Verify New Pin` "
                       "WHERE p.`Payroll ID` = ? AND (a.`Type` IS NULL OR a.`Type` = '')"),
        {patientId});
    // The default PreviousAddress (id 0, empty lines) covers all of these cases: no such patient,
    // no link, or a link to a deleted or typed row.
    if (rows.isEmpty())
        return {};
    return {rows.first().int32(u"Payroll ID"), PostalAddress::of(rows.first())};
}

int savePreviousAddress(practice::Services &services, int patientId, const PreviousAddress &previous)
{
    const PostalAddress &address = previous.address;
    db::Database &db = services.db;
    // An unsaved address (id 0) takes the next payroll id. That id is taken before the transaction
    // opens.
    const int addressId = previous.addressId != 0 ? previous.addressId : nextPayrollId(db);
    db::Transaction transaction(db);
    // The id is checked again because the row it names may be gone. A missing row is inserted
    // under the same id with only its id set, and the UPDATE below then fills it.
    const bool exists = db.scalarInteger(QStringLiteral("SELECT COUNT(*) FROM `Employee Data` WHERE `Payroll ID` = ?"),
                                         {addressId})
                        > 0;
    if (!exists)
        db.exec(QStringLiteral("INSERT INTO `Employee Data` (`Payroll ID`) VALUES (?)"), {addressId});
    // An emptied box empties the stored line too.
    db.exec(QStringLiteral("UPDATE `Employee Data` SET `Address1` = ?, `Address2` = ?, `Address3` = ?, `Town` = ?, "
                           "`County` = ?, `Post Code` = ? WHERE `Payroll ID` = ? AND ")
                + IsAddressRow,
            {db::SqlValue::textOrNull(address.address1.trimmed()), db::SqlValue::textOrNull(address.address2.trimmed()),
             db::SqlValue::textOrNull(address.address3.trimmed()), db::SqlValue::textOrNull(address.town.trimmed()),
             db::SqlValue::textOrNull(address.county.trimmed()), db::SqlValue::textOrNull(address.postCode.trimmed()),
             addressId});
    // Pointing the patient at the address inside the same transaction keeps the link and the
    // address row written together.
    db.exec(QStringLiteral("UPDATE `Employee Data` SET `Verify New Pin` = ? WHERE `Payroll ID` = ?"),
            {addressId, patientId});
    transaction.commit();
    services.prompter.inform(QStringLiteral("Saved successfully"), QStringLiteral("Save record"));
    return addressId;
}

void deletePreviousAddress(db::Database &db, int addressId)
{
    // The patient's `Verify New Pin` still names the removed id afterwards. previousAddressOf then
    // reads that link as no address.
    db.exec(QStringLiteral("DELETE FROM `Employee Data` WHERE `Payroll ID` = ? AND ") + IsAddressRow, {addressId});
}

} // namespace kest::people
