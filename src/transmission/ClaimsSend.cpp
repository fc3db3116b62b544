/*
 * Drives the send window for one dentist through two working copies of `Claim Header`: one for
 * form claims (status below 9), one for assessments (above 8). refillSendCopies must run first,
 * since sendList, selectByAge and buildListDocument read only the copies. Changes go to `Claim
 * Header` first, then followClaimHeader carries each claim's status and void flag into both copies
 * inside the same transaction. On opening, askOnOpening checks for long-unpaid sent claims and
 * turns due assessment appointments into waiting assessment claims.
 */
#include "transmission/ClaimsSend.h"

#include "claims/ClaimRecords.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "practice/PracticeSettings.h"
#include "practice/Services.h"
#include "transmission/InterchangeWriter.h"

namespace kest::transmission {

namespace {

// Claims sent longer ago than this are reported on opening; the prompt in askOnOpening spells out
// 45, so the two must agree.
constexpr int SentClaimsWaitDays = 45;
// Each copy holds rows of several dentists, so every read and write on a copy filters on `Dentist
// Name`.
const QString FormCopy = QStringLiteral("claimheadertemp");
const QString AssessmentCopy = QStringLiteral("claimheaderOHAtemp");
const QString SelectionDays = QStringLiteral("claimNODs");

// The columns the send window works with, copied from `Claim Header`.
const QString CopiedColumns = QStringLiteral(
    "`Myid`, `id`, `Claim id`, `Treatment HeaderIndex`, `Status`, `void`, `ResubmissionCount`, `version no`, "
    "`PatientIndex`, `PatientNu`, `DateCreated`, `Type`, `Dentist Name`, `Dentist Title`, `Dentist Forename`, "
    "`Dentist Surname`, `Contract Number`, `PTitle`, `PSurname`, `PFirst Forename`, `Acceptance Date`, "
    "`Completion Date`, `FormUsed`, `RPA`, `Treatment Datails`, `Patient Charges`, `Dentist Fees`");

bool isAssessmentList(SendList list) { return list == SendList::AssessmentWaiting || list == SendList::AssessmentSelected; }

QString copyOf(SendList list) { return isAssessmentList(list) ? AssessmentCopy : FormCopy; }

// Each list is a status value; otherList pairs waiting with selected within the same kind, so a
// move never crosses from forms to assessments.
int statusOf(SendList list)
{
    switch (list) {
    case SendList::Waiting: return claims::Waiting;
    case SendList::Selected: return claims::Selected;
    case SendList::AssessmentWaiting: return claims::AssessmentWaiting;
    case SendList::AssessmentSelected: return claims::AssessmentSelected;
    }
    return claims::Waiting;
}

SendList otherList(SendList list)
{
    switch (list) {
    case SendList::Waiting: return SendList::Selected;
    case SendList::Selected: return SendList::Waiting;
    case SendList::AssessmentWaiting: return SendList::AssessmentSelected;
    case SendList::AssessmentSelected: return SendList::AssessmentWaiting;
    }
    return list;
}

// "?, ?, ?" for the claims, and the claims as values.
QString placeholders(const std::vector<qint64> &claims, db::Params &params)
{
    // The claims are appended after whatever params already holds, so the IN list must come after
    // every other placeholder in the statement; both callers keep to that order.
    QStringList marks;
    for (qint64 claim : claims) {
        marks << QStringLiteral("?");
        params.emplace_back(claim);
    }
    return marks.join(QStringLiteral(", "));
}

// The working copies follow `Claim Header` for the claims named.
void followClaimHeader(db::Database &db, int dentist, const std::vector<qint64> &claims)
{
    // Both copies are updated, since the caller need not know which copy holds the claims; only
    // `Status` and `void` follow, matched on `Myid`.
    for (const QString &copy : {FormCopy, AssessmentCopy}) {
        db::Params params{dentist};
        const QString in = placeholders(claims, params);
        db.exec(QStringLiteral("UPDATE %1 t INNER JOIN `Claim Header` c ON c.`Myid` = t.`Myid` "
                               "SET t.`Status` = c.`Status`, t.`void` = c.`void` "
                               "WHERE t.`Dentist Name` = ? AND t.`Claim id` IN (%2)")
                    .arg(db::quoteIdentifier(copy), in),
                params);
    }
}

int newAssessmentClaim(db::Database &db, int dentist, const db::Row &appointment)
{
    // The claim number comes from the shared `ClaimNo` counter, and the new claim starts as a
    // waiting assessment.
    const qint64 claimNo = practice::nextGlobalCounter(db, QStringLiteral("ClaimNo"));
    // Patient and dentist details are copied from `Employee Data`, with the appointment date as
    // both created and acceptance date and only the first letter of the sex kept.
    db.exec(u"INSERT INTO `Claim Header` (`Claim id`, `Status`, `void`, `version no`, `submission`, `FormUsed`, "
            u"`ResubmissionCount`, `PatientNu`, `PatientIndex`, `DateCreated`, `Acceptance Date`, `Dentist Name`, "
            u"`Dentist Title`, `Dentist Forename`, `Dentist Surname`, `Contract Number`, `PTitle`, `PSurname`, "
            u"`PFirst Forename`, `PPreviousSurname`, `PAddress 1`, `PAddress 2`, `PAddress 3`, `PTown`, `PCounty`, "
            u"`PPostcode`, `PDOB`, `PSex`, `PNHS Number`) "
            u"SELECT ?, ?, 0, '1', 1, 'BCDS1', 0, p.`Payroll ID`, p.`Payroll ID`, ?, ?, d.`Payroll ID`, d.`Title`, "
            u"d.`Forenames`, d.`Surname`, d.`Health Service Number`, p.`Title`, p.`Surname`, p.`Forenames`, "
            u"p.`Previous Surname`, p.`Address1`, p.`Address2`, p.`Address3`, p.`Town`, p.`County`, p.`Post Code`, "
            u"p.`Date of Birth`, LEFT(p.`Sex`, 1), p.`Health Service Number` "
            u"FROM `Employee Data` p INNER JOIN `Employee Data` d ON d.`Payroll ID` = ? WHERE p.`Payroll ID` = ?",
            {claimNo, int(claims::AssessmentWaiting), appointment.date(u"apptdate"), appointment.date(u"apptdate"),
             dentist, appointment.int32(u"patid")});
    return int(claimNo);
}

} // namespace

void refillSendCopies(db::Database &db, int dentist)
{
    // The delete and reinsert of both copies commit together, so the window never sees one copy
    // refreshed and the other emptied.
    db::Transaction transaction(db);
    const std::pair<QString, QString> copies[] = {{FormCopy, QStringLiteral("`Status` < 9")},
                                                  {AssessmentCopy, QStringLiteral("`Status` > 8")}};
    for (const auto &[copy, kind] : copies) {
        db.exec(QStringLiteral("DELETE FROM %1 WHERE `Dentist Name` = ?").arg(db::quoteIdentifier(copy)), {dentist});
        db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM `Claim Header` WHERE `Dentist Name` = ? AND %3")
                    .arg(db::quoteIdentifier(copy), CopiedColumns, kind),
                {dentist});
    }
    transaction.commit();
}

