/*
 * Edits a patient's previous address: six address boxes plus a read-only address id, with New,
 * Save and Delete buttons. The id box carries the state: its number is what save and delete send,
 * and save writes back the number it gets. Every database step runs inside tryAction under its own
 * description.
 */
#include "people/ui/PreviousAddressWindow.h"

#include "people/People.h"
#include "people/PreviousAddress.h"
#include "people/ui/FormBoxes.h"
#include "practice/Services.h"
#include "practice/ui/ColumnLimits.h"
#include "practice/ui/DatabaseErrors.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kest::people {

PreviousAddressWindow::PreviousAddressWindow(practice::Services &services, int patientId, QWidget *parent)
    : QDialog(parent), m_services(services), m_patientId(patientId), m_address(std::make_unique<AddressBoxes>(this)),
      m_addressId(new QLineEdit(this))
{
    setObjectName(QStringLiteral("frmPrevAddr"));
    setWindowTitle(QStringLiteral("Previous Address"));
    m_addressId->setObjectName(QStringLiteral("AddressId"));
    // Read-only, unfocusable, frameless and transparent, the id box reads like a label but keeps
    // its object name.
    m_addressId->setReadOnly(true);
    m_addressId->setFocusPolicy(Qt::NoFocus);
    m_addressId->setFrame(false);
    m_addressId->setStyleSheet(QStringLiteral("background: transparent;"));

    auto *form = new QFormLayout;
    m_address->addRowsTo(form);
    form->addRow(QStringLiteral("Address id"), m_addressId);

    const RecordButtons buttons = recordButtons(this);
    connect(buttons.newRecord, &QPushButton::clicked, this, &PreviousAddressWindow::newAddress);
    connect(buttons.save, &QPushButton::clicked, this, &PreviousAddressWindow::save);
    connect(buttons.remove, &QPushButton::clicked, this, &PreviousAddressWindow::deleteAddress);

    auto *patient = new QLabel(this);
    patient->setObjectName(QStringLiteral("PatientName"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(patient);
    layout->addLayout(form);
    layout->addLayout(buttons.row);

    practice::tryAction(m_services, QStringLiteral("previous address"), [&] {
        // Column limits are read inside tryAction because reading them goes to the database.
        m_address->limitTo(practice::ColumnLimits(m_services.db, PeopleTable));
        patient->setText(QStringLiteral("Previous address of <b>%1</b>")
                             .arg(personName(m_services.db, m_patientId).toHtmlEscaped()));
        const PreviousAddress previous = previousAddressOf(m_services.db, m_patientId);
        m_address->setAddress(previous.address);
        // An id of 0 is shown as an empty box; toInt of an empty box gives 0 again in save and
        // deleteAddress.
        m_addressId->setText(previous.addressId != 0 ? QString::number(previous.addressId) : QString());
    });
}

// Defined here, where AddressBoxes is a complete type, which the unique_ptr member needs in order
// to destroy it.
PreviousAddressWindow::~PreviousAddressWindow() = default;

void PreviousAddressWindow::clearBoxes()
{
    m_address->setAddress({});
    m_addressId->clear();
}

void PreviousAddressWindow::newAddress()
{
    practice::tryAction(m_services, QStringLiteral("new previous address"), [this] {
        // The id is fetched first, so the boxes are cleared only once an id has been obtained.
        const int id = nextPayrollId(m_services.db);
        clearBoxes();
        m_addressId->setText(QString::number(id));
        m_address->firstLine()->setFocus();
    });
}

void PreviousAddressWindow::save()
{
    practice::tryAction(m_services, QStringLiteral("save previous address"), [this] {
        // An empty or non-numeric id box gives 0.
        const PreviousAddress previous{m_addressId->text().toInt(), m_address->address()};
        // Shows the id that savePreviousAddress returns; the next save or delete sends that id.
        m_addressId->setText(QString::number(savePreviousAddress(m_services, m_patientId, previous)));
    });
}

void PreviousAddressWindow::deleteAddress()
{
    practice::tryAction(m_services, QStringLiteral("delete previous address"), [this] {
        // With id 0 nothing is deleted, but the boxes are still cleared and the dialog is
        // accepted.
        if (const int id = m_addressId->text().toInt(); id != 0)
            deletePreviousAddress(m_services.db, id);
        clearBoxes();
        accept();
    });
}

} // namespace kest::people
