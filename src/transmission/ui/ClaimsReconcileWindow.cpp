/*
 * Splits a dentist's paid claims into two checkable tables, claims with status Paid and claims
 * with status PaidChargeDiffers, each with its own scale fee and patient charge totals. loadClaims
 * refills both parts through fill, which keeps the fetched claims in the part for the totals and
 * for printing. Making a row current in either table lists that claim's schedule lines below.
 * Dispute and Undispute move ticked claims between the two statuses, Delete and Delete All remove
 * claims, and Accept passes the reconciled payments on, and each of these reloads both tables when
 * it has changed something.
 */
#include "transmission/ui/ClaimsReconcileWindow.h"

#include "claims/ClaimRecords.h"
#include "core/DateText.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "practice/Services.h"
#include "practice/ui/DatabaseErrors.h"
#include "practice/ui/FormWidgets.h"
#include "practice/ui/PrintButton.h"
#include "transmission/ui/ClaimLists.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kest::transmission {

namespace {
// Label passed to every practice::tryAction call in this window.
const QString Where = QStringLiteral("claims reconcile");
// Column indexes of both paid tables, in the order paidList gives its captions; fill writes the
// cells in the same order.
enum Column { ClaimColumn, NameColumn, FeeColumn, ChargeColumn, ChargeReceivedColumn, ReturnDateColumn, ReceivedColumn };

// Both tables share these seven captions through claimList.
QTreeWidget *paidList(const QString &name, QWidget *parent)
{
    return claimList(name,
                     {QStringLiteral("Claim No"), QStringLiteral("Name"), QStringLiteral("Scale Fee"),
                      QStringLiteral("Patient Charge"), QStringLiteral("Charge Received"), QStringLiteral("Return Date"),
                      QStringLiteral("Total Received")},
                     parent);
}
} // namespace

ClaimsReconcileWindow::ClaimsReconcileWindow(practice::Services &services, int dentist, QWidget *parent)
    : QDialog(parent), m_services(services), m_dentist(dentist),
      m_reconciled{paidList(QStringLiteral("ListView1"), this), totalLabel(QStringLiteral("ReconciledFees"), this),
                   totalLabel(QStringLiteral("ReconciledCharges"), this), {}},
      m_disputed{paidList(QStringLiteral("ListView2"), this), totalLabel(QStringLiteral("DisputedFees"), this),
                 totalLabel(QStringLiteral("DisputedCharges"), this), {}},
      m_lines(new QListWidget(this))
{
    setObjectName(QStringLiteral("Claims_Reconcile"));
    setWindowTitle(QStringLiteral("Claims Reconcile"));
    m_lines->setObjectName(QStringLiteral("ScheduleLines"));
    m_lines->setWordWrap(true);
    // A current-row change in either table shows the schedule lines of that table's current claim,
    // replacing whatever the other table had put there.
    for (ListPart *part : {&m_reconciled, &m_disputed})
        connect(part->list, &QTreeWidget::currentItemChanged, this,
                [this, list = part->list] { showScheduleLines(list); });

    auto *disputeButton = practice::namedButton(QStringLiteral("D&ispute"), QStringLiteral("Dispute"), this);
    connect(disputeButton, &QPushButton::clicked, this, &ClaimsReconcileWindow::dispute);
    auto *undisputeButton = practice::namedButton(QStringLiteral("&Undispute"), QStringLiteral("Undispute"), this);
    connect(undisputeButton, &QPushButton::clicked, this, &ClaimsReconcileWindow::undispute);
    auto *remove = practice::namedButton(QStringLiteral("&Delete"), QStringLiteral("Delete"), this);
    connect(remove, &QPushButton::clicked, this, &ClaimsReconcileWindow::deleteChosen);
    auto *removeAll = practice::namedButton(QStringLiteral("Delete A&ll"), QStringLiteral("DeleteAll"), this);
    connect(removeAll, &QPushButton::clicked, this, &ClaimsReconcileWindow::deleteAll);
    auto *acceptButton = practice::namedButton(QStringLiteral("&Accept"), QStringLiteral("Accept"), this);
    connect(acceptButton, &QPushButton::clicked, this, &ClaimsReconcileWindow::acceptReconciled);
    auto *printReconciled = new practice::PrintButton(
        services.prompter, [this] { return listToPrint(m_reconciled, QStringLiteral("Claims Reconciled")); }, this);
    printReconciled->setObjectName(QStringLiteral("PrintResult"));
    printReconciled->setText(QStringLiteral("&Print Reconciled"));
    auto *printDisputed = new practice::PrintButton(
        services.prompter, [this] { return listToPrint(m_disputed, QStringLiteral("Claims in Dispute")); }, this);
    printDisputed->setObjectName(QStringLiteral("PrintDisputeDG"));
    printDisputed->setText(QStringLiteral("Print Dispu&ted"));
    auto *close = practice::namedButton(QStringLiteral("Close"), QStringLiteral("Close"), this);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // These buttons do not become the default button when they have focus, so Close stays the
    // dialog's default.
    for (QPushButton *button : {disputeButton, undisputeButton, remove, removeAll, acceptButton})
        button->setAutoDefault(false);

    auto *lists = new QGridLayout;
    // Each part takes two grid rows: first its caption and totals, then its table spanning all
    // five columns in the stretching row.
    const std::pair<ListPart *, const char *> parts[] = {{&m_reconciled, "Reconciled (charge received as claimed)"},
                                                         {&m_disputed, "In dispute (charge received differs)"}};
    int row = 0;
    for (const auto &[part, caption] : parts) {
        lists->addWidget(new QLabel(QString::fromLatin1(caption), this), row, 0);
        lists->addWidget(new QLabel(QStringLiteral("Scale fees"), this), row, 1);
        lists->addWidget(part->feeTotal, row, 2);
        lists->addWidget(new QLabel(QStringLiteral("Patient charges"), this), row, 3);
        lists->addWidget(part->chargeTotal, row, 4);
        lists->addWidget(part->list, row + 1, 0, 1, 5);
        lists->setRowStretch(row + 1, 1);
        row += 2;
    }
    // Column 0 takes the spare width, which pushes the total labels to the right.
    lists->setColumnStretch(0, 1);
    auto *buttons = new QHBoxLayout;
    for (QWidget *button : std::initializer_list<QWidget *>{disputeButton, undisputeButton, remove, removeAll,
                                                            acceptButton, printReconciled, printDisputed})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists, 4);
    layout->addWidget(new QLabel(QStringLiteral("Schedule lines of the claim"), this));
    layout->addWidget(m_lines, 1);
    layout->addLayout(buttons);
    resize(1000, 680);
    loadClaims();
}

