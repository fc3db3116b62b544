#pragma once

#include <QString>

namespace kest::practice { struct Services; }

// The checks a claim form passes before its course is processed.
namespace kest::claims {

class ClaimForm;

// What the course screen asks of the checks.
struct CheckChoices {
    bool paymentOnly = false;           // money only: no claim, so nothing to check
    bool priorApprovalFlagged = false;  // the user has flagged prior approval
};

// Process_Ckeck: the form and the course's items checked in order. The first
// check that fails tells the user why and the answer is false; the code checks
// of the claim lines (and in region 1 of the chart's items) all run and each
// tells its own, failing together. Two questions let the user go on: items
// needing prior approval (unless flagged) and, outside region 4, a course
// without oral health advice ("9173"). Names that pass are cleaned on `form`
// (see cleanedName); nothing is written. Reads the connection's `FeeScales`:
// build the course's working fee scale first.
bool processCheck(const practice::Services &services, ClaimForm &form, int course, const CheckChoices &choices);

// Whether a name holds a digit from 1 to 9 ("0" and punctuation pass).
bool nameHasDigit(const QString &name);
// A name as the claim carries it: letters A to Z (accented letters without
// their accents), digits and spaces; hyphens, apostrophes and the rest go.
QString cleanedName(const QString &name);

// Whether the form's six type-of-claim entries make one of the allowed sets.
bool isAllowedTypeOfClaim(const ClaimForm &form);

} // namespace kest::claims
