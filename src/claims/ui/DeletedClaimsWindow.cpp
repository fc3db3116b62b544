/*
 * Lists one dentist's deleted claims and restores a claim by its number. The constructor loads the
 * practitioners once into m_dentists and adds their names to the combo in the same order, so a
 * combo index is also an index into m_dentists. Changing the dentist or the order button reruns
 * showClaims(), which rebuilds the tree from deletedClaims(). Picking a row copies its claim
 * number into the number box. undelete() reads only that box, reports what undeleteClaim()
 * returned, then clears the box and relists.
 */
#include "claims/ui/DeletedClaimsWindow.h"

#include "platform/Prompter.h"
#include "practice/Services.h"
#include "practice/ui/DatabaseErrors.h"
#include "practice/ui/FormWidgets.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kest::claims {

namespace {
const QString Title = QStringLiteral("Undelete Claim");
}

DeletedClaimsWindow::DeletedClaimsWindow(practice::Services &services, QWidget *parent)
    : QDialog(parent), m_services(services), m_dentist(new QComboBox(this)), m_order(new QButtonGroup(this)),
      m_list(new QTreeWidget(this)), m_claimNumber(new QLineEdit(this))
{
    setObjectName(QStringLiteral("frmUndeleteClaims"));
    setWindowTitle(QStringLiteral("Deleted Claims"));
    m_dentist->setObjectName(QStringLiteral("Dentist"));
    practice::tryAction(services, QStringLiteral("deleted claims"), [&] { m_dentists = practitioners(services.db); });
    for (const Practitioner &dentist : m_dentists)
        m_dentist->addItem(dentist.showDentist);
    // The signal is connected after the rows are added, because adding the first row of an empty
    // combo makes it current and emits currentIndexChanged; the constructor instead calls
    // showClaims once at its end.
    connect(m_dentist, &QComboBox::currentIndexChanged, this, &DeletedClaimsWindow::showClaims);

    auto *orders = new QHBoxLayout;
    const std::pair<const char *, DeletedClaimOrder> choices[] = {{"Patient &number", DeletedClaimOrder::PatientNumber},
                                                                  {"&Surname", DeletedClaimOrder::Surname},
                                                                  {"&Claim number", DeletedClaimOrder::ClaimNumber}};
    for (const auto &[caption, which] : choices) {
        auto *button = new QRadioButton(QString::fromLatin1(caption), this);
        // Each button's id in the group is its DeletedClaimOrder value as an int, which is what
        // lets order() turn the checked id back into an order.
        button->setObjectName(QStringLiteral("Order%1").arg(int(which)));
        m_order->addButton(button, int(which));
        orders->addWidget(button);
    }
    orders->addStretch();
    // One button starts checked, so checkedId() holds one of the three order values from the first
    // listing on.
    m_order->button(int(DeletedClaimOrder::PatientNumber))->setChecked(true);
    connect(m_order, &QButtonGroup::idClicked, this, &DeletedClaimsWindow::showClaims);

    m_list->setObjectName(QStringLiteral("DeletedClaims"));
    m_list->setHeaderLabels({QStringLiteral("Claim No"), QStringLiteral("Patient No"), QStringLiteral("Patient"),
                             QStringLiteral("Scale Fee")});
    m_list->setRootIsDecorated(false);
    m_list->setAlternatingRowColors(true);
    m_list->header()->setStretchLastSection(false);
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        // clear() in showClaims leaves no current item, so the null case keeps whatever number is
        // already typed.
        if (item)
            m_claimNumber->setText(item->text(0));
    });
    // The press before a double-click makes the row current, so its number is already in the box
    // that undelete reads.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &DeletedClaimsWindow::undelete);

    m_claimNumber->setObjectName(QStringLiteral("ClaimNumber"));
    m_claimNumber->setMaxLength(13);
    auto *undeleteButton = practice::namedButton(QStringLiteral("&Undelete"), QStringLiteral("Undelete"), this);
    connect(undeleteButton, &QPushButton::clicked, this, &DeletedClaimsWindow::undelete);
    connect(m_claimNumber, &QLineEdit::returnPressed, this, &DeletedClaimsWindow::undelete);
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto *top = new QFormLayout;
    top->addRow(QStringLiteral("&Dentist"), m_dentist);
    top->addRow(QStringLiteral("List by"), orders);
    auto *bottom = new QHBoxLayout;
    auto *numberLabel = new QLabel(QStringLiteral("Claim num&ber"), this);
    numberLabel->setBuddy(m_claimNumber);
    bottom->addWidget(numberLabel);
    bottom->addWidget(m_claimNumber);
    bottom->addWidget(undeleteButton);
    bottom->addStretch();
    bottom->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_list, 1);
    layout->addLayout(bottom);
    resize(620, 480);
    showClaims();
}

