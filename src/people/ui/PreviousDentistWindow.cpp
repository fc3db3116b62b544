/*
 * Lists every previous dentist on the left and edits the shown one on the right. Selecting a list
 * entry both shows that dentist and links it to the patient, and the label on top shows the link
 * as read back from the database. m_shownId is the payroll id of the dentist in the boxes and is
 * what save and delete act on. fillList rebuilds the list with signals blocked, so refilling it
 * never links a dentist by itself; only chooseDentist calls linkPreviousDentist.
 */
#include "people/ui/PreviousDentistWindow.h"

#include "people/People.h"
#include "people/ui/FormBoxes.h"
#include "practice/Services.h"
#include "practice/ui/ColumnLimits.h"
#include "practice/ui/DatabaseErrors.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace kest::people {

namespace {

QString listText(const PreviousDentist &dentist)
{
    // The list shows the full name, or the surname when the full name is empty.
    return dentist.fullName.isEmpty() ? dentist.surname : dentist.fullName;
}

} // namespace

PreviousDentistWindow::PreviousDentistWindow(practice::Services &services, int patientId, QWidget *parent)
    : QDialog(parent), m_services(services), m_patientId(patientId), m_list(new QListWidget(this)),
      m_linked(new QLabel(this)), m_title(lineBox(QStringLiteral("Title"), this)),
      m_forenames(lineBox(QStringLiteral("Forenames"), this)), m_surname(lineBox(QStringLiteral("Surname"), this)),
      m_fullName(lineBox(QStringLiteral("FullName"), this)), m_address(std::make_unique<AddressBoxes>(this)),
      m_telephone(lineBox(QStringLiteral("Telephone"), this))
{
    setObjectName(QStringLiteral("frmPrevDentist"));
    setWindowTitle(QStringLiteral("Previous Dentist"));
    m_list->setObjectName(QStringLiteral("Dentists"));
    m_list->setMinimumWidth(240);
    m_linked->setObjectName(QStringLiteral("LinkedDentist"));
    m_title->setMaximumWidth(80);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Title"), m_title);
    form->addRow(QStringLiteral("&Forenames"), m_forenames);
    form->addRow(QStringLiteral("&Surname *"), m_surname);
    form->addRow(QStringLiteral("&Name/Practice *"), m_fullName);
    m_address->addRowsTo(form);
    form->addRow(QStringLiteral("Te&lephone"), m_telephone);
    auto *note = new QLabel(QStringLiteral("Items marked * require data"), this);
    note->setEnabled(false);
    form->addRow(QString(), note);

    auto *columns = new QHBoxLayout;
    columns->addWidget(m_list);
    columns->addLayout(form, 1);

    const RecordButtons buttons = recordButtons(this);
    connect(buttons.newRecord, &QPushButton::clicked, this, &PreviousDentistWindow::newDentist);
    connect(buttons.save, &QPushButton::clicked, this, &PreviousDentistWindow::save);
    connect(buttons.remove, &QPushButton::clicked, this, &PreviousDentistWindow::deleteDentist);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_linked);
    layout->addLayout(columns, 1);
    layout->addLayout(buttons.row);
    resize(720, 420);

    connect(m_list, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        // A null item, which the list reports when its current item is cleared, is ignored.
        if (item)
            chooseDentist(item->data(Qt::UserRole).toInt());
    });
    practice::tryAction(m_services, QStringLiteral("previous dentist"), [this] {
        const practice::ColumnLimits people(m_services.db, PeopleTable);
        people.limit(m_title, QStringLiteral("Title"));
        people.limit(m_forenames, QStringLiteral("Forenames"));
        people.limit(m_surname, QStringLiteral("Surname"));
        // The name/practice box is limited by the "Consult Doctor" column.
        people.limit(m_fullName, QStringLiteral("Consult Doctor"));
        people.limit(m_telephone, QStringLiteral("Telephone No"));
        m_address->limitTo(people);
        const int linked = previousDentistOf(m_services.db, m_patientId);
        fillList(linked);
        // When no dentist is linked or the linked one is not found, an empty PreviousDentist fills
        // the boxes.
        showDentist(previousDentist(m_services.db, linked).value_or(PreviousDentist{}));
        showLinked();
    });
}

