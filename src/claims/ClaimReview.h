#pragma once

#include "claims/RecordStepping.h"

#include <QtGlobal>
#include <vector>

namespace kest::practice { struct Services; }

namespace kest::claims {

// Looking through a patient's claims on the claim form. The patient's form is
// kept aside in this connection's fp17tmp; each claim shown is copied into the
// form so the claim form screen shows it as it was sent; finishing puts the
// form back exactly as it was.
class ClaimReview {
public:
    struct Entry {
        qint64 claimNo = 0;
        int patientNo = 0;
        int courseId = 0;
        int rowId = 0; // `Myid`
        int status = 0;
        bool deleted = false;
    };

    ClaimReview(practice::Services &services, int patientNo);
    // Finishes the review if the caller did not; a failure then goes to the diagnostic log.
    ~ClaimReview();
    ClaimReview(const ClaimReview &) = delete;
    ClaimReview &operator=(const ClaimReview &) = delete;

    const std::vector<Entry> &claims() const { return m_claims; }
    // The claim on the form; -1 before the first step.
    int position() const { return m_position; }
    // Shows the claim the step lands on; at the ends the user is told so and nothing changes.
    bool step(Step step);
    // Deletes the claim on the form (`void` 1); it stays in the review.
    void deleteShownClaim();
    // Restores the patient's form. Nothing more can be shown afterwards.
    void finish();

private:
    void show(int position);

    practice::Services &m_services;
    int m_patientNo;
    std::vector<Entry> m_claims;
    int m_position = -1;
    bool m_finished = false;
};

} // namespace kest::claims