std::vector<SendLine> sendList(db::Database &db, int dentist, SendList list)
{
    std::vector<SendLine> lines;
    // The inner join on `ClaimDPB` by version leaves out any claim whose `version no` has no row
    // there.
    const db::ResultSet rows = db.query(
        QStringLiteral("SELECT c.`Claim id`, c.`PSurname`, c.`PFirst Forename`, c.`Type`, c.`RPA`, "
                       "c.`Treatment Datails`, c.`Acceptance Date`, c.`Completion Date`, c.`Dentist Surname`, "
                       "c.`Dentist Fees`, c.`Patient Charges` FROM %1 c INNER JOIN `ClaimDPB` v "
                       "ON v.`VersionNo` = c.`version no` WHERE c.`Dentist Name` = ? AND c.`Status` = ? "
                       "AND c.`void` = 0 ORDER BY c.`Claim id`")
            .arg(db::quoteIdentifier(copyOf(list))),
        {dentist, statusOf(list)});
    for (const db::Row row : rows) {
        SendLine line;
        line.claimNo = row.integer(u"Claim id");
        line.claimText = claims::claimNumberText(line.claimNo);
        line.names = row.text(u"PSurname") + QStringLiteral("  ") + row.text(u"PFirst Forename");
        line.type = row.text(u"Type");
        line.rpa = row.integer(u"RPA");
        line.treatmentClaimed = row.flag(u"Treatment Datails");
        line.regDate = row.date(u"Acceptance Date");
        line.completionDate = row.date(u"Completion Date");
        line.dentistSurname = row.text(u"Dentist Surname");
        line.scaleFee = row.money(u"Dentist Fees");
        line.patientCharges = row.money(u"Patient Charges");
        lines.push_back(line);
    }
    return lines;
}

