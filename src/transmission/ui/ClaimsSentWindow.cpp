/*
 * Lists one dentist's sent claims with their fee and charge totals and, for the current row, the
 * responses received, and offers marking paid, archiving responses, deleting and printing.
 * loadClaims is the single refill: it replaces m_claims, the tree rows and both totals, and runs
 * from the constructor and after each change. The printout is built from m_claims, so it matches
 * the filter last loaded. The toggle switches m_filter between all claims and those with messages.
 */
#include "transmission/ui/ClaimsSentWindow.h"

#include "claims/ClaimRecords.h"
#include "core/DateText.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "practice/Services.h"
#include "practice/ui/DatabaseErrors.h"
#include "practice/ui/FormWidgets.h"
#include "practice/ui/PrintButton.h"
#include "transmission/ui/ClaimLists.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kest::transmission {

namespace {
// Label passed to every tryAction call in this window.
const QString Where = QStringLiteral("claims sent");
// The toggle's caption names the view a click switches to, so WithMessagesCaption shows while all
// claims are listed.
const QString ShowAllCaption = QStringLiteral("Show &All");
const QString WithMessagesCaption = QStringLiteral("Claims with &Messages");
// Indices of the first five captions; FeeColumn and ChargeColumn go to addClaimRow with the scale
// fee and patient charge texts, NameColumn to fitColumns.
enum Column { ClaimColumn, NameColumn, BuildDateColumn, FeeColumn, ChargeColumn };
} // namespace

ClaimsSentWindow::ClaimsSentWindow(practice::Services &services, int dentist, QWidget *parent)
    : QDialog(parent), m_services(services), m_dentist(dentist),
      m_list(claimList(QStringLiteral("ListView1"),
                       {QStringLiteral("Claim No"), QStringLiteral("Name"), QStringLiteral("Build Date"),
                        QStringLiteral("Scale Fee"), QStringLiteral("Patient Charge"), QStringLiteral("Form"),
                        QStringLiteral("Date Sent"), QStringLiteral("Build No"), QStringLiteral("RPA"),
                        QStringLiteral("TmntClaim"), QStringLiteral("Type"), QStringLiteral("Acceptance Date")},
                       this)),
      m_responses(new QListWidget(this)),
      m_toggle(practice::namedButton(WithMessagesCaption, QStringLiteral("Toggle"), this)),
      m_feeTotal(totalLabel(QStringLiteral("FeeTotal"), this)),
      m_chargeTotal(totalLabel(QStringLiteral("ChargeTotal"), this))
{
    setObjectName(QStringLiteral("Claims_Sent"));
    setWindowTitle(QStringLiteral("Claims Sent"));
    m_responses->setObjectName(QStringLiteral("Responses"));
    m_responses->setWordWrap(true);
    // Changing the current row reloads the responses pane for that claim.
    connect(m_list, &QTreeWidget::currentItemChanged, this, &ClaimsSentWindow::showResponses);
    connect(m_toggle, &QPushButton::clicked, this, &ClaimsSentWindow::toggleFilter);

    auto *paid = practice::namedButton(QStringLiteral("Mark &Paid"), QStringLiteral("MarkPaid"), this);
    connect(paid, &QPushButton::clicked, this, &ClaimsSentWindow::markPaid);
    auto *archive = practice::namedButton(QStringLiteral("A&rchive Messages"), QStringLiteral("Archive"), this);
    connect(archive, &QPushButton::clicked, this, &ClaimsSentWindow::archiveMessages);
    auto *remove = practice::namedButton(QStringLiteral("&Delete"), QStringLiteral("Delete"), this);
    // Delete is not auto-default so Enter on it does not delete; Close is the default and accepts.
    remove->setAutoDefault(false);
    connect(remove, &QPushButton::clicked, this, &ClaimsSentWindow::deleteChosen);
    auto *print = new practice::PrintButton(services.prompter, [this] { return listToPrint(); }, this);
    auto *close = practice::namedButton(QStringLiteral("Close"), QStringLiteral("Close"), this);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto *totals = new QHBoxLayout;
    totals->addWidget(m_toggle);
    totals->addStretch();
    totals->addWidget(new QLabel(QStringLiteral("Scale fees"), this));
    totals->addWidget(m_feeTotal);
    totals->addWidget(new QLabel(QStringLiteral("Patient charges"), this));
    totals->addWidget(m_chargeTotal);
    auto *buttons = new QHBoxLayout;
    for (QWidget *button : std::initializer_list<QWidget *>{paid, archive, remove, print})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    // The claims list gets three parts of extra height to the responses pane's one.
    layout->addWidget(m_list, 3);
    layout->addLayout(totals);
    layout->addWidget(new QLabel(QStringLiteral("Responses to the claim, newest first"), this));
    layout->addWidget(m_responses, 1);
    layout->addLayout(buttons);
    resize(1000, 600);
    loadClaims();
}

