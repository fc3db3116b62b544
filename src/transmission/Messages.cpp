/*
 * Reads and maintains the lines stored in the `Report` table. It maps stored type codes to the
 * names people see, builds a filtered query for unarchived lines, and steps through a list of
 * lines. It archives lines, which is what deleting a line does. It can put a line's claim back at
 * the paid status for reconciling, and it builds the printed list of messages. Every function
 * takes the Database, and the Prompter where it asks something; the only shared state is the
 * constant TypeNames table. messagesDocumentToPrint chooses the lines and then hands them to
 * messagesDocument.
 */
#include "transmission/Messages.h"

#include "claims/ClaimRecords.h"
#include "db/Database.h"
#include "platform/Prompter.h"
#include "transmission/ResponseFile.h"

#include <QLocale>
#include <array>
#include <utility>

namespace kest::transmission {

namespace {

using claims::ClaimStatus;
using practice::Align;
using practice::PrintTable;

// Lines this short carry nothing worth reading.
constexpr int ShortestMessage = 3;
// dentistContract keeps this many characters and then trims: a 20-character value keeps its first
// 14, and any trailing spaces among them are dropped.
constexpr int ContractLength = 14;

// Each pair is a stored `Type` code and its display name. The array order is the order
// messageTypeNames returns, and both lookups below scan it linearly.
const std::array<std::pair<QString, QString>, 5> TypeNames{{
    {ResponseType, QStringLiteral("Response")},
    {ServicePaymentType, QStringLiteral("Service Payment")},
    {BulletinType, QStringLiteral("Bulletin")},
    {AcknowledgementType, QStringLiteral("Acknowledgement")},
    {PaymentScheduleType, QStringLiteral("Payment Schedule")},
}};

// Fills MessageLine in its declared field order: `PatDetails` becomes patient and `theDateCreated`
// becomes created.
MessageLine lineOf(const db::Row &row)
{
    return {row.int32(u"id"),          row.text(u"Type"),       row.text(u"ClaimNo"),
            row.text(u"Contract"),     row.text(u"Message"),    row.text(u"SerialNo"),
            row.text(u"PatDetails"),   row.date(u"DateSent"),   row.dateTime(u"theDateCreated")};
}

} // namespace

QStringList messageTypeNames()
{
    QStringList names;
    for (const auto &[type, name] : TypeNames)
        names += name;
    return names;
}

QString messageTypeName(const QString &type)
{
    for (const auto &[known, name] : TypeNames)
        if (known == type)
            return name;
    // An unknown code comes back unchanged, so a type missing from the table still shows as its
    // raw code.
    return type;
}

QString messageTypeOf(const QString &name)
{
    for (const auto &[type, known] : TypeNames)
        if (known == name)
            return type;
    // An unknown name gives an empty string, and messageLines treats an empty type as no type
    // filter at all, so such a name lists every type.
    return QString();
}

QString dentistContract(db::Database &db, int dentist)
{
    // With no matching employee the optional is empty and the result is an empty string.
    return db.scalar(u"SELECT `Contract` FROM `Employee Data` WHERE `Payroll ID` = ?", {dentist})
        .value_or(QString())
        .left(ContractLength)
        .trimmed();
}

std::vector<MessageLine> messageLines(db::Database &db, const QString &contract, const MessageFilter &filter)
{
    // CHAR_LENGTH > 3 keeps messages of at least 4 characters. The OR also takes the lines stored
    // under AnyContract, which are meant for every contract.
    QString sql = QStringLiteral("SELECT * FROM `Report` WHERE `Archived` = 0 AND CHAR_LENGTH(`Message`) > ? "
                                 "AND (`Contract` = ? OR `Contract` = ?)");
    // The parameters follow the order of the placeholders: each clause appended below pushes its
    // value in the same step.
    db::Params params{ShortestMessage, contract, AnyContract};
    if (!filter.type.isEmpty()) {
        sql += QStringLiteral(" AND `Type` = ?");
        params.emplace_back(filter.type);
    }
    if (!filter.serialNo.isEmpty()) {
        sql += QStringLiteral(" AND `SerialNo` = ?");
        params.emplace_back(filter.serialNo);
    }
    if (filter.claim > 0) {
        // `ClaimNo` is text that may hold thousands separators, so "1,234" is compared as 1234. A
        // claim of 0 or less means no claim filter.
        sql += QStringLiteral(" AND CAST(REPLACE(`ClaimNo`, ',', '') AS INT) = ?");
        params.emplace_back(filter.claim);
    }
    // Newest first; nextLine walks the list in this order.
    sql += QStringLiteral(" ORDER BY `id` DESC");
    std::vector<MessageLine> out;
    for (const auto row : db.query(sql, params))
        out.push_back(lineOf(row));
    return out;
}

QStringList scheduleNumbers(db::Database &db)
{
    QStringList out;
    // GROUP BY returns each schedule number once. Archived lines are included here, unlike in
    // messageLines.
    for (const auto row : db.query(u"SELECT `SerialNo` FROM `Report` WHERE `SerialNo` IS NOT NULL GROUP BY `SerialNo`"))
        out += row.text(u"SerialNo");
    return out;
}

QString claimPatientTitleName(db::Database &db, int claim)
{
    // Several header rows can share one `Claim id`; the one with the lowest `Myid` supplies the
    // name.
    const auto rows = db.query(u"SELECT `PTitle`, `PFirst Forename`, `PSurname` FROM `Claim Header` "
                               u"WHERE `Claim id` = ? ORDER BY `Myid` LIMIT 1",
                               {claim});
    if (rows.isEmpty())
        return QString();
    const auto row = rows.first();
    QStringList parts{row.text(u"PTitle"), row.text(u"PFirst Forename"), row.text(u"PSurname")};
    // Empty parts compare equal to QString() and are dropped, so a missing forename gives "Mr
    // Smith" rather than a doubled space.
    parts.removeAll(QString());
    return parts.join(u' ');
}

std::optional<MessageLine> nextLine(const std::vector<MessageLine> &lines, int currentId)
{
    // With ids [9, 7, 4]: current 7 gives 4, and current 4, the last, gives 4 again. An id not in
    // the list gives 9, the front; an empty list gives nullopt.
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].id == currentId)
            return lines[i + 1 < lines.size() ? i + 1 : i];
    return lines.empty() ? std::nullopt : std::optional<MessageLine>(lines.front());
}