Money scaleFeeTotal(const std::vector<SendLine> &lines)
{
    Money total;
    for (const SendLine &line : lines)
        total += line.scaleFee;
    return total;
}

int moveClaims(db::Database &db, int dentist, const std::vector<qint64> &claims, SendList from)
{
    // An empty selection returns 0 before any transaction is opened.
    if (claims.empty())
        return 0;
    db::Transaction transaction(db);
    // The parameters follow the statement's placeholders: new status, dentist, old status, then
    // the claim numbers. Claims already moved, voided or belonging to another dentist stay as they
    // are and are not counted.
    db::Params params{statusOf(otherList(from)), dentist, statusOf(from)};
    const QString in = placeholders(claims, params);
    const qint64 moved = db.exec(QStringLiteral("UPDATE `Claim Header` SET `Status` = ? WHERE `Dentist Name` = ? "
                                                "AND `Status` = ? AND `void` = 0 AND `Claim id` IN (%1)").arg(in),
                                 params);
    followClaimHeader(db, dentist, claims);
    transaction.commit();
    return int(moved);
}

int selectByAge(db::Database &db, int dentist, int days, const QDate &today)
{
    std::vector<qint64> old;
    // With days at 30 and today 35 days after completion, the claim moves; a claim with no
    // completion date never does. The waiting list is read from the copy, so it must have been
    // refilled.
    for (const SendLine &line : sendList(db, dentist, SendList::Waiting))
        if (line.completionDate.isValid() && line.completionDate.daysTo(today) > days)
            old.push_back(line.claimNo);
    return moveClaims(db, dentist, old, SendList::Waiting);
}

int defaultSelectionDays(db::Database &db)
{
    return int(practice::ensureGlobalItem(db, practice::EnsuredItem::ClaimNods));
}

bool deleteClaims(const practice::Services &services, int dentist, const std::vector<qint64> &claims)
{
    // Returns false when nothing is named or the user declines, with nothing changed.
    if (claims.empty() || !services.prompter.askBeforeRemoving(QStringLiteral("Are you sure?"),
                                                               QStringLiteral("Delete Item(s)")))
        return false;
    db::Database &db = services.db;
    db::Transaction transaction(db);
    db::Params params{dentist};
    const QString in = placeholders(claims, params);
    // Claims are voided in any status, not only while waiting; their rows stay in `Claim Header`.
    db.exec(QStringLiteral("UPDATE `Claim Header` SET `void` = 1 WHERE `Dentist Name` = ? AND `Claim id` IN (%1)")
                .arg(in),
            params);
    followClaimHeader(db, dentist, claims);
    transaction.commit();
    return true;
}

bool hasOverdueSentClaims(db::Database &db, int dentist, const QDate &today)
{
    // Built on 1 January and checked on 20 February, a sent claim is 50 days old, over 45, so this
    // answers true. ABS also counts build dates after today.
    return db.scalarInteger(u"SELECT COUNT(*) FROM `Claim Header` c INNER JOIN `ClaimBuild` b ON b.`ClaimNo` = c.`Claim id` "
                            u"WHERE c.`Dentist Name` = ? AND c.`Status` = ? AND c.`void` = 0 "
                            u"AND ABS(DATEDIFF(?, b.`BuildDate`)) > ?",
                            {dentist, int(claims::Transmitted), today, SentClaimsWaitDays})
        > 0;
}

int dueAppointments(db::Database &db, int dentist, const QDate &today)
{
    return int(db.scalarInteger(u"SELECT COUNT(*) FROM `tblappt_oha` WHERE `dentistid` = ? AND `apptdate` <= ? "
                                u"AND `status` = 0 AND `void` = 0",
                                {dentist, today}));
}

