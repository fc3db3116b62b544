/*
 * Reads and changes `Claim Header` rows and the claim number held on the form. Claims are made by
 * one INSERT...SELECT built from the snapshot column list, numbered from the practice counter,
 * resubmitted by replacing their rows, marked void and restored, and listed when deleted. Steps
 * that must happen together run inside a `db::Transaction` committed only after the last of them.
 * Claims are found by `Claim id`; where several rows share a number, the lookups take the lowest
 * `Myid`.
 */
#include "claims/ClaimRecords.h"

#include "claims/ClaimFormColumns.h"
#include "db/Database.h"
#include "db/Transaction.h"
#include "practice/PracticeSettings.h"

#include <QRegularExpression>
#include <limits>

namespace kest::claims {

namespace {

// Name of the practice global counter that hands out claim numbers.
const QString ClaimCounter = QStringLiteral("ClaimNo");

// For each snapshot column the target is its quoted name, and the source is the qualified form
// column or the literal '1'; "Claim id", for example, reads `FP17B Header`.`ClaimNo`. The WHERE
// clause copies nothing unless the form's `submission` is 1.
QString snapshotStatement()
{
    QStringList targets, sources;
    for (const QString &column : snapshotClaimColumns()) {
        targets << db::quoteIdentifier(column);
        const QString source = formColumnOfClaimColumn(column);
        sources << (source.isEmpty() ? QStringLiteral("'1'")
                                     : QStringLiteral("`FP17B Header`.") + db::quoteIdentifier(source));
    }
    return QStringLiteral("INSERT INTO `Claim Header` (%1) SELECT %2 FROM `FP17B Header` "
                          "Where (((`FP17B Header`.id) = ?) And ((`FP17B Header`.submission) = 1))")
        .arg(targets.join(u", "), sources.join(u", "));
}

// The claim a typed number names; never the claim numbered 0.
const QString TypedClaim = QStringLiteral("CAST(REPLACE(`Claim id`,',','') AS INT) = CAST(REPLACE(?,',','') AS INT) "
                                          "AND CAST(`Claim id` AS INT) > 0");

// The first `arg` fills %1 with the status, and the second fills %2 and %3 with the typed-claim
// match and the status condition. `Void` = 1 keeps claims that are not deleted out of reach.
QString undeleteStatement(int status, const char *statusCondition)
{
    return QStringLiteral("UPDATE `Claim Header` SET `Status` = %1, `Void` = 0 WHERE %2 AND `Void` = 1 And %3")
        .arg(status)
        .arg(TypedClaim, QLatin1String(statusCondition));
}

// Every order ends with `Claim id`, so ties are broken the same way; the return after the switch
// covers values outside the enum.
QString deletedClaimsOrder(DeletedClaimOrder order)
{
    switch (order) {
    case DeletedClaimOrder::PatientNumber: return QStringLiteral("PatientNu, `Claim id`");
    case DeletedClaimOrder::Surname: return QStringLiteral("PSurname, `PFirst Forename`, `Claim id`");
    case DeletedClaimOrder::ClaimNumber: return QStringLiteral("`Claim id`");
    }
    return QStringLiteral("`Claim id`");
}

} // namespace

QString claimStatusText(int status)
{
    switch (status) {
    case Waiting: return QStringLiteral("Waiting");
    case Selected: return QStringLiteral("Selected for sending");
    case Transmitted: return QStringLiteral("Transmitted");
    case Paid: return QStringLiteral("Paid");
    case PaidChargeDiffers: return QStringLiteral("Paid, charge differs");
    case AcceptedAndPosted: return QStringLiteral("Accepted and posted");
    case AssessmentWaiting: return QStringLiteral("Assessment waiting");
    case AssessmentSelected: return QStringLiteral("Assessment selected");
    case AssessmentTransmitted: return QStringLiteral("Assessment transmitted");
    }
    // Values with no name, such as 5 or 9, are shown as "Status 5".
    return QStringLiteral("Status %1").arg(status);
}

QString claimNumberText(qint64 claimNo)
{
    // Pads with zeros to at least six digits without cutting longer numbers: 42 gives "000042" and
    // 1234567 stays "1234567".
    return QStringLiteral("%1").arg(claimNo, 6, 10, QLatin1Char('0'));
}

std::optional<qint64> parseClaimNumber(const QString &typed)
{
    // Accepts either plain digits or one to three digits followed by groups of exactly three after
    // commas: "1,234" and "1234" match, while "12,34" and "-5" do not.
    static const QRegularExpression number(QStringLiteral("^(\\d{1,3}(,\\d{3})+|\\d+)$"));
    const QString text = typed.trimmed();
    if (!number.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = QString(text).remove(QLatin1Char(',')).toLongLong(&ok);
    // Values above the int range are refused, e.g. "2,147,483,648"; text too long for qint64 fails
    // the conversion and is refused too.
    if (!ok || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return value;
}

int resubmissionCount(db::Database &db, qint64 claimNo)
{
    return int(db.scalarInteger(QStringLiteral("select `ResubmissionCount` from `Claim Header` "
                                               "where `Claim id` = ? ORDER BY `Myid` LIMIT 1"),
                                {claimNo}));
}

qint64 readClaimCounter(db::Database &db)
{
    return practice::getGlobalNumber(db, ClaimCounter);
}

qint64 allocateClaimNumber(db::Database &db, int formId)
{
    // The counter step and the form update share one transaction, so a number is never taken
    // without being written. A counter answer of 0 means there is no counter, and the form is left
    // alone.
    return db::runWhole(db, [&] {
        db::Transaction transaction(db);
        const qint64 claimNo = practice::nextGlobalCounter(db, ClaimCounter);
        if (claimNo != 0)
            db.exec(QStringLiteral("UPDATE `FP17B Header` SET ClaimNo = ? WHERE id = ?"), {claimNo, formId});
        transaction.commit();
        return claimNo;
    });
}

qint64 claimNumberOfForm(db::Database &db, int formId)
{
    return db.scalarInteger(QStringLiteral("SELECT ClaimNo FROM `FP17B Header` WHERE id = ?"), {formId});
}

bool snapshotClaim(db::Database &db, int formId)
{
    static const QString statement = snapshotStatement();
    // True when the INSERT made at least one row.
    return db.exec(statement, {formId}) > 0;
}

void markFormSubmitted(db::Database &db, int formId)
{
    db.exec(QStringLiteral("UPDATE `FP17B Header` SET submission = 2 WHERE id = ?"), {formId});
}

bool snapshotAndMarkSubmitted(db::Database &db, int formId)
{
    // The commit comes only after both statements, so an exception from either leaves nothing
    // committed by this call.
    db::Transaction transaction(db);
    const bool made = snapshotClaim(db, formId);
    markFormSubmitted(db, formId);
    transaction.commit();
    return made;
}

bool resubmitClaim(db::Database &db, int formId, qint64 claimNo)
{
    db::Transaction transaction(db);
    // The count is read before the delete, because the delete removes the rows it comes from.
    const int count = resubmissionCount(db, claimNo);
    db.exec(QStringLiteral("Delete from `Claim Header` where `Claim id` = ?"), {claimNo});
    // Returning before the commit leaves the delete uncommitted.
    if (!snapshotClaim(db, formId))
        return false;
    // The row just made: the form's other claims (earlier courses) share its `id`.
    db.exec(QStringLiteral("UPDATE `Claim Header` SET `Claim id` = ?, `ResubmissionCount` = ?, `Status` = ?, "
                           "`Treatment Datails` = -1 WHERE `Myid` = ?"),
            {claimNo, count + 1, int(Selected), qint64(db.lastInsertId())});
    transaction.commit();
    return true;
}

void markClaimTreatmentDetails(db::Database &db, qint64 claimNo)
{
    db.exec(QStringLiteral("UPDATE `Claim Header` SET `Claim Header`.`Treatment Datails` = -1 "
                           "WHERE `Claim Header`.`Claim id` = ?"),
            {claimNo});
}

void setQueryIndicator(db::Database &db, qint64 claimNo, int indicator)
{
    db.exec(QStringLiteral("UPDATE `Claim Header` SET sqind = ? Where `Claim id` = ?"), {indicator, claimNo});
}

int patientOfClaim(db::Database &db, qint64 claimNo)
{
    return int(db.scalarInteger(
        QStringLiteral("SELECT PatientNu FROM `Claim Header` WHERE `Claim id` = ? ORDER BY `Myid` LIMIT 1"),
        {claimNo}));
}

void deleteClaim(db::Database &db, qint64 claimNo)
{
    // Matches by integer value, so every row of the number is marked.
    db.exec(QStringLiteral("UPDATE `Claim Header` SET `Void` = 1 WHERE CAST(`Claim id` AS INT) = ?"), {claimNo});
}

UndeleteResult undeleteClaim(db::Database &db, const QString &typedNumber)
{
    // The parse only validates. The trimmed text itself is bound, and the SQL strips its commas
    // and casts it, so "1,234" finds claim 1234.
    if (!parseClaimNumber(typedNumber))
        return UndeleteResult::NotANumber;
    const QString number = typedNumber.trimmed();
    db::Transaction transaction(db);
    // Split by status: deleted form claims (Status < 9) go back to Waiting and assessment claims
    // to AssessmentWaiting. Rows restored by the first statement have `Void` 0, so the second
    // cannot touch them.
    qint64 restored = db.exec(undeleteStatement(Waiting, "Status < 9"), {number});
    restored += db.exec(undeleteStatement(AssessmentWaiting, "Status > 8"), {number});
    // The existence query runs only when nothing was restored, to tell a claim that is not deleted
    // from a missing one.
    const bool exists = restored > 0
        || db.scalarInteger(QStringLiteral("SELECT COUNT(*) FROM `Claim Header` WHERE ") + TypedClaim, {number}) > 0;
    transaction.commit();
    if (restored > 0)
        return UndeleteResult::Restored;
    return exists ? UndeleteResult::NotDeleted : UndeleteResult::NoSuchClaim;
}

std::vector<DeletedClaim> deletedClaims(db::Database &db, int dentist, DeletedClaimOrder order)
{
    std::vector<DeletedClaim> list;
    const db::ResultSet rows = db.query(
        QStringLiteral("SELECT `Claim id`, PatientNu, PSurname, `PFirst Forename`, `Dentist Fees` From `Claim Header` "
                       "Where `Void` = 1 AND `Dentist Name` = ? ORDER BY ")
            + deletedClaimsOrder(order),
        {dentist});
    for (const db::Row row : rows) {
        const QString surname = row.text(u"PSurname").trimmed();
        const QString forename = row.text(u"PFirst Forename").trimmed();
        // The outer trim drops the joining space when one part is empty, so a surname "Smith" with
        // no forename gives "Smith".
        const QString name = order == DeletedClaimOrder::Surname ? surname + QLatin1Char(' ') + forename
                                                                 : forename + QLatin1Char(' ') + surname;
        const qint64 claimNo = row.integer(u"Claim id");
        list.push_back({claimNo, claimNumberText(claimNo), row.int32(u"PatientNu"), name.trimmed(),
                        row.money(u"Dentist Fees").toPlain()});
    }
    return list;
}

} // namespace kest::claims
