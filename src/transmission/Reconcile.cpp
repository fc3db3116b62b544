/*
 * Moves claims through their statuses for the sent-claims and reconcile screens. markPaid takes a
 * claim from Transmitted to Paid, dispute and undispute switch it between Paid and
 * PaidChargeDiffers, and acceptPayments posts each Paid claim to the ledger and sets it to
 * AcceptedAndPosted. Deleting sets the `void` flag. `Report` lines are matched to claims through
 * their claim number with the commas removed, and are archived with their claims where those are
 * marked paid or voided as sent claims. The private helpers build IN lists whose placeholders and
 * parameters come in matching order. The document functions lay claims out as tables with a totals
 * row.
 */
#include "transmission/Reconcile.h"

#include "accounts/Ledger.h"
#include "claims/ClaimRecords.h"
#include "core/DateText.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "platform/Prompter.h"
#include "transmission/ResponseFile.h"

namespace kest::transmission {

namespace {

using claims::ClaimStatus;
using db::Params;
using practice::Align;
using practice::PrintTable;

// These fixed texts go into every posting that acceptPayments adds.
const QString AcceptItem = QStringLiteral("Patient Payment By DPB for NHS Treatment");
const QString AcceptType = QStringLiteral("NHS Treatment Payment By DPB");
const QString AcceptEvent = QStringLiteral("Paid");
const QString AcceptPaymentMethod = QStringLiteral("DBP BACS/Cheque");

QString namesOf(const db::Row &row)
{
    // Surname, then two spaces, then forename.
    return row.text(u"PSurname") + QStringLiteral("  ") + row.text(u"PFirst Forename");
}

// "?, ?, ?" and the values, for an IN list of claim numbers.
QString marksFor(const QList<int> &claims)
{
    // Three claims give "?, ?, ?". An empty list would give "IN ()", so the callers check for an
    // empty list first.
    return QStringList(claims.size(), QStringLiteral("?")).join(QStringLiteral(", "));
}

Params paramsOf(std::initializer_list<db::SqlValue> first, const QList<int> &claims)
{
    // Leading values come before the claims, matching the SQL: paramsOf({to, from}, [5, 8]) gives
    // {to, from, 5, 8}.
    Params params(first);
    params.insert(params.end(), claims.cbegin(), claims.cend());
    return params;
}

// Moves the listed claims that stand at one status to another.
int moveClaims(db::Database &db, const QList<int> &claims, int from, int to)
{
    if (claims.isEmpty())
        return 0;
    // Returns the number of rows changed. Only non-void rows with a positive id now at `from`
    // move, so the from status acts as a guard.
    return int(db.exec(QStringLiteral("UPDATE `Claim Header` SET `Status` = ? WHERE `Status` = ? AND `void` = 0 "
                                      "AND `Claim id` > 0 AND `Claim id` IN (")
                           + marksFor(claims) + u')',
                       paramsOf({to, from}, claims)));
}

void voidClaims(db::Database &db, const QList<int> &claims)
{
    // Voids the listed claims whatever their status.
    db.exec(QStringLiteral("UPDATE `Claim Header` SET `void` = 1 WHERE `Claim id` > 0 AND `Claim id` IN (")
                + marksFor(claims) + u')',
            paramsOf({}, claims));
}

} // namespace

// ---- claims sent ----------------------------------------------------------------

std::vector<SentClaim> sentClaims(db::Database &db, int dentist, SentFilter filter)
{
    // Lists the dentist's non-void claims at Transmitted that have a build date, joined to their
    // build rows.
    QString sql = QStringLiteral(
        "SELECT c.`Claim id`, c.`PSurname`, c.`PFirst Forename`, b.`BuildDate`, c.`Dentist Fees`, c.`Patient Charges`, "
        "c.`FormType`, b.`DateSent`, b.`BuildNo`, c.`RPA`, c.`Treatment Datails`, c.`Type`, c.`Acceptance Date` "
        "FROM `Claim Header` c INNER JOIN `ClaimBuild` b ON b.`ClaimNo` = c.`Claim id` "
        "WHERE c.`Dentist Name` = ? AND c.`Status` = ? AND c.`void` = 0 AND b.`BuildDate` IS NOT NULL ");
    // WithMessages keeps only the claims that have at least one Response line, archived or not.
    if (filter == SentFilter::WithMessages)
        sql += QStringLiteral("AND EXISTS (SELECT 1 FROM `Report` r WHERE r.`Type` = ? "
                              "AND CAST(REPLACE(r.`ClaimNo`, ',', '') AS INT) = c.`Claim id`) ");
    sql += QStringLiteral("ORDER BY c.`Claim id`");
    Params params{dentist, int(ClaimStatus::Transmitted)};
    // The type is appended after the dentist and status, matching the placeholder order.
    if (filter == SentFilter::WithMessages)
        params.emplace_back(ResponseType);
    std::vector<SentClaim> out;
    for (const auto row : db.query(sql, params))
        out.push_back({row.int32(u"Claim id"), namesOf(row), row.date(u"BuildDate"), row.money(u"Dentist Fees"),
                       row.money(u"Patient Charges"), row.text(u"FormType"), row.date(u"DateSent"),
                       row.int32(u"BuildNo"), row.int32(u"RPA"), row.flag(u"Treatment Datails"), row.text(u"Type"),
                       row.date(u"Acceptance Date")});
    return out;
}

QStringList responsesOf(db::Database &db, int claim)
{
    QStringList out;
    // All Response lines of the claim, archived ones too, newest first.
    for (const auto row : db.query(u"SELECT `Message` FROM `Report` WHERE `Type` = ? "
                                   u"AND CAST(REPLACE(`ClaimNo`, ',', '') AS INT) = ? ORDER BY `id` DESC",
                                   {ResponseType, claim}))
        out += row.text(u"Message");
    return out;
}

void archiveLinesOf(db::Database &db, const QList<int> &claims)
{
    if (claims.isEmpty())
        return;
    // Found first: a line whose claim number is no number would stop a strict UPDATE.
    QList<int> ids;
    // Lines already archived are skipped.
    for (const auto row : db.query(QStringLiteral("SELECT `id` FROM `Report` WHERE `Archived` = 0 "
                                                  "AND CAST(REPLACE(`ClaimNo`, ',', '') AS INT) IN (")
                                       + marksFor(claims) + u')',
                                   paramsOf({}, claims)))
        ids += row.int32(u"id");
    if (!ids.isEmpty())
        db.exec(QStringLiteral("UPDATE `Report` SET `Archived` = 1 WHERE `id` IN (") + marksFor(ids) + u')',
                paramsOf({}, ids));
}

bool markPaid(db::Database &db, int claim)
{
    db::Transaction transaction(db);
    // A claim not at Transmitted returns before the commit, so the lines are not archived.
    if (moveClaims(db, {claim}, ClaimStatus::Transmitted, ClaimStatus::Paid) == 0)
        return false;
    // The status change and the archiving are committed together.
    archiveLinesOf(db, {claim});
    transaction.commit();
    return true;
}

bool deleteSentClaims(db::Database &db, platform::Prompter &prompter, const QList<int> &claims)
{
    if (claims.isEmpty() || !prompter.askBeforeRemoving(QStringLiteral("Are you sure?"), DeleteItemsTitle))
        return false;
    db::Transaction transaction(db);
    // The voiding and the archiving of the lines share one transaction.
    voidClaims(db, claims);
    archiveLinesOf(db, claims);
    transaction.commit();
    return true;
}

practice::PrintDocument sentClaimsDocument(db::Database &db, const std::vector<SentClaim> &claims, const QDate &today)
{
    practice::PrintDocument document{QStringLiteral("Claims Sent"), practice::practiceLetterhead(db), today, {}};
    PrintTable table;
    table.columns = {{QStringLiteral("Claim"), Align::Left, 10},  {QStringLiteral("Name"), Align::Left, 26},
                     {QStringLiteral("Built"), Align::Left, 13},  {QStringLiteral("Sent"), Align::Left, 13},
                     {QStringLiteral("Form"), Align::Left, 8},    {QStringLiteral("Scale Fee"), Align::Right, 14},
                     {QStringLiteral("Patient Charge"), Align::Right, 16}};
    for (const auto &claim : claims)
        table.rows.push_back({claims::claimNumberText(claim.claim), claim.name, toDisplayDate(claim.buildDate),
                              toDisplayDate(claim.dateSent), claim.formType, claim.scaleFee.toDisplay(),
                              claim.patientCharge.toDisplay()});
    const ClaimTotals totals = totalsOf(claims);
    // One cell per column: "Total" under Claim, the count under Name, blanks for Built, Sent and
    // Form, then the two sums.
    table.totals.push_back({QStringLiteral("Total"), QStringLiteral("%1 claim(s)").arg(claims.size()), {}, {}, {},
                            totals.fees.toDisplay(), totals.charges.toDisplay()});
    document.addTable(std::move(table));
    return document;
}

// ---- reconciling ----------------------------------------------------------------

std::vector<PaidClaim> paidClaims(db::Database &db, int dentist, int status)
{
    std::vector<PaidClaim> out;
    // The status is a parameter, so one query serves both the Paid list and the PaidChargeDiffers
    // list. Received total adds `ScaleFeeRcv` and `Patient Charge Rcv`: 40.00 + 20.00 = 60.00.
    for (const auto row : db.query(u"SELECT `Claim id`, `PSurname`, `PFirst Forename`, `Dentist Fees`, `Patient Charges`, "
                                   u"`ScaleFeeRcv`, `Patient Charge Rcv`, `Return Date` FROM `Claim Header` "
                                   u"WHERE `Dentist Name` = ? AND `Status` = ? AND `void` = 0 ORDER BY `Claim id`",
                                   {dentist, status}))
        out.push_back({row.int32(u"Claim id"), namesOf(row), row.money(u"Dentist Fees"), row.money(u"Patient Charges"),
                       row.money(u"Patient Charge Rcv"), row.date(u"Return Date"),
                       row.money(u"ScaleFeeRcv") + row.money(u"Patient Charge Rcv")});
    return out;
}

QStringList scheduleLinesOf(db::Database &db, int claim)
{
    QStringList out;
    // The unarchived Service Payment lines of the claim, oldest first.
    for (const auto row : db.query(u"SELECT `Message` FROM `Report` WHERE `Type` = ? AND `Archived` = 0 "
                                   u"AND CAST(REPLACE(`ClaimNo`, ',', '') AS INT) = ? ORDER BY `id`",
                                   {ServicePaymentType, claim}))
        out += row.text(u"Message");
    return out;
}

int disputeClaims(db::Database &db, const QList<int> &claims)
{
    // Only claims now at Paid move; returns how many did.
    return moveClaims(db, claims, ClaimStatus::Paid, ClaimStatus::PaidChargeDiffers);
}

int undisputeClaims(db::Database &db, const QList<int> &claims)
{
    return moveClaims(db, claims, ClaimStatus::PaidChargeDiffers, ClaimStatus::Paid);
}

bool deletePaidClaims(db::Database &db, platform::Prompter &prompter, const QList<int> &claims)
{
    if (claims.isEmpty() || !prompter.askBeforeRemoving(QStringLiteral("Are you sure?"), DeleteItemsTitle))
        return false;
    // Unlike deleteSentClaims, this leaves the claims' `Report` lines unarchived and uses no
    // transaction.
    voidClaims(db, claims);
    return true;
}

bool deleteAllPaidClaims(db::Database &db, platform::Prompter &prompter, const QList<int> &claims)
{
    // Differs from deletePaidClaims only in the question asked.
    if (claims.isEmpty()
        || !prompter.askBeforeRemoving(QStringLiteral("Are you sure you wish to delete all items?"), QStringLiteral("Delete")))
        return false;
    voidClaims(db, claims);
    return true;
}

AcceptOutcome acceptPayments(db::Database &db, platform::Prompter &prompter, int dentist, const QDate &today)
{
    // One transaction spans the locking query, the postings, the question and the status update.
    db::Transaction transaction(db);
    // Locked until the end: a second Accept on another workstation waits, then finds them accepted.
    const auto claims = db.query(u"SELECT `Myid`, `id`, `Claim id`, `Treatment HeaderIndex`, `PatientNu`, `PatientIndex`, "
                                 u"`ScaleFeeRcv`, `Return Date` FROM `Claim Header` "
                                 u"WHERE `Dentist Name` = ? AND `Status` = ? AND `void` = 0 ORDER BY `Claim id` FOR UPDATE",
                                 {dentist, int(ClaimStatus::Paid)});
    // Returns before the commit when there is nothing to post.
    if (claims.isEmpty()) {
        prompter.inform(QStringLiteral("No record found to process"), AcceptTitle);
        return AcceptOutcome::NothingToAccept;
    }
    QList<int> rows;
    for (const auto claim : claims) {
        accounts::Posting posting;
        posting.typeRef = claim.int32(u"id");
        posting.course = claim.int32(u"Treatment HeaderIndex");
        posting.accountHolder = claim.int32(u"PatientNu", claim.int32(u"PatientIndex"));
        // Only the received scale fee is posted; the received patient charge is not.
        posting.dentist = claim.money(u"ScaleFeeRcv");
        posting.item = AcceptItem;
        const QDate returned = claim.date(u"Return Date");
        // A claim without a valid return date is posted under today's date.
        posting.date = returned.isValid() ? returned : today;
        posting.type = AcceptType;
        posting.costPool = accounts::NhsPaymentPool;
        posting.event = AcceptEvent;
        posting.paymentMethod = AcceptPaymentMethod;
        posting.dentistId = dentist;
        accounts::addPosting(db, posting);
        // `Myid` values are kept so that the status update touches exactly the rows that were
        // posted.
        rows += claim.int32(u"Myid");
    }
    // Declining returns without committing the transaction, so this call commits neither the
    // postings added above nor any status change.
    if (!prompter.askYesNo(QStringLiteral("Claim Acceptance Successful "), AcceptTitle))
        return AcceptOutcome::Declined;
    // Claims are set to AcceptedAndPosted only after the user confirms.
    db.exec(QStringLiteral("UPDATE `Claim Header` SET `Status` = ? WHERE `Myid` IN (") + marksFor(rows) + u')',
            paramsOf({int(ClaimStatus::AcceptedAndPosted)}, rows));
    transaction.commit();
    return AcceptOutcome::Accepted;
}

practice::PrintDocument paidClaimsDocument(db::Database &db, const QString &title, const std::vector<PaidClaim> &claims,
                                           const QDate &today)
{
    practice::PrintDocument document{title, practice::practiceLetterhead(db), today, {}};
    PrintTable table;
    table.columns = {{QStringLiteral("Claim"), Align::Left, 10},           {QStringLiteral("Name"), Align::Left, 26},
                     {QStringLiteral("Scale Fee"), Align::Right, 13},      {QStringLiteral("Patient Charge"), Align::Right, 14},
                     {QStringLiteral("Charge Received"), Align::Right, 14}, {QStringLiteral("Returned"), Align::Centre, 15},
                     {QStringLiteral("Total Received"), Align::Right, 14}};
    // These two sums are built in the loop; the fee and charge totals come from totalsOf.
    Money received;
    Money chargeReceived;
    for (const auto &claim : claims) {
        table.rows.push_back({claims::claimNumberText(claim.claim), claim.name, claim.scaleFee.toDisplay(),
                              claim.patientCharge.toDisplay(), claim.chargeReceived.toDisplay(),
                              toDisplayDate(claim.returnDate), claim.receivedTotal.toDisplay()});
        received += claim.receivedTotal;
        chargeReceived += claim.chargeReceived;
    }
    const ClaimTotals totals = totalsOf(claims);
    // The columns line up with the headers: Claim, Name, the fee and charge totals, charge
    // received, a blank under Returned, then total received.
    table.totals.push_back({QStringLiteral("Total"), QStringLiteral("%1 claim(s)").arg(claims.size()),
                            totals.fees.toDisplay(), totals.charges.toDisplay(), chargeReceived.toDisplay(), {},
                            received.toDisplay()});
    document.addTable(std::move(table));
    return document;
}

} // namespace kest::transmission
