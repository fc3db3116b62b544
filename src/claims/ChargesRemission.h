#pragma once

#include "core/Money.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace kest::platform { class Prompter; }
namespace kest::practice { struct Services; }

// The patient's remission (exemption) code, worked out from the claim form's
// exemption entries, and what it does to the patient charge.
namespace kest::claims {

class ClaimForm;

// An exemption entry of the claim form and the codes it gives without and
// with evidence of the exemption seen.
struct RemissionEntry {
    QString column;
    int withoutEvidence = 0;
    int withEvidence = 0;
};
// In the order they are tried: of several ticked entries the last one counts.
const std::vector<RemissionEntry> &remissionEntries();

// Partial remission (15 without evidence, 16 with): the patient pays part.
bool isPartialRemissionCode(int code);
// The free examination of region 6 (36 without evidence, 37 with).
bool isWelshExaminationCode(int code);
int welshExaminationCode(bool evidenceSeen);

// The amount in `Partial remission AG3` when it holds one instead of a tick:
// the most the patient pays.
std::optional<Money> partialRemissionAmount(const ClaimForm &form);
// Writes an amount into `Partial remission AG3` ("25.50"), or unticks it when there is none.
void setPartialRemissionAmount(ClaimForm &form, std::optional<Money> amount);

// The charge a patient with this code pays: all of it without a code; with a
// partial remission that holds an amount no more than the amount; with any
// other code, a ticked partial remission among them, nothing.
Money chargeUnderRemission(int code, Money charge, std::optional<Money> partialAmount);
// Whether the code leaves the patient paying part of the charge: a partial
// remission that holds an amount.
bool limitsCharge(int code, std::optional<Money> partialAmount);

// The code the form's entries give, `RemissionEvidence` choosing the column;
// a partial remission amount counts as a tick. Then, each replacing the code
// when it applies: in region 2 a patient aged at least 65 × 365 days on the
// acceptance date (today when the form has none); in region 6 `Part NHS`;
// `Patient under18`. A mother's entry ticked for a male patient is cleared on
// the form instead, and the user told once.
int workOutRemissionCode(ClaimForm &form, platform::Prompter &prompter, int region, const QDate &today);

struct RemissionOutcome {
    int code = 0;
    bool chargeCleared = false;     // an exempt patient's form shows no charge
    bool chargeLimited = false;     // a partial remission amount lowered the charge
};

// Works out the form's code and writes it to the form's row with the mother
// entries cleared for a male patient. An exempt patient's `Patient Charges`
// becomes 0 unless the course records a collected charge ("9162"); a partial
// remission amount lowers it to that amount instead. The written values are
// taken into `form` as stored; its other unsaved entries stay unsaved.
RemissionOutcome setRemissionCode(const practice::Services &services, ClaimForm &form);
// The same for a form as stored; nullopt when there is no such form.
std::optional<RemissionOutcome> setRemissionCode(const practice::Services &services, int formId);

} // namespace kest::claims