PreviousDentistWindow::~PreviousDentistWindow() = default;

void PreviousDentistWindow::fillList(int selectedId)
{
    // Signals are blocked so that setCurrentItem in the loop does not fire currentItemChanged,
    // which would link that dentist to the patient.
    QSignalBlocker quiet(m_list);
    m_list->clear();
    for (const PreviousDentist &dentist : previousDentists(m_services.db)) {
        auto *item = new QListWidgetItem(listText(dentist), m_list);
        item->setData(Qt::UserRole, dentist.payrollId);
        // The entry whose payroll id matches becomes current; fillList(0) selects no entry unless
        // a dentist has id 0.
        if (dentist.payrollId == selectedId)
            m_list->setCurrentItem(item);
    }
}

void PreviousDentistWindow::showDentist(const PreviousDentist &d)
{
    m_shownId = d.payrollId;
    m_title->setText(d.title);
    m_forenames->setText(d.forenames);
    m_surname->setText(d.surname);
    m_fullName->setText(d.fullName);
    m_address->setAddress(d.address);
    m_telephone->setText(d.telephone);
}

PreviousDentist PreviousDentistWindow::dentistFromBoxes() const
{
    // The braced values must follow the order of PreviousDentist's fields, starting with the shown
    // payroll id.
    return {m_shownId,           m_title->text(),      m_forenames->text(), m_surname->text(),
            m_fullName->text(),  m_address->address(), m_telephone->text()};
}

void PreviousDentistWindow::showLinked()
{
    // The link is read back from the database, not from the list selection, so the label shows
    // what is actually stored.
    const int linked = previousDentistOf(m_services.db, m_patientId);
    const std::optional<PreviousDentist> dentist = previousDentist(m_services.db, linked);
    m_linked->setText(QStringLiteral("Previous dentist of <b>%1</b>: %2")
                          .arg(personName(m_services.db, m_patientId).toHtmlEscaped(),
                               dentist ? listText(*dentist).toHtmlEscaped() : QStringLiteral("none")));
}

void PreviousDentistWindow::chooseDentist(int payrollId)
{
    practice::tryAction(m_services, QStringLiteral("choose previous dentist"), [&] {
        const std::optional<PreviousDentist> dentist = previousDentist(m_services.db, payrollId);
        // An unknown payroll id leaves the boxes, the link and the label untouched.
        if (!dentist)
            return;
        showDentist(*dentist);
        // The boxes are filled before the link is written; the label is refreshed after it.
        linkPreviousDentist(m_services.db, m_patientId, payrollId);
        showLinked();
    });
}

void PreviousDentistWindow::newDentist()
{
    {
        // Clearing the selection with signals blocked leaves the patient's current link unchanged.
        QSignalBlocker quiet(m_list);
        m_list->setCurrentItem(nullptr);
    }
    showDentist({});
    m_title->setFocus();
}

void PreviousDentistWindow::save()
{
    practice::tryAction(m_services, QStringLiteral("save previous dentist"), [this] {
        const std::optional<int> saved = savePreviousDentist(m_services, dentistFromBoxes());
        // When nothing was saved, the list and the boxes stay as they are.
        if (!saved)
            return;
        fillList(*saved);
        // Saving also links the saved dentist to the patient, since chooseDentist runs the whole
        // choose path.
        chooseDentist(*saved);
    });
}

void PreviousDentistWindow::deleteDentist()
{
    // With no dentist shown there is nothing to delete.
    if (m_shownId == 0)
        return;
    practice::tryAction(m_services, QStringLiteral("delete previous dentist"), [this] {
        // When deletion does not go ahead, the list and boxes are kept.
        if (!deletePreviousDentist(m_services, m_shownId))
            return;
        // The list is rebuilt with no entry selected, and the label is then read again.
        fillList(0);
        showDentist({});
        showLinked();
    });
}

} // namespace kest::people