void claimDueAppointments(db::Database &db, int dentist, const QDate &today)
{
    db::Transaction transaction(db);
    // Due appointments are first marked 1 and then handled as a set; every appointment of the
    // dentist at 1 is taken, whatever its date.
    db.exec(u"UPDATE `tblappt_oha` SET `status` = 1 WHERE `dentistid` = ? AND `apptdate` <= ? AND `status` = 0 "
            u"AND `void` = 0",
            {dentist, today});
    const db::ResultSet chosen = db.query(u"SELECT `id`, `patid`, `apptdate` FROM `tblappt_oha` WHERE `dentistid` = ? "
                                          u"AND `status` = 1 ORDER BY `apptdate`, `id`",
                                          {dentist});
    for (const db::Row appointment : chosen) {
        // The patient's lowest-numbered waiting assessment claim is reused. A second appointment
        // for the same patient finds the claim made for the first within this transaction, so both
        // share one claim.
        const std::optional<QString> waiting = db.scalar(
            u"SELECT `Claim id` FROM `Claim Header` WHERE `Dentist Name` = ? AND `PatientNu` = ? AND `Status` = ? "
            u"AND `void` = 0 ORDER BY `Claim id` LIMIT 1",
            {dentist, appointment.int32(u"patid"), int(claims::AssessmentWaiting)});
        const int claim = waiting ? waiting->toInt() : newAssessmentClaim(db, dentist, appointment);
        // Status 2 and the claim number in `clrn` keep the appointment out of later runs and out
        // of dueAppointments.
        db.exec(u"UPDATE `tblappt_oha` SET `clrn` = ?, `status` = 2 WHERE `id` = ?", {claim, appointment.int32(u"id")});
    }
    transaction.commit();
}

bool askOnOpening(const practice::Services &services, int dentist)
{
    const QDate today = services.clock.today();
    // Only when there are overdue sent claims is the user asked; the answer is what the function
    // returns.
    const bool openSent = hasOverdueSentClaims(services.db, dentist, today)
        && services.prompter.askYesNo(QStringLiteral("You still have claims sitting in claims sent that are over 45 days "
                                                     "old, and have not appeared on your last payment schedule. Would "
                                                     "you like to address these Now?"),
                                      QStringLiteral("Claims Not on last payment schedule"));
    // The appointment question is asked whatever the first answer was.
    if (dueAppointments(services.db, dentist, today) > 0
        && services.prompter.askYesNo(QStringLiteral("It appears that you have Appointment information you wish to "
                                                     "send to the Board. Would you like to add them to the claims list "
                                                     "now?"),
                                      QStringLiteral("Appointment for Transmission found")))
        claimDueAppointments(services.db, dentist, today);
    return openSent;
}

practice::PrintDocument buildListDocument(const practice::Services &services, int dentist)
{
    db::Database &db = services.db;
    const std::vector<SendLine> lines = sendList(db, dentist, SendList::Selected);
    practice::PrintDocument document;
    document.title = QStringLiteral("Claims Build List");
    document.letterhead = practice::practiceLetterhead(db);
    document.printed = services.clock.today();
    // The file number shown is read, not taken, so the counter does not move and the next build
    // may show a different number if another workstation builds first.
    document.addFields({{QStringLiteral("File"),
                         QStringLiteral("A0DPB") + formatMask(practice::getGlobalNumber(db, QStringLiteral("A0DPBx")),
                                                              u"000")}});
    practice::PrintTable table;
    table.columns = {{QStringLiteral("Claim No"), practice::Align::Left, 2},
                     {QStringLiteral("Name"), practice::Align::Left, 5},
                     {QStringLiteral("Dentist"), practice::Align::Left, 3},
                     {QStringLiteral("Scale Fee"), practice::Align::Right, 2},
                     {QStringLiteral("Patient Charge"), practice::Align::Right, 3}};
    Money charges;
    for (const SendLine &line : lines) {
        table.rows.push_back({line.claimText, line.names, line.dentistSurname, line.scaleFee.toDisplay(),
                              line.patientCharges.toDisplay()});
        charges += line.patientCharges;
    }
    table.totals.push_back({QStringLiteral("Total"), QStringLiteral("%1 claims").arg(lines.size()), QString(),
                            scaleFeeTotal(lines).toDisplay(), charges.toDisplay()});
    document.addTable(std::move(table));
    return document;
}

} // namespace kest::transmission