DeletedClaimOrder DeletedClaimsWindow::order() const
{
    return DeletedClaimOrder(m_order->checkedId());
}

void DeletedClaimsWindow::showClaims()
{
    // Clearing first means that with no dentist, or a failed read, the list is empty rather than
    // showing the previous dentist's claims.
    m_list->clear();
    const int index = m_dentist->currentIndex();
    // The index is -1 when the combo has no rows, for example when no practitioners were loaded.
    if (index < 0)
        return;
    practice::tryAction(m_services, QStringLiteral("deleted claims"), [&] {
        // The index is known to be non-negative here, and it picks the practitioner whose name is
        // the combo's current row.
        for (const DeletedClaim &claim : deletedClaims(m_services.db, m_dentists[size_t(index)].payrollId, order())) {
            auto *item = new QTreeWidgetItem(
                m_list, {claim.claimText, QString::number(claim.patientNo), claim.patientName, claim.scaleFee});
            // Column 3 holds the scale fee; right alignment lines the amounts up.
            item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        }
    });
    m_list->header()->resizeSections(QHeaderView::ResizeToContents);
    // Every column is first sized to its contents, then the patient name column takes the spare
    // width.
    m_list->header()->setSectionResizeMode(2, QHeaderView::Stretch);
}

void DeletedClaimsWindow::undelete()
{
    const QString typed = m_claimNumber->text();
    // If tryAction reports that the action did not complete, the method returns before result is
    // read.
    UndeleteResult result{};
    if (!practice::tryAction(m_services, QStringLiteral("undelete claim"),
                             [&] { result = undeleteClaim(m_services.db, typed); }))
        return;
    platform::Prompter &prompter = m_services.prompter;
    // This case is handled before the number is formatted below, where the result of
    // parseClaimNumber is dereferenced.
    if (result == UndeleteResult::NotANumber) {
        prompter.inform(QStringLiteral("\"%1\" is not a claim number. Please type the number of the claim, "
                                       "for example 1234 or 1,234.").arg(typed),
                        Title, platform::PromptIcon::Warning);
        m_claimNumber->setFocus();
        m_claimNumber->selectAll();
        return;
    }
    // The messages quote the number as claimNumberText formats it, not as it was typed.
    const QString number = claimNumberText(*parseClaimNumber(typed));
    switch (result) {
    case UndeleteResult::Restored:
        prompter.inform(QStringLiteral("Claim %1 has been restored.").arg(number), Title);
        break;
    case UndeleteResult::NotDeleted:
        prompter.inform(QStringLiteral("Claim %1 has not been deleted, so there is nothing to restore. "
                                       "It has been left as it is.").arg(number),
                        Title, platform::PromptIcon::Warning);
        break;
    // Every other result is reported as no deleted claim found.
    default:
        prompter.inform(QStringLiteral("No deleted claim numbered %1 was found.").arg(number), Title);
    }
    // After any outcome but a bad number, the box is cleared and the list reloaded, so a restored
    // claim drops out of it.
    m_claimNumber->clear();
    showClaims();
}

} // namespace kest::claims
