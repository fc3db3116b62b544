/*
 * A dialog that lists a patient's claims from a ClaimReview and lets the user step through them
 * and mark one deleted. Each step asks the review to move; only when it reports a move does the
 * formChanged callback run, so the caller can reread the claim form. The list's rows are built
 * once, in the order of claims(), so a row index and the review's position are the same number,
 * and both deleteShownClaim and showPosition rely on that. Closing by any route goes through done,
 * which finishes the review and calls formChanged once more.
 */
#include "claims/ui/ClaimReviewWindow.h"

#include "claims/ClaimRecords.h"
#include "claims/ClaimReview.h"
#include "platform/Prompter.h"
#include "platform/ui/WindowConventions.h"
#include "practice/Services.h"
#include "practice/ui/DatabaseErrors.h"
#include "practice/ui/FormWidgets.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kest::claims {

namespace {

const QString Title = QStringLiteral("Review Claims");

QString stateText(const ClaimReview::Entry &claim)
{
    // A deleted claim shows "Deleted" whatever status it was sent with.
    return claim.deleted ? QStringLiteral("Deleted") : claimStatusText(claim.status);
}

} // namespace

ClaimReviewWindow::ClaimReviewWindow(practice::Services &services, std::unique_ptr<ClaimReview> review,
                                     std::function<void()> formChanged, QWidget *parent)
    : QDialog(parent), m_services(services), m_review(std::move(review)), m_formChanged(std::move(formChanged)),
      m_list(new QTreeWidget(this)), m_position(new QLabel(this))
{
    setObjectName(QStringLiteral("frmClaimReview"));
    setWindowTitle(Title);
    m_list->setObjectName(QStringLiteral("Claims"));
    m_list->setHeaderLabels({QStringLiteral("Claim No"), QStringLiteral("Course"), QStringLiteral("State")});
    m_list->setRootIsDecorated(false);
    // The current claim is marked by bold text in showPosition, not by selection, so selection and
    // focus are turned off.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    // Rows follow claims() one for one; their index is used as the review position later.
    for (const ClaimReview::Entry &claim : m_review->claims())
        new QTreeWidgetItem(m_list, {claimNumberText(claim.claimNo), QString::number(claim.courseId), stateText(claim)});
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_position->setObjectName(QStringLiteral("Position"));

    auto *steps = new QHBoxLayout;
    const std::pair<const char *, Step> buttons[] = {
        {"|<  &First", Step::First}, {"<  &Previous", Step::Previous}, {"&Next  >", Step::Next}, {"&Last  >|", Step::Last}};
    for (const auto &[caption, which] : buttons) {
        auto *button =
            practice::namedButton(QString::fromLatin1(caption), QStringLiteral("Step%1").arg(int(which)), this);
        // The step is copied into the lambda, so each button keeps its own step after the loop
        // ends.
        connect(button, &QPushButton::clicked, this, [this, which = which] { step(which); });
        steps->addWidget(button);
    }
    auto *remove = practice::namedButton(QStringLiteral("&Delete claim"), QStringLiteral("DeleteClaim"), this);
    // Not auto-default, so focusing Delete never makes Enter delete a claim; Enter stays on Close.
    remove->setAutoDefault(false);
    connect(remove, &QPushButton::clicked, this, &ClaimReviewWindow::deleteShownClaim);
    auto *close = practice::namedButton(QStringLiteral("&Close"), QStringLiteral("Close"), this);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(remove);
    bottom->addStretch();
    bottom->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_position);
    layout->addWidget(m_list);
    layout->addLayout(steps);
    layout->addLayout(bottom);
    resize(440, 320);
    // Beside the claim form rather than over it, so the claim shown can be read.
    platform::openBesideParent(this);
    // Moves the review onto the first claim and draws the position, so the dialog never opens with
    // nothing marked.
    step(Step::First);
}

ClaimReviewWindow::~ClaimReviewWindow() = default;

void ClaimReviewWindow::step(Step step)
{
    // formChanged runs only when the review reports it moved; the position is redrawn even if the
    // step failed.
    practice::tryAction(m_services, QStringLiteral("claim review"), [&] {
        if (m_review->step(step))
            m_formChanged();
    });
    showPosition();
}

void ClaimReviewWindow::deleteShownClaim()
{
    const int position = m_review->position();
    // A negative position means the patient has no claims.
    if (position < 0)
        return;
    const ClaimReview::Entry &claim = m_review->claims()[size_t(position)];
    if (claim.deleted
        || !m_services.prompter.askBeforeRemoving(QStringLiteral("Delete claim %1? It can be restored from the deleted claims.")
                                             .arg(claimNumberText(claim.claimNo)),
                                         Title))
        return;
    practice::tryAction(m_services, QStringLiteral("claim review"), [&] { m_review->deleteShownClaim(); });
    // The state text is rebuilt from the entry after the delete, so the row shows whatever the
    // review recorded, including no change if it failed.
    m_list->topLevelItem(position)->setText(2, stateText(claim));
}

void ClaimReviewWindow::showPosition()
{
    const int position = m_review->position();
    const int count = int(m_review->claims().size());
    // For position 1 of 3 claims the label reads "(2 of 3)", because the position is zero-based.
    m_position->setText(position < 0 ? QStringLiteral("No claims for this patient")
                                     : QStringLiteral("Claim %1 (%2 of %3) is on the claim form")
                                           .arg(claimNumberText(m_review->claims()[size_t(position)].claimNo))
                                           .arg(position + 1)
                                           .arg(count));
    // Only the row at the position is bold; with position -1 no row is.
    for (int row = 0; row < count; ++row) {
        QFont font = m_list->topLevelItem(row)->font(0);
        font.setBold(row == position);
        for (int column = 0; column < 3; ++column)
            m_list->topLevelItem(row)->setFont(column, font);
    }
}

void ClaimReviewWindow::done(int result)
{
    // done is reached from Close, Escape and the title-bar close alike. formChanged runs even when
    // finish fails, so the form is reread either way.
    practice::tryAction(m_services, QStringLiteral("claim review"), [&] { m_review->finish(); });
    m_formChanged();
    QDialog::done(result);
}

} // namespace kest::claims
