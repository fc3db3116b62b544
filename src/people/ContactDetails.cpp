/*
 * Reads and writes a patient's details: their own row of `Employee Data`, and their row of
 * `tblContacts2`, which is always the one with the lowest `Contact ID` for the patient. Both
 * savers open a transaction, find or create that row through contactRowOf, and then update it by
 * `Contact ID`. contactPickList supplies the id and name choices that the contact row's pick-list
 * columns refer to.
 */
#include "people/ContactDetails.h"

#include "db/Database.h"
#include "db/Transaction.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "practice/Services.h"

namespace kest::people {

namespace {

db::SqlValue numberOrNull(const std::optional<int> &number)
{
    // An empty optional is bound as SQL NULL; optionalNumber below reads it back the same way.
    return number ? db::SqlValue(*number) : db::SqlValue(db::Null);
}

std::optional<int> optionalNumber(const db::Row &row, QStringView column)
{
    return row.isNull(column) ? std::nullopt : std::optional<int>(row.int32(column));
}

// The patient's row of tblContacts2, added when missing.
qint64 contactRowOf(practice::Services &services, int patientId)
{
    db::Database &db = services.db;
    // Picks the lowest `Contact ID`, as contactDetailsOf does, so reads and writes reach the same
    // row when a patient has several.
    const std::optional<QString> existing = db.scalar(
        QStringLiteral("SELECT `Contact ID` FROM `tblContacts2` WHERE `patientIndex` = ? ORDER BY `Contact ID` LIMIT 1"),
        {patientId});
    if (existing)
        return existing->toLongLong();
    // A new row gets only the patient and the creation time from services.clock. The callers'
    // UPDATE fills the rest, inside their transaction.
    db.exec(QStringLiteral("INSERT INTO `tblContacts2` (`patientIndex`, `theDateCreated`) VALUES (?, ?)"),
            {patientId, services.clock.now()});
    return qint64(db.lastInsertId());
}

} // namespace

std::optional<PatientDetails> patientDetails(db::Database &db, int payrollId)
{
    const db::ResultSet rows = db.query(
        QStringLiteral("SELECT `Payroll ID`, `Title`, `Forenames`, `Surname`, `Date of Birth`, ")
            + QString::fromLatin1(PostalAddressColumns)
            + QStringLiteral(", `Telephone No`, `Mobile No`, `Fax`, `Business No`, `E-Mail`, `TheDentist` "
                             "FROM `Employee Data` WHERE `Payroll ID` = ?"),
        {payrollId});
    // No `Employee Data` row with that Payroll ID gives nullopt.
    if (rows.isEmpty())
        return std::nullopt;
    const db::Row r = rows.first();
    return PatientDetails{r.int32(u"Payroll ID"), r.text(u"Title"), r.text(u"Forenames"), r.text(u"Surname"),
                          r.date(u"Date of Birth"), PostalAddress::of(r), r.text(u"Telephone No"),
                          r.text(u"Mobile No"), r.text(u"Fax"), r.text(u"Business No"), r.text(u"E-Mail"),
                          r.int32(u"TheDentist")};
}

ContactDetails contactDetailsOf(db::Database &db, int patientId)
{
    const db::ResultSet rows = db.query(
        QStringLiteral("SELECT * FROM `tblContacts2` WHERE `patientIndex` = ? ORDER BY `Contact ID` LIMIT 1"),
        {patientId});
    // A patient without a row gets default details with saved false. Otherwise saved is true.
    if (rows.isEmpty())
        return {};
    const db::Row r = rows.first();
    // Values are taken in the declaration order of ContactDetails' fields, so that order and this
    // list must change together.
    return {true, r.text(u"Account No"), r.text(u"Mail/Day"), r.text(u"Day"), r.int32(u"Department ID"),
            r.int32(u"Organisation ID"), r.int32(u"Category ID"), r.int32(u"Position ID"), r.text(u"Direct Line"),
            r.text(u"Direct Fax"), r.date(u"LastMail"), optionalNumber(r, u"CampaignID"),
            optionalNumber(r, u"Recall_Level"), optionalNumber(r, u"RecallFrequency"), r.date(u"LastVisitDate")};
}

bool saveContactDetails(practice::Services &services, int patientId, const ContactDetails &details)
{
    // An id of 0 means no choice in the pick list. The save is refused before any write, and the
    // patient is told why.
    if (details.categoryId == 0 || details.positionId == 0) {
        services.prompter.inform(QStringLiteral("Items marked * must be entered"));
        return false;
    }
    db::Transaction transaction(services.db);
    const qint64 contactId = contactRowOf(services, patientId);
    services.db.exec(
        QStringLiteral("UPDATE `tblContacts2` SET `Account No` = ?, `Mail/Day` = ?, `Day` = ?, `Department ID` = ?, "
                       "`Organisation ID` = ?, `Category ID` = ?, `Position ID` = ?, `Direct Line` = ?, "
                       "`Direct Fax` = ?, `LastMail` = ?, `CampaignID` = ?, `Recall_Level` = ?, "
                       "`RecallFrequency` = ?, `LastVisitDate` = ? WHERE `Contact ID` = ?"),
        {db::SqlValue::textOrNull(details.accountNo.trimmed()), db::SqlValue::textOrNull(details.mailDay.trimmed()),
         db::SqlValue::textOrNull(details.day.trimmed()), db::SqlValue::idOrNull(details.departmentId),
         db::SqlValue::idOrNull(details.organisationId), db::SqlValue::idOrNull(details.categoryId), db::SqlValue::idOrNull(details.positionId),
         db::SqlValue::textOrNull(details.directLine.trimmed()), db::SqlValue::textOrNull(details.directFax.trimmed()),
         details.lastMail, numberOrNull(details.campaignId), numberOrNull(details.recallLevel),
         numberOrNull(details.recallFrequency), details.lastVisit, contactId});
    transaction.commit();
    services.prompter.inform(QStringLiteral("Patient details now Saved"));
    return true;
}

bool deleteContactDetails(practice::Services &services, int patientId)
{
    if (!services.prompter.askBeforeRemoving(QStringLiteral("Are you sure?"), QStringLiteral("Delete Contact details")))
        return false;
    // Removes every row of the patient, not only the first one that the other functions read.
    services.db.exec(QStringLiteral("DELETE FROM `tblContacts2` WHERE `patientIndex` = ?"), {patientId});
    return true;
}

void saveRecallDetails(practice::Services &services, int patientId, const RecallDetails &recall)
{
    // Touches only the four recall columns and leaves the others unchanged. Unlike
    // saveContactDetails it checks no required field, but it still creates the row when it is
    // missing.
    db::Transaction transaction(services.db);
    const qint64 contactId = contactRowOf(services, patientId);
    services.db.exec(QStringLiteral("UPDATE `tblContacts2` SET `Recall_Level` = ?, `RecallFrequency` = ?, "
                                    "`LastMail` = ?, `LastVisitDate` = ? WHERE `Contact ID` = ?"),
                     {numberOrNull(recall.recallLevel), numberOrNull(recall.recallFrequency), recall.lastMail,
                      recall.lastVisit, contactId});
    transaction.commit();
    services.prompter.inform(QStringLiteral("Patient details now Saved"));
}

std::vector<PickItem> contactPickList(db::Database &db, ContactPickList list)
{
    // Indexed by the enum's value, so the order here must stay Position, Category, Department,
    // Organisation. Each statement aliases its columns as id and text, so one loop reads them all.
    static const char *const statements[] = {
        "SELECT `Position id` AS id, `Position` AS text FROM `tblPosition` ORDER BY `Position`",
        "SELECT `ID` AS id, `Category` AS text FROM `tblCategories` ORDER BY `Category`",
        "SELECT `Department ID` AS id, `Department` AS text FROM `tblDepartment` ORDER BY `Department`",
        "SELECT `Organisation ID` AS id, `Organisation` AS text FROM `tblOrganisation` ORDER BY `Organisation`"};
    std::vector<PickItem> items;
    for (const db::Row row : db.query(QString::fromLatin1(statements[int(list)])))
        items.push_back({row.int32(u"id"), row.text(u"text")});
    return items;
}

} // namespace kest::people
