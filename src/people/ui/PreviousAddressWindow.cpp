#include "people/ui/PreviousAddressWindow.h"

#include "people/People.h"
#include "people/PreviousAddress.h"
#include "shell/Services.h"
#include "shell/ui/DatabaseErrors.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kest::people {

namespace {

QLineEdit *addressBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(100);
    box->setMinimumWidth(280);
    return box;
}

} // namespace

PreviousAddressWindow::PreviousAddressWindow(shell::Services &services, int patientId, QWidget *parent)
    : QDialog(parent), m_services(services), m_patientId(patientId),
      m_address1(addressBox(QStringLiteral("Address1"), this)), m_address2(addressBox(QStringLiteral("Address2"), this)),
      m_address3(addressBox(QStringLiteral("Address3"), this)), m_town(addressBox(QStringLiteral("Town"), this)),
      m_county(addressBox(QStringLiteral("County"), this)), m_postCode(addressBox(QStringLiteral("PostCode"), this)),
      m_addressId(addressBox(QStringLiteral("AddressId"), this))
{
    setObjectName(QStringLiteral("frmPrevAddr"));
    setWindowTitle(QStringLiteral("Previous Address"));
    m_postCode->setMaxLength(20);
    m_postCode->setMinimumWidth(100);
    m_addressId->setReadOnly(true);
    m_addressId->setFocusPolicy(Qt::NoFocus);
    m_addressId->setFrame(false);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Street &1"), m_address1);
    form->addRow(QStringLiteral("Street &2"), m_address2);
    form->addRow(QStringLiteral("Street &3"), m_address3);
    form->addRow(QStringLiteral("&Town"), m_town);
    form->addRow(QStringLiteral("C&ounty"), m_county);
    form->addRow(QStringLiteral("&Post code"), m_postCode);
    form->addRow(QStringLiteral("Address id"), m_addressId);

    auto *newButton = new QPushButton(QStringLiteral("&New"), this);
    auto *save = new QPushButton(QStringLiteral("&Save"), this);
    auto *remove = new QPushButton(QStringLiteral("&Delete"), this);
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    newButton->setObjectName(QStringLiteral("New"));
    save->setObjectName(QStringLiteral("Save"));
    remove->setObjectName(QStringLiteral("Delete"));
    close->setObjectName(QStringLiteral("Close"));
    save->setDefault(true);
    connect(newButton, &QPushButton::clicked, this, &PreviousAddressWindow::newAddress);
    connect(save, &QPushButton::clicked, this, &PreviousAddressWindow::save);
    connect(remove, &QPushButton::clicked, this, &PreviousAddressWindow::deleteAddress);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(newButton);
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(remove);
    buttons->addWidget(close);

    auto *patient = new QLabel(this);
    patient->setObjectName(QStringLiteral("PatientName"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(patient);
    layout->addLayout(form);
    layout->addLayout(buttons);

    shell::guarded(m_services, QStringLiteral("previous address"), [&] {
        patient->setText(QStringLiteral("Previous address of <b>%1</b>")
                             .arg(personName(m_services.db, m_patientId).toHtmlEscaped()));
        const PreviousAddress address = previousAddressOf(m_services.db, m_patientId);
        m_address1->setText(address.address1);
        m_address2->setText(address.address2);
        m_address3->setText(address.address3);
        m_town->setText(address.town);
        m_county->setText(address.county);
        m_postCode->setText(address.postCode);
        m_addressId->setText(address.addressId != 0 ? QString::number(address.addressId) : QString());
    });
}

void PreviousAddressWindow::clearBoxes()
{
    for (QLineEdit *box : {m_address1, m_address2, m_address3, m_town, m_county, m_postCode, m_addressId})
        box->clear();
}

void PreviousAddressWindow::newAddress()
{
    shell::guarded(m_services, QStringLiteral("new previous address"), [this] {
        const int id = nextPayrollId(m_services.db);
        clearBoxes();
        m_addressId->setText(QString::number(id));
        m_address1->setFocus();
    });
}

void PreviousAddressWindow::save()
{
    shell::guarded(m_services, QStringLiteral("save previous address"), [this] {
        const PreviousAddress address{m_addressId->text().toInt(), m_address1->text(), m_address2->text(),
                                      m_address3->text(), m_town->text(), m_county->text(), m_postCode->text()};
        m_addressId->setText(QString::number(savePreviousAddress(m_services, m_patientId, address)));
    });
}

void PreviousAddressWindow::deleteAddress()
{
    shell::guarded(m_services, QStringLiteral("delete previous address"), [this] {
        if (const int id = m_addressId->text().toInt(); id != 0)
            deletePreviousAddress(m_services.db, id);
        clearBoxes();
        accept();
    });
}

} // namespace kest::people
