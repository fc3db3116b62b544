#pragma once

#include "core/Money.h"
#include "practice/PrintDocument.h"

#include <QDate>
#include <QString>
#include <vector>

namespace kest::db { class Database; }
namespace kest::practice { struct Services; }

// The send window's work for one dentist: its four lists of claims (form
// claims waiting and selected, assessment claims waiting and selected) from
// the working copies `claimheadertemp` and `claimheaderOHAtemp`, moving
// claims between them, deleting, and the checks made on opening.
namespace kest::transmission {

enum class SendList { Waiting, Selected, AssessmentWaiting, AssessmentSelected };

struct SendLine {
    qint64 claimNo = 0;
    QString claimText;      // "000042"
    QString names;          // "Surname  Forename"
    QString type;
    qint64 rpa = 0;
    bool treatmentClaimed = false;
    QDate regDate;
    QDate completionDate;
    QString dentistSurname;
    Money scaleFee;
    Money patientCharges;
};

// Empties the dentist's rows of both working copies and fills them again from `Claim Header`.
void refillSendCopies(db::Database &db, int dentist);
// The claims of one list, by claim number; only versions that may be sent (`ClaimDPB`).
std::vector<SendLine> sendList(db::Database &db, int dentist, SendList list);
Money scaleFeeTotal(const std::vector<SendLine> &lines);

// Moves the claims that are still in the list `from` to the list after (or
// before) it: waiting to selected, selected to waiting, and the same for
// assessments. Answers how many moved.
int moveClaims(db::Database &db, int dentist, const std::vector<qint64> &claims, SendList from);
// Selects every waiting form claim completed more than `days` days before today.
int selectByAge(db::Database &db, int dentist, int days, const QDate &today);
// The days the age selection offers first (`claimNODs`).
int defaultSelectionDays(db::Database &db);
// Deletes the claims (`void` 1) after asking; false when the user says No.
bool deleteClaims(const practice::Services &services, int dentist, const std::vector<qint64> &claims);

// On opening: sent claims that have waited more than 45 days for the
// payment schedule, and assessment appointments due to be claimed.
bool hasOverdueSentClaims(db::Database &db, int dentist, const QDate &today);
int dueAppointments(db::Database &db, int dentist, const QDate &today);
// Puts the due appointments on claims: each joins the dentist's waiting
// assessment claim of its patient, or a new one is made for it.
void claimDueAppointments(db::Database &db, int dentist, const QDate &today);
// The two questions of opening, asked in turn; answers whether the user
// wants the sent claims window.
bool askOnOpening(const practice::Services &services, int dentist);

// The printed build list: the selected claims with the next file's name and totals.
practice::PrintDocument buildListDocument(const practice::Services &services, int dentist);

} // namespace kest::transmission
