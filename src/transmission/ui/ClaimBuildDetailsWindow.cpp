/*
 * Shows a read-only dialog of caption and value pairs about how one claim was built, fetched once
 * in the constructor through claimBuildDetails. When there is no build record, one sentence row is
 * shown in place of the pairs.
 */
#include "transmission/ui/ClaimBuildDetailsWindow.h"

#include "claims/ClaimRecords.h"
#include "practice/Services.h"
#include "practice/ui/DatabaseErrors.h"
#include "practice/ui/FormWidgets.h"
#include "transmission/ClaimBuildReview.h"

#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kest::transmission {

ClaimBuildDetailsWindow::ClaimBuildDetailsWindow(practice::Services &services, qint64 claimNo, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmClaimBuildDetails"));
    setWindowTitle(QStringLiteral("Claim Build Details"));
    auto *form = new QFormLayout;
    practice::tryAction(services, QStringLiteral("claim build details"), [&] {
        const auto details = claimBuildDetails(services.db, claimNo);
        if (!details) {
            form->addRow(new QLabel(QStringLiteral("Claim %1 has not been built.").arg(claims::claimNumberText(claimNo)),
                                    this));
            return;
        }
        // Each pair becomes one form row, in the order claimBuildDetails returns them. The value
        // can be selected with the mouse so it can be copied.
        for (const auto &[caption, value] : *details) {
            auto *shown = new QLabel(value, this);
            // The label's object name is the caption with its spaces removed, so a caption such as
            // "File Name" gives "FileName".
            shown->setObjectName(QString(caption).remove(u' '));
            shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
            form->addRow(caption, shown);
        }
    });
    auto *close = practice::namedButton(QStringLiteral("Close"), QStringLiteral("Close"), this);
    close->setDefault(true);
    // Close accepts the dialog. Nothing here is saved, so accepting and rejecting differ only in
    // the result code of exec.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(close, 0, Qt::AlignRight);
}

} // namespace kest::transmission
