/*
 * Lists the general medical practitioners, shows one in editable boxes and links the chosen one to
 * the patient. Every change of the list's current item goes through chooseDoctor, which shows that
 * doctor and also stores the link. For that reason fillList and newDoctor block the list's signals
 * while they repopulate it or clear its selection. m_shownId is set only by showDoctor;
 * doctorFromBoxes saves with it and deleteDoctor removes it. The linked-doctor label is read again
 * from the database after each link or deletion.
 */
#include "medical/ui/DoctorInfoWindow.h"

#include "people/People.h"
#include "people/ui/FormBoxes.h"
#include "platform/Prompter.h"
#include "practice/Services.h"
#include "practice/ui/ColumnLimits.h"
#include "practice/ui/DatabaseErrors.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace kest::medical {

DoctorInfoWindow::DoctorInfoWindow(practice::Services &services, int patient, QWidget *parent)
    : QDialog(parent), m_services(services), m_patient(patient), m_order(new QComboBox(this)),
      m_list(new QListWidget(this)), m_linked(new QLabel(this)),
      m_surgery(people::lineBox(QStringLiteral("Surgery"), this)),
      m_name(people::lineBox(QStringLiteral("DoctorName"), this)),
      m_address1(people::lineBox(QStringLiteral("Address1"), this)),
      m_address2(people::lineBox(QStringLiteral("Address2"), this)),
      m_address3(people::lineBox(QStringLiteral("Address3"), this)),
      m_telephone(people::lineBox(QStringLiteral("Telephone"), this))
{
    setObjectName(QStringLiteral("frmMedicalHistoryDoctorInfo"));
    setWindowTitle(QStringLiteral("General Medical Practitioner"));
    m_order->setObjectName(QStringLiteral("Order"));
    // Each entry carries its DoctorOrder as item data, which fillList reads back. The items are
    // added before the index signal is connected below, so filling the combo does not refill the
    // list.
    m_order->addItem(QStringLiteral("By surgery"), int(DoctorOrder::BySurgery));
    m_order->addItem(QStringLiteral("By doctor's name"), int(DoctorOrder::ByName));
    m_list->setObjectName(QStringLiteral("Doctors"));
    m_list->setMinimumWidth(260);
    m_linked->setObjectName(QStringLiteral("LinkedDoctor"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Surgery *"), m_surgery);
    form->addRow(QStringLiteral("&Doctor's name *"), m_name);
    form->addRow(QStringLiteral("&Address"), m_address1);
    form->addRow(QString(), m_address2);
    form->addRow(QString(), m_address3);
    form->addRow(QStringLiteral("&Telephone"), m_telephone);
    auto *note = new QLabel(QStringLiteral("Items marked * require data"), this);
    note->setEnabled(false);
    form->addRow(QString(), note);

    auto *listColumn = new QVBoxLayout;
    listColumn->addWidget(m_order);
    listColumn->addWidget(m_list, 1);
    auto *columns = new QHBoxLayout;
    columns->addLayout(listColumn);
    columns->addLayout(form, 1);

    const people::RecordButtons buttons = people::recordButtons(this);
    connect(buttons.newRecord, &QPushButton::clicked, this, &DoctorInfoWindow::newDoctor);
    connect(buttons.save, &QPushButton::clicked, this, &DoctorInfoWindow::save);
    connect(buttons.remove, &QPushButton::clicked, this, &DoctorInfoWindow::deleteDoctor);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_linked);
    layout->addLayout(columns, 1);
    layout->addLayout(buttons.row);
    resize(760, 420);

    // Moving through the list, by mouse or by keys, relinks the patient to each doctor reached.
    connect(m_list, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        if (item)
            chooseDoctor(item->data(Qt::UserRole).toInt());
    });
    // Refilling keeps the doctor now in the boxes selected after a change of order.
    connect(m_order, &QComboBox::currentIndexChanged, this,
            [this] { practice::tryAction(m_services, QStringLiteral("practitioners"), [this] { fillList(m_shownId); }); });
    practice::tryAction(m_services, QStringLiteral("general medical practitioner"), [this] {
        // Each box is limited through ColumnLimits by its named column of the people table.
        const practice::ColumnLimits people(m_services.db, people::PeopleTable);
        people.limit(m_surgery, QStringLiteral("Consult Doctor"));
        people.limit(m_name, QStringLiteral("Doctor Name"));
        people.limit(m_address1, QStringLiteral("Doctor Address 1"));
        people.limit(m_address2, QStringLiteral("Doctor Address 2"));
        people.limit(m_address3, QStringLiteral("Doctor Address 3"));
        people.limit(m_telephone, QStringLiteral("Doctor Telephone"));
        const int linked = practitionerOf(m_services.db, m_patient);
        // Selects the patient's current doctor with signals blocked, so opening the window does
        // not relink.
        fillList(linked);
        // A patient with no linked doctor, or linked to one that no longer exists, gets empty
        // boxes.
        showDoctor(generalPractitioner(m_services.db, linked).value_or(GeneralPractitioner{}));
        showLinked();
    });
}

