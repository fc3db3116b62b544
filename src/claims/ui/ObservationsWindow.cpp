/*
 * Edits the form's free-text Observations and Enclosures in two plain-text boxes, filled from the
 * form when the dialog is built. Nothing reaches the form until OK is pressed. accept() then
 * copies both boxes back with setText and closes. Cancel closes through QDialog::reject and leaves
 * the form unchanged.
 */
#include "claims/ui/ObservationsWindow.h"

#include "claims/ClaimForm.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace kest::claims {

namespace {

QPlainTextEdit *textBox(const QString &column, const ClaimForm &form, QWidget *parent)
{
    auto *box = new QPlainTextEdit(form.text(column), parent);
    box->setObjectName(column);
    // Tab moves the focus instead of typing a tab, so the keyboard can reach the next box and the
    // buttons.
    box->setTabChangesFocus(true);
    return box;
}

} // namespace

ObservationsWindow::ObservationsWindow(ClaimForm &form, QWidget *parent)
    : QDialog(parent), m_form(form), m_observations(textBox(QStringLiteral("Observations"), form, this)),
      m_enclosures(textBox(QStringLiteral("Enclosures"), form, this))
{
    setObjectName(QStringLiteral("frmObservations"));
    setWindowTitle(QStringLiteral("Observations"));
    resize(520, 420);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // OK is wired to the override rather than to QDialog::accept, so the text is copied before the
    // dialog closes.
    connect(buttons, &QDialogButtonBox::accepted, this, &ObservationsWindow::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    auto *observationsLabel = new QLabel(QStringLiteral("&Observations"), this);
    observationsLabel->setBuddy(m_observations);
    layout->addWidget(observationsLabel);
    // The stretch factors 2 and 1 give the observations box two thirds of any extra height.
    layout->addWidget(m_observations, 2);
    auto *enclosuresLabel = new QLabel(QStringLiteral("&Enclosures"), this);
    enclosuresLabel->setBuddy(m_enclosures);
    layout->addWidget(enclosuresLabel);
    layout->addWidget(m_enclosures, 1);
    layout->addWidget(buttons);
}

void ObservationsWindow::accept()
{
    m_form.setText(QStringLiteral("Observations"), m_observations->toPlainText());
    m_form.setText(QStringLiteral("Enclosures"), m_enclosures->toPlainText());
    QDialog::accept();
}

} // namespace kest::claims
