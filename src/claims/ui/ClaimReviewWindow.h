#pragma once

#include "claims/RecordStepping.h"

#include <QDialog>
#include <functional>
#include <memory>

class QLabel;
class QTreeWidget;

namespace kest::practice { struct Services; }

namespace kest::claims {

class ClaimReview;

// "frmClaimReview": steps through a patient's claims while the claim form
// behind shows each one as it was sent; closing puts the form back.
class ClaimReviewWindow : public QDialog {
    Q_OBJECT
public:
    // `formChanged` is called whenever the patient's form row was rewritten.
    ClaimReviewWindow(practice::Services &services, std::unique_ptr<ClaimReview> review,
                      std::function<void()> formChanged, QWidget *parent = nullptr);
    ~ClaimReviewWindow() override;

    void step(Step step);
    void deleteShownClaim();
    void done(int result) override;

private:
    void showPosition();

    practice::Services &m_services;
    std::unique_ptr<ClaimReview> m_review;
    std::function<void()> m_formChanged;
    QTreeWidget *m_list;
    QLabel *m_position;
};

} // namespace kest::claims
