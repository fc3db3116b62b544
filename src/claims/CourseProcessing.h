#pragma once

#include "claims/CourseAccount.h"

#include <optional>

namespace kest::practice { struct Services; }

// Processing a course from the course screen: the checks, the user's
// confirmation, the claim number, the course's money on the claim form and on
// the patient's account, and the claim.
namespace kest::claims {

class ClaimForm;

enum class CourseKind { Nhs, Private };

// The course screen's entries that steer processing.
struct ProcessChoices {
    CourseKind kind = CourseKind::Nhs;
    bool paymentOnly = false;           // post the money; no checks, no claim, no number
    bool submissionOnly = false;        // the claim is being sent again
    bool priorApprovalFlagged = false;
    qint64 reSendClaimNo = 0;           // send under this claim number; 0 for the course's own
    std::optional<int> queryIndicator;  // an `sqind` item's number
    Money carePlan;                     // taken off the private fees
};

// The course's money as the course screen shows it, all positive.
struct CourseMoney {
    Money nhsDentistFee;
    Money nhsPatientCharge;
    Money privateDentistFee;
    Money privatePatientCharge;
    Money sundries;
    AccountSides balance;               // the patient's whole account

    Money subTotalDentist() const { return privateDentistFee + nhsDentistFee; }
    Money subTotalPatient() const { return privatePatientCharge + nhsPatientCharge; }
    Money dentistTotal() const { return subTotalDentist() + sundries; }
    Money patientTotal() const { return subTotalPatient() + sundries; }
};

// The course's money after the exemption and cap rules, priced from the
// course's working fee scale (built here). Shows nothing.
CourseMoney courseMoney(const practice::Services &services, CourseAccount &account, const ClaimForm &form,
                        int course);

struct ProcessOutcome {
    bool processed = false;
    qint64 claimNo = 0;                 // the claim's number; 0 without a claim
};

// The Process command. An NHS course must pass processCheck; the user
// confirms (and, for a course whose claim exists, says whether it keeps its
// number) before anything is written. Then, as one piece of work: the form
// takes `submission` 1 and its claim number (a new one unless the claim is
// sent under an existing number), the course is marked processed, the form
// takes the course's fee and charge, the account takes what the course's
// money comes to beyond what its postings already hold (so nothing is ever
// posted twice), the form is saved and the claim made or replaced. Any
// failure, or another workstation processing the course meanwhile, leaves
// every table as it was. A payment-only run and a private course make no
// claim and take no number. `form` takes what was saved.
ProcessOutcome processCourse(const practice::Services &services, CourseAccount &account, ClaimForm &form,
                             int course, const ProcessChoices &choices);

} // namespace kest::claims