void ClaimsReconcileWindow::fill(ListPart &part, int status)
{
    part.list->clear();
    // The fetched claims are kept in the part, so the totals and the print for this table use the
    // same claims that are shown.
    part.claims = paidClaims(m_services.db, m_dentist, status);
    for (const PaidClaim &c : part.claims)
        addClaimRow(part.list, c.claim,
                    {claims::claimNumberText(c.claim), c.name, c.scaleFee.toPlain(), c.patientCharge.toPlain(),
                     c.chargeReceived.toPlain(), toDisplayDate(c.returnDate), c.receivedTotal.toPlain()},
                    {FeeColumn, ChargeColumn, ChargeReceivedColumn, ReceivedColumn});
    const ClaimTotals totals = totalsOf(part.claims);
    showTotal(part.feeTotal, totals.fees);
    showTotal(part.chargeTotal, totals.charges);
    // Columns are sized once all rows are in, and the name column takes what is left.
    fitColumns(part.list, NameColumn);
}

void ClaimsReconcileWindow::loadClaims()
{
    // The schedule lines are cleared because the claim they belonged to may no longer be listed
    // after the reload.
    m_lines->clear();
    practice::tryAction(m_services, Where, [&] {
        // Both statuses are read on each reload, because dispute and undispute move claims from
        // one table to the other.
        fill(m_reconciled, claims::ClaimStatus::Paid);
        fill(m_disputed, claims::ClaimStatus::PaidChargeDiffers);
    });
}

void ClaimsReconcileWindow::showScheduleLines(const QTreeWidget *list)
{
    m_lines->clear();
    // currentClaim gives 0 when there is no current row, and the pane then stays empty.
    if (const int claim = currentClaim(list))
        practice::tryAction(m_services, Where, [&] { m_lines->addItems(scheduleLinesOf(m_services.db, claim)); });
}

void ClaimsReconcileWindow::dispute()
{
    // Only ticks in the reconciled table are disputed; ticks in the disputed table are ignored
    // here.
    practice::tryAction(m_services, Where, [&] { disputeClaims(m_services.db, tickedClaims(m_reconciled.list)); });
    loadClaims();
}

void ClaimsReconcileWindow::undispute()
{
    // Only ticks in the disputed table are undisputed.
    practice::tryAction(m_services, Where, [&] { undisputeClaims(m_services.db, tickedClaims(m_disputed.list)); });
    loadClaims();
}

void ClaimsReconcileWindow::deleteChosen()
{
    // Ticks from both tables are joined. For example, two ticked reconciled claims and one ticked
    // disputed claim give three claim numbers, with the reconciled ones first.
    const QList<int> chosen = tickedClaims(m_reconciled.list) + tickedClaims(m_disputed.list);
    bool deleted = false;
    practice::tryAction(m_services, Where,
                        [&] { deleted = deletePaidClaims(m_services.db, m_services.prompter, chosen); });
    // The tables are reloaded only when deletePaidClaims reports a deletion.
    if (deleted)
        loadClaims();
}

void ClaimsReconcileWindow::deleteAll()
{
    // Every row of both tables is passed, ticked or not.
    const QList<int> all = listedClaims(m_reconciled.list) + listedClaims(m_disputed.list);
    bool deleted = false;
    practice::tryAction(m_services, Where,
                        [&] { deleted = deleteAllPaidClaims(m_services.db, m_services.prompter, all); });
    if (deleted)
        loadClaims();
}

void ClaimsReconcileWindow::acceptReconciled()
{
    practice::tryAction(m_services, Where, [&] {
        // No claim list is passed here: acceptPayments gets the dentist and today's date, and the
        // tables are reloaded afterwards.
        acceptPayments(m_services.db, m_services.prompter, m_dentist, m_services.clock.today());
    });
    loadClaims();
}

std::optional<practice::PrintDocument> ClaimsReconcileWindow::listToPrint(const ListPart &part, const QString &title)
{
    std::optional<practice::PrintDocument> document;
    practice::tryAction(m_services, Where,
                        [&] { document = paidClaimsDocument(m_services.db, title, part.claims, m_services.clock.today()); });
    return document;
}

} // namespace kest::transmission
