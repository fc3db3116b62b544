#pragma once

#include "core/Money.h"
#include "practice/PrintDocument.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace kest::db { class Database; }
namespace kest::platform { class Prompter; }

// Following the claims after transmission: those still waiting for their
// money, those the schedule paid (matching or under dispute), and the
// accepted payments posted to the patients' accounts.
namespace kest::transmission {

inline const QString DeleteItemsTitle = QStringLiteral("Delete Item(s)");
inline const QString AcceptTitle = QStringLiteral("Accept");

struct ClaimTotals {
    Money fees;      // `Dentist Fees`
    Money charges;   // `Patient Charges`
};

// The scale fees and patient charges of a list of claims, sent or paid.
template <typename Claims>
ClaimTotals totalsOf(const Claims &claims)
{
    ClaimTotals totals;
    for (const auto &claim : claims) {
        totals.fees += claim.scaleFee;
        totals.charges += claim.patientCharge;
    }
    return totals;
}

// ---- claims sent, waiting for payment ----------------------------------------

struct SentClaim {
    int claim = 0;
    QString name;            // surname, two spaces, forename
    QDate buildDate;
    Money scaleFee;
    Money patientCharge;
    QString formType;
    QDate dateSent;
    int buildNo = 0;
    int rpa = 0;
    bool treatmentDetails = false;
    QString type;
    QDate accepted;
};

enum class SentFilter { All, WithMessages };

// The dentist's transmitted claims that were built, by claim number; with
// messages: only those with responses of the authority.
std::vector<SentClaim> sentClaims(db::Database &db, int dentist, SentFilter filter);

// The authority's responses to the claim, newest first.
QStringList responsesOf(db::Database &db, int claim);

// Marks a transmitted claim paid by hand and archives its lines; false when
// it is no longer waiting for payment.
bool markPaid(db::Database &db, int claim);
// Archives every `Report` line of the claims.
void archiveLinesOf(db::Database &db, const QList<int> &claims);
// After "Are you sure?": the claims deleted and their lines archived.
bool deleteSentClaims(db::Database &db, platform::Prompter &prompter, const QList<int> &claims);

practice::PrintDocument sentClaimsDocument(db::Database &db, const std::vector<SentClaim> &claims, const QDate &today);

// ---- reconciling the payment schedule ----------------------------------------

struct PaidClaim {
    int claim = 0;
    QString name;
    Money scaleFee;
    Money patientCharge;
    Money chargeReceived;
    QDate returnDate;
    Money receivedTotal;     // fee and patient charge received
};

// The dentist's claims of the status (paid, or paid with a differing charge), by claim number.
std::vector<PaidClaim> paidClaims(db::Database &db, int dentist, int status);

// The claim's schedule lines not yet archived.
QStringList scheduleLinesOf(db::Database &db, int claim);

// Paid claims put under dispute, and back; answers how many changed.
int disputeClaims(db::Database &db, const QList<int> &claims);
int undisputeClaims(db::Database &db, const QList<int> &claims);
// Paid or disputed claims deleted after the question; false when not confirmed.
bool deletePaidClaims(db::Database &db, platform::Prompter &prompter, const QList<int> &claims);
bool deleteAllPaidClaims(db::Database &db, platform::Prompter &prompter, const QList<int> &claims);

enum class AcceptOutcome { NothingToAccept, Accepted, Declined };

// Posts the received fee of each of the dentist's paid claims to its patient's
// account and marks them accepted, as one piece of work: declining the
// confirmation takes the postings back, and a claim is never posted twice.
AcceptOutcome acceptPayments(db::Database &db, platform::Prompter &prompter, int dentist, const QDate &today);

practice::PrintDocument paidClaimsDocument(db::Database &db, const QString &title, const std::vector<PaidClaim> &claims,
                                           const QDate &today);

} // namespace kest::transmission
