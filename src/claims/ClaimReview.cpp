/*
 * Lets the user look through a patient's claims on the patient's own form. The constructor copies
 * the patient's form rows into the temporary table fp17tmp and loads the list of the patient's
 * claims, deleted ones included. Each step copies the chosen claim's columns over the form, and
 * deleting voids the claim shown. `finish` writes the saved form back from fp17tmp and drops the
 * table; the destructor calls it, so the form is restored even if `finish` is never called.
 */
#include "claims/ClaimReview.h"

#include "claims/ClaimFormColumns.h"
#include "claims/ClaimRecords.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/DiagnosticLog.h"
#include "db/TempTables.h"
#include "practice/Services.h"

namespace kest::claims {

namespace {

// Form columns set from the claim shown: the snapshot columns but the form's own key.
QString copyClaimIntoFormStatement()
{
    QStringList assignments;
    for (const QString &claimColumn : snapshotClaimColumns()) {
        const QString formColumn = formColumnOfClaimColumn(claimColumn);
        // Skips "version no", which has no form column, and "id", so the form keeps its own key.
        if (formColumn.isEmpty() || formColumn == QLatin1String("id"))
            continue;
        assignments << QStringLiteral("f.%1 = c.%2").arg(db::quoteIdentifier(formColumn),
                                                           db::quoteIdentifier(claimColumn));
    }
    // Only the claim row named by `Myid` is joined, and it is written over every form row of the
    // patient.
    return QStringLiteral("UPDATE `FP17B Header` f INNER JOIN `Claim Header` c ON c.`Myid` = ? "
                          "SET %1 WHERE f.PatientNu = ?").arg(assignments.join(u", "));
}

QString restoreFormStatement()
{
    QStringList assignments;
    // Every form column except the key is taken back from the copy made when the review started,
    // matched by `id`.
    for (const FormColumn &column : claimFormColumns())
        assignments << QStringLiteral("f.%1 = t.%1").arg(db::quoteIdentifier(column.name));
    return QStringLiteral("UPDATE `FP17B Header` f INNER JOIN fp17tmp t ON t.id = f.id SET %1")
        .arg(assignments.join(u", "));
}

} // namespace

ClaimReview::ClaimReview(practice::Services &services, int patientNo)
    : m_services(services), m_patientNo(patientNo)
{
    db::Database &db = services.db;
    // Dropped first because CREATE ... IF NOT EXISTS would otherwise keep a leftover copy from an
    // earlier review.
    db::dropTemporary(db, db::TempTable::Fp17Tmp);
    db.exec(QStringLiteral("CREATE TEMPORARY TABLE IF NOT EXISTS fp17tmp "
                           "(SELECT * FROM `FP17B Header` where patientNu = ?)"),
            {patientNo});
    for (const db::Row row : db.query(QStringLiteral(
             "select `Claim id`, `PatientNu`, `Treatment HeaderIndex`, `Myid`, `Status`, `void` from `Claim Header` "
             "where `PatientNu` = ? Order By `Claim id`, `Myid`"), {patientNo}))
        m_claims.push_back({row.integer(u"Claim id"), row.int32(u"PatientNu"), row.int32(u"Treatment HeaderIndex"),
                            row.int32(u"Myid"), row.int32(u"Status"), row.flag(u"void")});
}

ClaimReview::~ClaimReview()
{
    // A DbError is logged instead of leaving the destructor.
    try {
        finish();
    } catch (const db::DbError &e) {
        m_services.log.write(QStringLiteral("claim review"), e.message());
    }
}

bool ClaimReview::step(Step step)
{
    if (m_finished)
        return false;
    const std::optional<int> target =
        stepThroughRecords(m_services.prompter, m_position, int(m_claims.size()), step);
    // When there is no target, the claim already shown stays as it is.
    if (!target)
        return false;
    show(*target);
    return true;
}

void ClaimReview::show(int position)
{
    static const QString statement = copyClaimIntoFormStatement();
    m_services.db.exec(statement, {m_claims[size_t(position)].rowId, m_patientNo});
    m_position = position;
}

void ClaimReview::deleteShownClaim()
{
    // A negative position means no claim has been shown yet.
    if (m_finished || m_position < 0)
        return;
    Entry &shown = m_claims[size_t(m_position)];
    deleteClaim(m_services.db, shown.claimNo);
    // The entry stays in the list, only marked deleted, so the positions of the others do not
    // move.
    shown.deleted = true;
}

void ClaimReview::finish()
{
    if (m_finished)
        return;
    static const QString statement = restoreFormStatement();
    db::Database &db = m_services.db;
    db.exec(statement);
    db::dropTemporary(db, db::TempTable::Fp17Tmp);
    // Set only after both statements succeed, so a failed restore runs again when the destructor
    // calls `finish`.
    m_finished = true;
}

} // namespace kest::claims