void ClaimsSentWindow::loadClaims()
{
    // Both views are emptied first, so rows dropped by the new filter or another change never
    // linger, and no responses show until a row is current again.
    m_list->clear();
    m_responses->clear();
    practice::tryAction(m_services, Where, [&] {
        m_claims = sentClaims(m_services.db, m_dentist, m_filter);
        for (const SentClaim &c : m_claims)
            addClaimRow(m_list, c.claim,
                        {claims::claimNumberText(c.claim), c.name, toDisplayDate(c.buildDate), c.scaleFee.toPlain(),
                         c.patientCharge.toPlain(), c.formType, toDisplayDate(c.dateSent), QString::number(c.buildNo),
                         QString::number(c.rpa), c.treatmentDetails ? QStringLiteral("Yes") : QStringLiteral("No"),
                         c.type, toDisplayDate(c.accepted)},
                        {FeeColumn, ChargeColumn});
        const ClaimTotals totals = totalsOf(m_claims);
        showTotal(m_feeTotal, totals.fees);
        showTotal(m_chargeTotal, totals.charges);
    });
    fitColumns(m_list, NameColumn);
}

void ClaimsSentWindow::toggleFilter()
{
    // Flips between All and WithMessages, sets the caption to name the other view and reloads.
    m_filter = m_filter == SentFilter::All ? SentFilter::WithMessages : SentFilter::All;
    m_toggle->setText(m_filter == SentFilter::All ? WithMessagesCaption : ShowAllCaption);
    loadClaims();
}

void ClaimsSentWindow::showResponses()
{
    m_responses->clear();
    // currentClaim gives 0 when no claim is current, which leaves the pane empty.
    if (const int claim = currentClaim(m_list))
        practice::tryAction(m_services, Where, [&] { m_responses->addItems(responsesOf(m_services.db, claim)); });
}

void ClaimsSentWindow::markPaid()
{
    // With no current claim nothing is done. When markPaid reports false the claim is named in a
    // message, and the list is reloaded either way so it matches the database.
    const int claim = currentClaim(m_list);
    if (claim == 0)
        return;
    bool marked = false;
    practice::tryAction(m_services, Where, [&] { marked = transmission::markPaid(m_services.db, claim); });
    if (!marked)
        m_services.prompter.inform(QStringLiteral("Claim %1 is no longer waiting for payment; the list is shown again.")
                                       .arg(claims::claimNumberText(claim)));
    loadClaims();
}

void ClaimsSentWindow::archiveMessages()
{
    if (const int claim = currentClaim(m_list)) {
        // Archives the responses of the current claim only, passed as a one-element list, then
        // re-reads them; the claims list itself is not reloaded.
        practice::tryAction(m_services, Where, [&] { archiveLinesOf(m_services.db, {claim}); });
        showResponses();
    }
}

void ClaimsSentWindow::deleteChosen()
{
    // Works on every chosen row; deleteSentClaims is given the prompter, and the list is reloaded
    // only when it reports a deletion.
    const QList<int> chosen = chosenClaims(m_list);
    bool deleted = false;
    practice::tryAction(m_services, Where,
                        [&] { deleted = deleteSentClaims(m_services.db, m_services.prompter, chosen); });
    if (deleted)
        loadClaims();
}

std::optional<practice::PrintDocument> ClaimsSentWindow::listToPrint()
{
    std::optional<practice::PrintDocument> document;
    // Prints m_claims as last loaded under the current filter, dated by services.clock.
    practice::tryAction(m_services, Where,
                        [&] { document = sentClaimsDocument(m_services.db, m_claims, m_services.clock.today()); });
    return document;
}

} // namespace kest::transmission
