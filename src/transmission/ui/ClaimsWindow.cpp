/*
 * Lets the user pick a dentist, shows that dentist's contract and performer number, and opens the
 * claims windows for them through the module registry. The dentists are read once in the
 * constructor, and the combo box holds them in the same order, so dentist() turns the combo index
 * into an entry of m_dentists. Transmit and Receive run only after pinChecked accepts the PIN
 * typed for the chosen dentist.
 */
#include "transmission/ui/ClaimsWindow.h"

#include "practice/ModuleRequest.h"
#include "practice/Services.h"
#include "practice/ui/DatabaseErrors.h"
#include "practice/ui/FormWidgets.h"
#include "practice/ui/ModuleRegistry.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kest::transmission {

namespace {
// As long as a PIN the dentists' records hold.
constexpr int PinLength = 20;
} // namespace

ClaimsWindow::ClaimsWindow(practice::Services &services, const practice::ModuleRegistry &modules, QWidget *parent)
    : QDialog(parent), m_services(services), m_modules(modules), m_dentist(new QComboBox(this)),
      m_pin(new QLineEdit(this)), m_contract(new QLabel(this)), m_healthServiceNumber(new QLabel(this))
{
    setObjectName(QStringLiteral("Claims"));
    setWindowTitle(QStringLiteral("Claims"));
    m_dentist->setObjectName(QStringLiteral("Dentist"));
    practice::tryAction(services, QStringLiteral("claims"), [&] { m_dentists = claimDentists(services.db); });
    for (const ClaimDentist &dentist : m_dentists)
        m_dentist->addItem(dentist.shown);
    // Connected after the items are added, so the index set by adding the first item does not call
    // showContract; the constructor calls it itself at the end.
    connect(m_dentist, &QComboBox::currentIndexChanged, this, &ClaimsWindow::showContract);
    m_pin->setObjectName(QStringLiteral("PIN"));
    m_pin->setEchoMode(QLineEdit::Password);
    m_pin->setMaxLength(PinLength);
    m_contract->setObjectName(QStringLiteral("Contract"));
    m_healthServiceNumber->setObjectName(QStringLiteral("HealthServiceNumber"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Dentist"), m_dentist);
    form->addRow(QStringLiteral("Contract"), m_contract);
    form->addRow(QStringLiteral("Performer number"), m_healthServiceNumber);
    form->addRow(QStringLiteral("&PIN"), m_pin);

    // Each window name is passed unchanged to openForDentist, which uses it as the module
    // request's window and as the tryAction label.
    const std::pair<const char *, const char *> openers[] = {
        {"Claims &Send", "Claims_Send"}, {"Claims S&ent", "Claims_Sent"},
        {"Claims &Reconcile", "Claims_Reconcile"}, {"Claims &Messages", "Claims_Messages"},
        {"Earlier &Builds", "ClaimsBuildReport"}};
    auto *buttons = new QGridLayout;
    int place = 0;
    for (const auto &[caption, window] : openers) {
        const QString name = QString::fromLatin1(window);
        auto *button = practice::namedButton(QString::fromLatin1(caption), name, this);
        connect(button, &QPushButton::clicked, this, [this, name] { openForDentist(name); });
        // Two buttons per row: places 0 to 4 fill rows 0, 0, 1, 1, 2 at columns 0, 1, 0, 1, 0;
        // Transmit then takes row 2 column 1 and Receive row 3 column 0.
        buttons->addWidget(button, place / 2, place % 2);
        ++place;
    }
    auto *transmitButton = practice::namedButton(QStringLiteral("&Transmit"), QStringLiteral("Transmit"), this);
    connect(transmitButton, &QPushButton::clicked, this, &ClaimsWindow::transmitClaims);
    auto *receiveButton = practice::namedButton(QStringLiteral("Recei&ve"), QStringLiteral("Receive"), this);
    connect(receiveButton, &QPushButton::clicked, this, &ClaimsWindow::receiveClaims);
    buttons->addWidget(transmitButton, place / 2, place % 2);
    ++place;
    buttons->addWidget(receiveButton, place / 2, place % 2);
    auto *close = practice::namedButton(QStringLiteral("Close"), QStringLiteral("Close"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addWidget(close, 0, Qt::AlignRight);
    showContract();
}

const ClaimDentist *ClaimsWindow::dentist() const
{
    const int index = m_dentist->currentIndex();
    // An empty dentist list leaves the index at -1, giving nullptr, which every caller checks.
    return index < 0 ? nullptr : &m_dentists[size_t(index)];
}

void ClaimsWindow::showContract()
{
    const ClaimDentist *chosen = dentist();
    m_contract->setText(chosen ? chosen->contract : QString());
    m_healthServiceNumber->setText(chosen ? chosen->healthServiceNumber : QString());
    // The PIN is cleared on each change of dentist, so a PIN typed for one dentist is never
    // checked against another.
    m_pin->clear();
}

void ClaimsWindow::openForDentist(const QString &window)
{
    if (const ClaimDentist *chosen = dentist())
        practice::tryAction(m_services, window, [&] {
            practice::ModuleRequest request;
            request.window = window;
            // The window receives the dentist's payroll id, not the combo index.
            request.dentist = chosen->payrollId;
            m_modules.open(m_services, this, request);
        });
}

bool ClaimsWindow::pinChecked()
{
    const ClaimDentist *chosen = dentist();
    if (chosen && checkPin(m_services, m_pin->text(), *chosen))
        return true;
    // On a refused PIN, or with no dentist chosen, focus returns to the PIN box with its text
    // selected so typing replaces it.
    m_pin->setFocus();
    m_pin->selectAll();
    return false;
}

void ClaimsWindow::transmitClaims()
{
    if (pinChecked())
        practice::tryAction(m_services, QStringLiteral("transmit"), [&] { transmit(m_services); });
}

void ClaimsWindow::receiveClaims()
{
    if (pinChecked())
        openForDentist(QStringLiteral("ClaimsReceive"));
}

} // namespace kest::transmission
