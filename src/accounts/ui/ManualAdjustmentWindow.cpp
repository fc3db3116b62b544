/*
 * A modal dialog that shows a chosen posting read-only and takes the amounts to adjust its patient
 * and dentist figures by, plus a payment method and notes. Accept reads both amounts through
 * readAmount and stops at the first one refused. It then hands everything to postManualAdjustment
 * with today's date. Only a successful post closes the dialog as accepted, and the accounts window
 * treats that as its cue to reload.
 */
#include "accounts/ui/ManualAdjustmentWindow.h"

#include "accounts/AmountEntry.h"
#include "accounts/ManualAdjustment.h"
#include "accounts/PaymentLists.h"
#include "accounts/ui/AccountBoxes.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "practice/Services.h"
#include "practice/ui/DatabaseErrors.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kest::accounts {

namespace {


// A read-only box for one posting field; with click focus only, Tab skips it and moves between the
// editable fields.
QLineEdit *shown(const QString &name, const QString &text, QWidget *parent)
{
    auto *box = new QLineEdit(text, parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::ClickFocus);
    return box;
}

} // namespace

ManualAdjustmentWindow::ManualAdjustmentWindow(practice::Services &services, Posting chosen, QWidget *parent)
    : QDialog(parent), m_services(services), m_chosen(std::move(chosen)),
      m_patientAmount(amountBox(QStringLiteral("PatientAmount"), this)),
      m_dentistAmount(amountBox(QStringLiteral("DentistAmount"), this)), m_method(new QComboBox(this)),
      m_notes(notesBox(QStringLiteral("Notes"), this))
{
    setObjectName(QStringLiteral("frmManAdj"));
    setWindowTitle(ManualAdjustmentTitle);
    m_method->setObjectName(QStringLiteral("Method"));
    // The blank first entry leaves no method chosen by default, and it is the only choice if the
    // method list fails to load.
    m_method->addItem(QString());
    practice::tryAction(services, ManualAdjustmentTitle, [&] { m_method->addItems(paymentMethods(services.db)); });

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Account No"), shown(QStringLiteral("AcctNo"), referenceText(m_chosen.accountHolder), this));
    form->addRow(QStringLiteral("Course Ref"), shown(QStringLiteral("CourseRef"), referenceText(m_chosen.course), this));
    form->addRow(QStringLiteral("Trans Ref"), shown(QStringLiteral("TransRef"), referenceText(m_chosen.typeRef), this));
    form->addRow(QStringLiteral("Item Description"), shown(QStringLiteral("Item"), m_chosen.item, this));
    form->addRow(QStringLiteral("Patient's charges"),
                 shown(QStringLiteral("PatientCharges"), m_chosen.patient.toDisplay(), this));
    form->addRow(QStringLiteral("Dentist's fee"), shown(QStringLiteral("DentistFee"), m_chosen.dentist.toDisplay(), this));
    form->addRow(QStringLiteral("&Adjust patient's charge by"), m_patientAmount);
    form->addRow(QStringLiteral("Adjust &dentist's fee by"), m_dentistAmount);
    form->addRow(QStringLiteral("Payment &method"), m_method);
    form->addRow(QStringLiteral("&Notes"), m_notes);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *accept = buttons->addButton(QStringLiteral("&Accept"), QDialogButtonBox::AcceptRole);
    accept->setObjectName(QStringLiteral("Accept"));
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &ManualAdjustmentWindow::acceptAdjustment);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setMinimumWidth(480);
}

void ManualAdjustmentWindow::acceptAdjustment()
{
    platform::Prompter &prompter = m_services.prompter;
    // Each amount is read in turn. A refused one has already been reported by readAmount, and
    // focus goes back to its box for correction.
    const std::optional<Money> patient =
        readAmount(prompter, m_patientAmount->text(), QStringLiteral("Adjust patient's charge by"), ManualAdjustmentTitle);
    if (!patient) {
        m_patientAmount->setFocus();
        return;
    }
    const std::optional<Money> dentist =
        readAmount(prompter, m_dentistAmount->text(), QStringLiteral("Adjust dentist's fee by"), ManualAdjustmentTitle);
    if (!dentist) {
        m_dentistAmount->setFocus();
        return;
    }
    // Stays empty unless postManualAdjustment returns an id; when it is empty, the dialog stays
    // open with its entries.
    std::optional<int> posted;
    practice::tryAction(m_services, ManualAdjustmentTitle, [&] {
        // Notes are trimmed; the method is the combo's text, which is blank when none was chosen.
        posted = postManualAdjustment(m_services.db, prompter, m_chosen,
                                      {*patient, *dentist, m_method->currentText(), m_notes->text().trimmed()},
                                      m_services.clock.today());
    });
    if (!posted)
        return;
    prompter.inform(QStringLiteral("The manual adjustment has been posted."), ManualAdjustmentTitle);
    // Closing as accepted makes the accounts window reload the patient.
    accept();
}

} // namespace kest::accounts