void DoctorInfoWindow::fillList(int selectedId)
{
    // Blocked so that clearing and selecting rows does not fire currentItemChanged and relink the
    // patient.
    QSignalBlocker quiet(m_list);
    m_list->clear();
    for (const GeneralPractitioner &doctor :
         generalPractitioners(m_services.db, DoctorOrder(m_order->currentData().toInt()))) {
        auto *item = new QListWidgetItem(doctor.fullName(), m_list);
        // This payroll id is what the list's handler passes to chooseDoctor.
        item->setData(Qt::UserRole, doctor.payrollId);
        if (doctor.payrollId == selectedId)
            m_list->setCurrentItem(item);
    }
}

void DoctorInfoWindow::showDoctor(const GeneralPractitioner &d)
{
    m_shownId = d.payrollId;
    m_surgery->setText(d.surgery);
    m_name->setText(d.name);
    m_address1->setText(d.address1);
    m_address2->setText(d.address2);
    m_address3->setText(d.address3);
    m_telephone->setText(d.telephone);
}

GeneralPractitioner DoctorInfoWindow::doctorFromBoxes() const
{
    // Carries m_shownId, so a save after showDoctor acts on that doctor, and a save after
    // newDoctor uses the empty doctor's id.
    return {m_shownId,          m_surgery->text(),  m_name->text(),     m_address1->text(),
            m_address2->text(), m_address3->text(), m_telephone->text()};
}

void DoctorInfoWindow::showLinked()
{
    const std::optional<GeneralPractitioner> doctor =
        generalPractitioner(m_services.db, practitionerOf(m_services.db, m_patient));
    // The label renders the <b> markup as rich text, which is why the names are escaped.
    m_linked->setText(QStringLiteral("General medical practitioner of <b>%1</b>: %2")
                          .arg(people::personName(m_services.db, m_patient).toHtmlEscaped(),
                               doctor ? doctor->fullName().toHtmlEscaped() : QStringLiteral("none")));
}

void DoctorInfoWindow::chooseDoctor(int payrollId)
{
    // A payroll id with no doctor behind it changes nothing: the boxes, the link and the label
    // stay as they were.
    practice::tryAction(m_services, QStringLiteral("choose general medical practitioner"), [&] {
        const std::optional<GeneralPractitioner> doctor = generalPractitioner(m_services.db, payrollId);
        if (!doctor)
            return;
        showDoctor(*doctor);
        linkPractitioner(m_services.db, m_patient, payrollId);
        showLinked();
    });
}

void DoctorInfoWindow::newDoctor()
{
    {
        QSignalBlocker quiet(m_list);
        m_list->setCurrentItem(nullptr);
    }
    // Empty boxes and the empty doctor's id, so the next save is built only from what is typed.
    showDoctor({});
    m_surgery->setFocus();
}

void DoctorInfoWindow::save()
{
    practice::tryAction(m_services, QStringLiteral("save general medical practitioner"), [this] {
        // No id back means nothing was saved, and the window stays as it is.
        const std::optional<int> saved = savePractitioner(m_services, doctorFromBoxes());
        if (!saved)
            return;
        fillList(*saved);
        // Saving also shows the saved doctor and links them to the patient. The list is refilled
        // first, with that doctor already selected.
        chooseDoctor(*saved);
        m_services.prompter.inform(QStringLiteral("General medical practitioner saved."),
                                   QStringLiteral("General Medical Practitioner"));
    });
}

void DoctorInfoWindow::deleteDoctor()
{
    // While m_shownId is 0 there is nothing to delete.
    if (m_shownId == 0)
        return;
    practice::tryAction(m_services, QStringLiteral("delete general medical practitioner"), [this] {
        if (!deletePractitioner(m_services, m_shownId))
            return;
        // The list loses its selection and the label is read again, since the deleted doctor may
        // have been the patient's.
        fillList(0);
        showDoctor({});
        showLinked();
    });
}

} // namespace kest::medical