void archiveMessage(db::Database &db, int id)
{
    // The row stays in the table; only the flag changes, and messageLines then leaves it out.
    db.exec(u"UPDATE `Report` SET `Archived` = 1 WHERE `id` = ?", {id});
}

bool deleteMessage(db::Database &db, platform::Prompter &prompter, int id)
{
    if (!prompter.askBeforeRemoving(QStringLiteral("Are you sure you wish to delete this message?"), QStringLiteral("Delete")))
        return false;
    // Deleting is archiving, so the line can still be reached by the queries that ignore
    // `Archived`.
    archiveMessage(db, id);
    return true;
}

bool returnToReconcile(db::Database &db, platform::Prompter &prompter, const MessageLine &line)
{
    // A claim number of 0 ends the call before any question is asked.
    const int claim = claimNumberOf(line.claimNo);
    if (claim == 0
        || !prompter.askYesNo(QStringLiteral("Claim will re-appear in Reconcile. Do you wish to continue?")))
        return false;
    // Only a non-void claim at Transmitted, Paid or PaidChargeDiffers is set to Paid; a claim at
    // any other status is left unchanged.
    const qint64 changed = db.exec(u"UPDATE `Claim Header` SET `Status` = ? WHERE `Claim id` = ? AND `void` = 0 "
                                   u"AND `Status` IN (?, ?, ?)",
                                   {int(ClaimStatus::Paid), claim, int(ClaimStatus::Transmitted), int(ClaimStatus::Paid),
                                    int(ClaimStatus::PaidChargeDiffers)});
    // Where the update counts only rows it actually changed, a claim already at Paid gives 0. The
    // count tells that case, which still succeeds, apart from a claim that cannot be moved.
    if (changed == 0 && db.scalarInteger(u"SELECT COUNT(*) FROM `Claim Header` WHERE `Claim id` = ? AND `void` = 0 "
                                         u"AND `Status` = ?",
                                         {claim, int(ClaimStatus::Paid)})
                            == 0) {
        prompter.inform(QStringLiteral("Claim %1 cannot re-appear in Reconcile: it has been accepted and posted, "
                                       "deleted, or is not a sent claim.")
                            .arg(claims::claimNumberText(claim)));
        return false;
    }
    // Also reached when the claim was already at Paid.
    return true;
}

std::optional<practice::PrintDocument> messagesDocumentToPrint(db::Database &db, platform::Prompter &prompter,
                                                              const QString &contract,
                                                              const std::optional<MessageLine> &current,
                                                              const QDateTime &now)
{
    const auto answer = prompter.askYesNoCancel(QStringLiteral("Print Current? No to print All Messages"),
                                                PrintMessageTitle);
    if (answer == platform::Answer::Cancel)
        return std::nullopt;
    // Yes with no current line falls through and prints all lines.
    if (answer == platform::Answer::Yes && current)
        return messagesDocument(db, {*current}, now);
    // "All" means the unarchived Response lines of the contract and of AnyContract, newest first.
    return messagesDocument(db, messageLines(db, contract, {.type = ResponseType}), now);
}

practice::PrintDocument messagesDocument(db::Database &db, const std::vector<MessageLine> &lines, const QDateTime &now)
{
    practice::PrintDocument document{QStringLiteral("Claim Messages"),
                                     practice::practiceLetterhead(db), now.date(), {}};
    // A fixed UK English locale makes the heading's date text the same whatever the system locale.
    const QLocale english(QLocale::English, QLocale::UnitedKingdom);
    document.addParagraph(english.toString(now.date(), QLocale::LongFormat) + QStringLiteral("  ")
                          + english.toString(now.time(), QStringLiteral("HH:mm")));
    PrintTable table;
    table.columns = {{QStringLiteral("Claim"), Align::Left, 10},
                     {QStringLiteral("Contract"), Align::Left, 12},
                     {QStringLiteral("Patient"), Align::Left, 22},
                     {QStringLiteral("Message"), Align::Left, 56}};
    for (const auto &line : lines)
        table.rows.push_back({line.claimNo, line.contract, line.patient, line.message});
    document.addTable(std::move(table));
    return document;
}

} // namespace kest::transmission
