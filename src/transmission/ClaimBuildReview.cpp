/*
 * Reads and adjusts earlier builds through `ClaimBuild`, which ties each built claim to its file
 * number. Claims are found by joining that table to `Claim Header`, always leaving voided claims
 * out. The move helpers switch a file's claims between selected and sent, in both directions.
 * Other functions list files, report lines and one claim's build record, or print a file's claims
 * with totals. None of them opens a transaction, so a caller that needs several steps to stand
 * together must open one.
 */
#include "transmission/ClaimBuildReview.h"

#include "claims/ClaimRecords.h"
#include "core/DateText.h"
#include "db/Database.h"
#include "db/Schema.h"
#include "platform/Clock.h"
#include "practice/Services.h"
#include "transmission/InterchangeWriter.h"

namespace kest::transmission {

namespace {

// Moves the file's claims that are in one state to another; claims paid or
// deleted since stay as they are.
int moveFileClaims(db::Database &db, qint64 fileNo, int from, int to)
{
    // Only claims still in `from` and not voided move, so a claim paid or moved since the build
    // keeps its status. The count is the number of rows the update changed.
    return int(db.exec(u"UPDATE `Claim Header` c INNER JOIN `ClaimBuild` b ON b.`ClaimNo` = c.`Claim id` "
                       u"SET c.`Status` = ? WHERE b.`FileNo` = ? AND c.`Status` = ? AND c.`void` = 0",
                       {to, fileNo, from}));
}

} // namespace

std::vector<qint64> builtFileNumbers(db::Database &db)
{
    std::vector<qint64> files;
    // GROUP BY gives each file once, however many claims it carried, with the highest number
    // first; rows with no file number are never listed.
    for (const db::Row row : db.query(u"SELECT `ClaimBuild`.`FileNo` FROM `ClaimBuild` WHERE `FileNo` IS NOT NULL "
                                      u"GROUP BY `ClaimBuild`.`FileNo` ORDER BY `FileNo` DESC"))
        files.push_back(row.integer(u"FileNo"));
    return files;
}

std::vector<BuiltClaim> claimsOfFile(db::Database &db, qint64 fileNo)
{
    std::vector<BuiltClaim> claims;
    // Voided claims are dropped, so a file whose claims were all deleted lists nothing even though
    // its number still appears in builtFileNumbers.
    for (const db::Row row : db.query(u"SELECT c.`Claim id`, c.`PSurname`, c.`PFirst Forename`, c.`Status`, "
                                      u"c.`Dentist Fees`, c.`Patient Charges` FROM `ClaimBuild` b "
                                      u"INNER JOIN `Claim Header` c ON c.`Claim id` = b.`ClaimNo` "
                                      u"WHERE b.`FileNo` = ? AND c.`void` = 0 ORDER BY c.`Claim id`",
                                      {fileNo})) {
        const qint64 claimNo = row.integer(u"Claim id");
        claims.push_back({claimNo, claims::claimNumberText(claimNo),
                          row.text(u"PSurname") + QStringLiteral("  ") + row.text(u"PFirst Forename"),
                          row.int32(u"Status"), row.money(u"Dentist Fees"), row.money(u"Patient Charges")});
    }
    return claims;
}

std::vector<FileReportLine> fileReportLines(db::Database &db)
{
    std::vector<FileReportLine> lines;
    // Without a `Report` table the answer is empty rather than an error, since none exists before
    // any response was read.
    if (!db::tableExistsQuietly(db, QStringLiteral("Report")))
        return lines;
    // Only `UCI` lines that mention an acknowledgement or a rejection are listed, and an
    // `Archived` of NULL counts the same as 0.
    for (const db::Row row : db.query(u"SELECT `id`, `DateSent`, `Message` FROM `Report` WHERE `Type` = 'UCI' "
                                      u"AND (`Message` LIKE '%Acknowledge%' OR `Message` LIKE '%Rejected%') "
                                      u"AND (`Archived` = 0 OR `Archived` IS NULL) ORDER BY `id`"))
        lines.push_back({row.integer(u"id"), row.date(u"DateSent"), row.text(u"Message")});
    return lines;
}

void archiveReportLine(db::Database &db, qint64 id)
{
    // Setting `Archived` drops the line from fileReportLines; the type test means an id from
    // another kind of report is left untouched.
    db.exec(u"UPDATE `Report` SET `Archived` = 1 WHERE `id` = ? AND `Type` = 'UCI'", {id});
}

int reselectFile(db::Database &db, qint64 fileNo)
{
    return moveFileClaims(db, fileNo, claims::Transmitted, claims::Selected);
}

int markFileSent(db::Database &db, qint64 fileNo)
{
    return moveFileClaims(db, fileNo, claims::Selected, claims::Transmitted);
}

practice::PrintDocument builtFileDocument(const practice::Services &services, qint64 fileNo)
{
    practice::PrintDocument document;
    document.title = QStringLiteral("Claims Built");
    document.letterhead = practice::practiceLetterhead(services.db);
    document.printed = services.clock.today();
    document.addFields({{QStringLiteral("File"), interchangeFileName(fileNo)}});
    practice::PrintTable table;
    table.columns = {{QStringLiteral("Claim No"), practice::Align::Left, 2},
                     {QStringLiteral("Name"), practice::Align::Left, 5},
                     {QStringLiteral("Status"), practice::Align::Left, 3},
                     {QStringLiteral("Scale Fee"), practice::Align::Right, 2},
                     {QStringLiteral("Patient Charge"), practice::Align::Right, 3}};
    // The totals add up only the claims listed, so voided claims are counted in neither the fees
    // nor the charges.
    Money fees;
    Money charges;
    const std::vector<BuiltClaim> claims = claimsOfFile(services.db, fileNo);
    for (const BuiltClaim &claim : claims) {
        table.rows.push_back({claim.claimText, claim.names, claims::claimStatusText(claim.status),
                              claim.scaleFee.toDisplay(), claim.patientCharges.toDisplay()});
        fees += claim.scaleFee;
        charges += claim.patientCharges;
    }
    table.totals.push_back({QStringLiteral("Total"), QStringLiteral("%1 claims").arg(claims.size()), QString(),
                            fees.toDisplay(), charges.toDisplay()});
    document.addTable(std::move(table));
    return document;
}

std::optional<std::vector<std::pair<QString, QString>>> claimBuildDetails(db::Database &db, qint64 claimNo)
{
    const db::ResultSet rows = db.query(u"SELECT * FROM `ClaimBuild` WHERE `ClaimNo` = ?", {claimNo});
    // A claim never built has no row; when there are several, only the first one returned is
    // shown.
    if (rows.isEmpty())
        return std::nullopt;
    const db::Row row = rows.first();
    // Null numbers show as empty text rather than as zero.
    const auto number = [&](QStringView column) { return row.isNull(column) ? QString() : row.text(column); };
    return std::vector<std::pair<QString, QString>>{
        {QStringLiteral("Claim No"), claims::claimNumberText(row.integer(u"ClaimNo"))},
        {QStringLiteral("Serial No"), number(u"SerialNo")},
        {QStringLiteral("Build Date"), toDisplayDate(row.date(u"BuildDate"))},
        {QStringLiteral("File No"), row.isNull(u"FileNo") ? QString() : interchangeFileName(row.integer(u"FileNo"))},
        {QStringLiteral("Date Sent"), toDisplayDate(row.date(u"DateSent"))},
        {QStringLiteral("Build No"), number(u"BuildNo")},
        {QStringLiteral("Error No"), number(u"ErrorNo")},
        {QStringLiteral("Created"), row.dateTime(u"theDateCreated").toString(QStringLiteral("dd/MM/yyyy HH:mm"))},
    };
}

} // namespace kest::transmission
