/*
 * Builds and drives the patient communication details window. A pick list and a surname filter
 * choose the patient, a read-only box shows that patient's personal details, and an editable box
 * holds the communication and recall details. Every way of choosing a patient ends in showPatient,
 * which reloads the labels and the editable boxes and sets m_patientId. That id is the shared
 * state that save, delete and the child windows read. Patient-dependent controls are disabled
 * while the id is 0. Database work is wrapped in practice::tryAction together with a short name
 * for the action.
 */
#include "people/ui/ContactsWindow.h"

#include "core/DateText.h"
#include "people/PatientSearch.h"
#include "people/People.h"
#include "people/ui/FormBoxes.h"
#include "people/ui/HospitalEditWindow.h"
#include "people/ui/PatientPickList.h"
#include "people/ui/PreviousAddressWindow.h"
#include "people/ui/PreviousDentistWindow.h"
#include "people/ui/SearchWindow.h"
#include "platform/ui/WindowConventions.h"
#include "practice/Services.h"
#include "practice/ui/ColumnLimits.h"
#include "practice/ui/DatabaseErrors.h"
#include "practice/ui/FormWidgets.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace kest::people {

namespace {

// Read-only value label. It can be selected with the mouse so its text can be copied, and its
// minimum width keeps a column from collapsing while the label is empty.
QLabel *valueLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setMinimumWidth(200);
    return label;
}

// Creates a Box parented to parent and gives it the object name.
template <typename Box>
Box *namedBox(const QString &name, QWidget *parent)
{
    auto *box = new Box(parent);
    box->setObjectName(name);
    return box;
}

// Item 0 is an empty entry carrying id 0. An id that is not in the list then still shows
// something, and clearing the choice yields 0.
QComboBox *pickBox(db::Database &db, ContactPickList list, const QString &name, QWidget *parent)
{
    auto *box = namedBox<QComboBox>(name, parent);
    box->addItem(QString(), 0);
    for (const PickItem &item : contactPickList(db, list))
        box->addItem(item.text, item.id);
    return box;
}

// findData gives -1 for an id that is not in the list, and qMax turns that into index 0, the empty
// first entry. For example, id 42 with no matching item selects the blank entry.
void choose(QComboBox *box, int id)
{
    box->setCurrentIndex(qMax(0, box->findData(id)));
}

// The empty entry carries 0, and toInt of an invalid QVariant is also 0, so "no choice" always
// reads as 0.
int chosenId(const QComboBox *box)
{
    return box->currentData().toInt();
}

} // namespace

// m_pick is created in the initialiser list because the label buddy and the connect in the body
// need it.
ContactsWindow::ContactsWindow(practice::Services &services, int patientId, QWidget *parent)
    : QWidget(parent, Qt::Window), m_services(services), m_pick(new PatientPickList(services.db, PatientListModel::Order::ByName, this))
{
    setObjectName(QStringLiteral("frmContacts"));
    setWindowTitle(QStringLiteral("Patient Communication Details"));

    auto *pickRow = new QHBoxLayout;
    auto *pickLabel = new QLabel(QStringLiteral("&Patient:"), this);
    // The label's & mnemonic makes Alt+P move focus to the pick list through the buddy.
    pickLabel->setBuddy(m_pick);
    pickRow->addWidget(pickLabel);
    pickRow->addWidget(m_pick, 1);

    auto *details = new QVBoxLayout;
    details->addWidget(buildPatientBox());
    details->addWidget(buildCommunicationBox());
    details->addStretch(1);

    auto *columns = new QHBoxLayout;
    columns->addWidget(buildFilter());
    columns->addLayout(details, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(pickRow);
    layout->addLayout(columns, 1);
    layout->addLayout(buildButtons());

    connect(m_pick, &PatientPickList::patientChosen, this, &ContactsWindow::showPatient);
    platform::closeOnEscape(this);
    // Runs last, once every widget exists, because showPatient writes to all the labels, boxes and
    // buttons. A patientId of 0 leaves the window empty with the patient controls disabled.
    showPatient(patientId);
}

QWidget *ContactsWindow::buildFilter()
{
    auto *panel = new QWidget(this);
    auto *letters = new QGridLayout;
    letters->setSpacing(2);
    m_letters = new QButtonGroup(this);
    // Exclusive, so at most one letter is checked at a time.
    m_letters->setExclusive(true);
    // Makes 26 buttons, A to Z, nine per row: button i goes to row i / 9 and column i % 9. For
    // example, Z (i = 25) lands at row 2, column 7.
    for (int i = 0; i < 26; ++i) {
        auto *letter = practice::namedButton(QString(QChar(u'A' + i)), QStringLiteral("Surname_Filter"), panel);
        letter->setCheckable(true);
        letter->setFixedSize(26, 24);
        // TabFocus only, so clicking a letter leaves keyboard focus where it was.
        letter->setFocusPolicy(Qt::TabFocus);
        m_letters->addButton(letter, i);
        letters->addWidget(letter, i / 9, i % 9);
    }
    // A letter click also writes the letter into the prefix box, so the box always shows the
    // filter in use.
    connect(m_letters, &QButtonGroup::idClicked, this, [this](int id) {
        const QString prefix = m_letters->button(id)->text().trimmed();
        m_prefix->setText(prefix);
        filterSurnames(prefix);
    });

    m_prefix = namedBox<QLineEdit>(QStringLiteral("SurnamePrefix"), panel);
    m_prefix->setPlaceholderText(QStringLiteral("Surname starts with"));
    m_prefix->setClearButtonEnabled(true);
    // The prefix box is limited by the Surname column of PeopleTable.
    practice::ColumnLimits(m_services.db, PeopleTable).limit(m_prefix, QStringLiteral("Surname"));
    connect(m_prefix, &QLineEdit::returnPressed, this, [this] {
        // A typed prefix replaces the letter filter, so the checked letter is cleared. An
        // exclusive group will not let its checked button be unchecked, so exclusivity is turned
        // off around setChecked(false).
        if (QAbstractButton *checked = m_letters->checkedButton()) {
            m_letters->setExclusive(false);
            checked->setChecked(false);
            m_letters->setExclusive(true);
        }
        filterSurnames(m_prefix->text().trimmed());
    });
    m_count = valueLabel(QStringLiteral("SurnameCount"), panel);
    m_count->setMinimumWidth(60);
    m_count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *prefixRow = new QHBoxLayout;
    prefixRow->addWidget(m_prefix, 1);
    prefixRow->addWidget(m_count);

    m_surnames = namedBox<QListWidget>(QStringLiteral("SurnameList"), panel);
    m_surnames->setUniformItemSizes(true);
    // item is null when the list loses its current item, and the guard skips that case.
    connect(m_surnames, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        if (item)
            showPatient(item->data(Qt::UserRole).toInt());
    });

    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(letters);
    layout->addLayout(prefixRow);
    layout->addWidget(m_surnames, 1);
    // Wide enough for the nine letter columns: 9 × (26 px button + 2 px spacing) + 4 = 256 px.
    panel->setFixedWidth(9 * 28 + 4);
    return panel;
}

QGroupBox *ContactsWindow::buildPatientBox()
{
    auto *box = new QGroupBox(QStringLiteral("Patient"), this);
    m_name = valueLabel(QStringLiteral("PatientName"), box);
    // Only the name label is bold; it copies the label's own font so the size and family stay
    // unchanged.
    QFont bold = m_name->font();
    bold.setBold(true);
    m_name->setFont(bold);
    m_born = valueLabel(QStringLiteral("DateOfBirth"), box);
    m_address = valueLabel(QStringLiteral("Address"), box);
    m_telephone = valueLabel(QStringLiteral("Telephone"), box);
    m_mobile = valueLabel(QStringLiteral("Mobile"), box);
    m_business = valueLabel(QStringLiteral("BusinessNo"), box);
    m_fax = valueLabel(QStringLiteral("Fax"), box);
    m_email = valueLabel(QStringLiteral("EMail"), box);
    m_dentist = valueLabel(QStringLiteral("Dentist"), box);

    auto *left = new QFormLayout;
    left->addRow(QStringLiteral("Name:"), m_name);
    left->addRow(QStringLiteral("Date of birth:"), m_born);
    left->addRow(QStringLiteral("Address:"), m_address);
    left->addRow(QStringLiteral("Dentist:"), m_dentist);
    auto *right = new QFormLayout;
    right->addRow(QStringLiteral("Telephone:"), m_telephone);
    right->addRow(QStringLiteral("Mobile:"), m_mobile);
    right->addRow(QStringLiteral("Business:"), m_business);
    right->addRow(QStringLiteral("Fax:"), m_fax);
    right->addRow(QStringLiteral("E-mail:"), m_email);
    auto *layout = new QHBoxLayout(box);
    layout->addLayout(left, 1);
    layout->addSpacing(16);
    layout->addLayout(right, 1);
    return box;
}

QGroupBox *ContactsWindow::buildCommunicationBox()
{
    db::Database &db = m_services.db;
    // Kept as a member so showPatient can enable or disable every communication box at once.
    m_communication = new QGroupBox(QStringLiteral("Communication and recall"), this);
    QWidget *box = m_communication;
    m_accountNo = namedBox<QLineEdit>(QStringLiteral("AccountNo"), box);
    m_mailDay = namedBox<QLineEdit>(QStringLiteral("MailDay"), box);
    m_day = namedBox<QLineEdit>(QStringLiteral("Day"), box);
    m_department = pickBox(db, ContactPickList::Department, QStringLiteral("Department"), box);
    m_organisation = pickBox(db, ContactPickList::Organisation, QStringLiteral("Organisation"), box);
    m_category = pickBox(db, ContactPickList::Category, QStringLiteral("Category"), box);
    m_position = pickBox(db, ContactPickList::Position, QStringLiteral("Position"), box);
    m_directLine = namedBox<QLineEdit>(QStringLiteral("DirectLine"), box);
    m_directFax = namedBox<QLineEdit>(QStringLiteral("DirectFax"), box);
    m_lastMail = dateBox(m_services, QStringLiteral("LastMail"), box);
    m_campaign = namedBox<NumberBox>(QStringLiteral("Campaign"), box);
    m_recallLevel = namedBox<NumberBox>(QStringLiteral("RecallLevel"), box);
    m_recallFrequency = namedBox<NumberBox>(QStringLiteral("RecallFrequency"), box);
    m_lastVisit = dateBox(m_services, QStringLiteral("LastVisit"), box);
    // Only the five text boxes are limited by their tblContacts2 columns; the combo, date and
    // number boxes are not.
    const practice::ColumnLimits contacts(db, QStringLiteral("tblContacts2"));
    contacts.limit(m_accountNo, QStringLiteral("Account No"));
    contacts.limit(m_mailDay, QStringLiteral("Mail/Day"));
    contacts.limit(m_day, QStringLiteral("Day"));
    contacts.limit(m_directLine, QStringLiteral("Direct Line"));
    contacts.limit(m_directFax, QStringLiteral("Direct Fax"));

    auto *left = new QFormLayout;
    left->addRow(QStringLiteral("Category *"), m_category);
    left->addRow(QStringLiteral("Position *"), m_position);
    left->addRow(QStringLiteral("Department"), m_department);
    left->addRow(QStringLiteral("Organisation"), m_organisation);
    left->addRow(QStringLiteral("Account No"), m_accountNo);
    left->addRow(QStringLiteral("Direct line"), m_directLine);
    left->addRow(QStringLiteral("Direct fax"), m_directFax);
    auto *right = new QFormLayout;
    right->addRow(QStringLiteral("Recall frequency"), m_recallFrequency);
    right->addRow(QStringLiteral("Recall level"), m_recallLevel);
    right->addRow(QStringLiteral("Last visit"), m_lastVisit);
    right->addRow(QStringLiteral("Last mail"), m_lastMail);
    right->addRow(QStringLiteral("Mail/Day"), m_mailDay);
    right->addRow(QStringLiteral("Day"), m_day);
    right->addRow(QStringLiteral("Campaign"), m_campaign);
    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addSpacing(16);
    columns->addLayout(right, 1);
    auto *note = new QLabel(QStringLiteral("Items marked * must be entered"), box);
    // The note is disabled so it draws greyed, as a hint rather than a value.
    note->setEnabled(false);
    auto *layout = new QVBoxLayout(box);
    layout->addLayout(columns);
    layout->addWidget(note);
    return m_communication;
}

QLayout *ContactsWindow::buildButtons()
{
    // Buttons that act on the shown patient are collected in m_patientButtons so showPatient can
    // enable them together. Find and Close stay enabled at all times.
    auto button = [this](const QString &caption, const QString &name, bool needsPatient) {
        auto *b = practice::namedButton(caption, name, this);
        if (needsPatient)
            m_patientButtons << b;
        return b;
    };
    QPushButton *previousAddress = button(QStringLiteral("Previous &Address..."), QStringLiteral("PreviousAddress"), true);
    QPushButton *previousDentist = button(QStringLiteral("Previous &Dentist..."), QStringLiteral("PreviousDentist"), true);
    QPushButton *recall = button(QStringLiteral("&Recall Details..."), QStringLiteral("RecallDetails"), true);
    QPushButton *find = button(QStringLiteral("&Find..."), QStringLiteral("Find"), false);
    QPushButton *save = button(QStringLiteral("&Save"), QStringLiteral("Save"), true);
    QPushButton *remove = button(QStringLiteral("De&lete"), QStringLiteral("Delete"), true);
    QPushButton *close = button(QStringLiteral("&Close"), QStringLiteral("Close"), false);
    connect(previousAddress, &QPushButton::clicked, this, &ContactsWindow::openForPatient<PreviousAddressWindow>);
    connect(previousDentist, &QPushButton::clicked, this, &ContactsWindow::openForPatient<PreviousDentistWindow>);
    connect(recall, &QPushButton::clicked, this, &ContactsWindow::openForPatient<HospitalEditWindow>);
    // The search window is parented to this window's parent, not to this window, so it is not
    // destroyed with it. WA_DeleteOnClose frees it when it is closed.
    connect(find, &QPushButton::clicked, this, [this] {
        auto *search = new SearchWindow(m_services, parentWidget());
        search->setAttribute(Qt::WA_DeleteOnClose);
        search->show();
    });
    connect(save, &QPushButton::clicked, this, &ContactsWindow::save);
    connect(remove, &QPushButton::clicked, this, &ContactsWindow::deleteDetails);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto *row = new QHBoxLayout;
    for (QPushButton *b : {previousAddress, previousDentist, recall, find})
        row->addWidget(b);
    row->addStretch(1);
    for (QPushButton *b : {save, remove, close})
        row->addWidget(b);
    return row;
}

// Opens Window for the current patient through open(), which makes it window-modal. Window must
// take (Services&, int, QWidget*) and emit QDialog's finished signal. When it finishes,
// showPatient reloads the same patient, so changes made in that window show here.
template <typename Window>
void ContactsWindow::openForPatient()
{
    auto *window = new Window(m_services, m_patientId, this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    connect(window, &QDialog::finished, this, [this] { showPatient(m_patientId); });
    window->open();
}

void ContactsWindow::showPatient(int payrollId)
{
    practice::tryAction(m_services, QStringLiteral("patient communication details"), [&] {
        // An id of 0 skips the lookup. An id with no patient row also ends as 0, so m_patientId is
        // always either a found patient or 0.
        const std::optional<PatientDetails> patient = payrollId != 0 ? patientDetails(m_services.db, payrollId)
                                                                     : std::nullopt;
        m_patientId = patient ? payrollId : 0;
        // Keeps the pick list in step with whichever path chose the patient, whether the filter
        // list, a child window or the constructor.
        m_pick->setPayrollId(m_patientId);
        // A default PatientDetails clears every label when there is no patient.
        const PatientDetails p = patient.value_or(PatientDetails{});
        // simplified() removes the gaps that an empty title or forename leaves. For example, "",
        // "Ann" and "Lee" join to " Ann Lee" and show as "Ann Lee".
        m_name->setText(QStringList{p.title, p.forenames, p.surname}.join(u' ').simplified());
        m_born->setText(toDisplayDate(p.dateOfBirth));
        // One address part per line; lines() has already dropped the blank parts.
        m_address->setText(p.address.lines().join(u'\n'));
        m_telephone->setText(p.telephone);
        m_mobile->setText(p.mobile);
        m_business->setText(p.businessNo);
        m_fax->setText(p.fax);
        m_email->setText(p.email);
        // dentistName is only called for a non-zero id.
        m_dentist->setText(p.dentistId != 0 ? dentistName(m_services.db, p.dentistId) : QString());
        showContactDetails();
    });
    // Runs after tryAction and uses whatever m_patientId it left.
    m_communication->setEnabled(m_patientId != 0);
    for (QPushButton *button : m_patientButtons)
        button->setEnabled(m_patientId != 0);
}

void ContactsWindow::showContactDetails()
{
    // With no patient, the boxes are reset from a default ContactDetails, so nothing from the
    // previous patient stays on screen.
    const ContactDetails c = m_patientId != 0 ? contactDetailsOf(m_services.db, m_patientId) : ContactDetails{};
    m_accountNo->setText(c.accountNo);
    m_mailDay->setText(c.mailDay);
    m_day->setText(c.day);
    choose(m_department, c.departmentId);
    choose(m_organisation, c.organisationId);
    choose(m_category, c.categoryId);
    choose(m_position, c.positionId);
    m_directLine->setText(c.directLine);
    m_directFax->setText(c.directFax);
    m_lastMail->setDate(c.lastMail);
    m_campaign->setNumber(c.campaignId);
    m_recallLevel->setNumber(c.recallLevel);
    m_recallFrequency->setNumber(c.recallFrequency);
    m_lastVisit->setDate(c.lastVisit);
}

void ContactsWindow::filterSurnames(const QString &prefix)
{
    practice::tryAction(m_services, QStringLiteral("surname filter"), [&] {
        const std::vector<SurnameEntry> entries = surnamesStartingWith(m_services.db, prefix);
        // Signals are blocked so that clearing and refilling the list does not emit
        // currentItemChanged and switch to another patient.
        QSignalBlocker quiet(m_surnames);
        m_surnames->clear();
        for (const SurnameEntry &entry : entries) {
            auto *item = new QListWidgetItem(
                QStringLiteral("%1, %2  (%3)").arg(entry.surname, entry.forenames).arg(entry.payrollId), m_surnames);
            item->setData(Qt::UserRole, entry.payrollId);
        }
        // The number of matches is shown in brackets, for example [12].
        m_count->setText(QStringLiteral("[%1]").arg(entries.size()));
    });
}

ContactDetails ContactsWindow::detailsFromBoxes() const
{
    ContactDetails c;
    // Texts are passed on as typed; any trimming is left to saveContactDetails.
    c.accountNo = m_accountNo->text();
    c.mailDay = m_mailDay->text();
    c.day = m_day->text();
    c.departmentId = chosenId(m_department);
    c.organisationId = chosenId(m_organisation);
    c.categoryId = chosenId(m_category);
    c.positionId = chosenId(m_position);
    c.directLine = m_directLine->text();
    c.directFax = m_directFax->text();
    c.lastMail = m_lastMail->date();
    // Empty number boxes give nullopt, while empty combos give 0 through chosenId.
    c.campaignId = m_campaign->number();
    c.recallLevel = m_recallLevel->number();
    c.recallFrequency = m_recallFrequency->number();
    c.lastVisit = m_lastVisit->date();
    return c;
}

void ContactsWindow::save()
{
    // Saving needs a shown patient and a successful commitDates for both date boxes; otherwise
    // nothing is written.
    if (m_patientId == 0 || !practice::commitDates({m_lastMail, m_lastVisit}))
        return;
    practice::tryAction(m_services, QStringLiteral("save communication details"),
                        [this] { saveContactDetails(m_services, m_patientId, detailsFromBoxes()); });
}

void ContactsWindow::deleteDetails()
{
    if (m_patientId == 0)
        return;
    practice::tryAction(m_services, QStringLiteral("delete communication details"), [this] {
        // The boxes are reloaded from the database only when deleteContactDetails reports a
        // delete.
        if (deleteContactDetails(m_services, m_patientId))
            showContactDetails();
    });
}

} // namespace kest::people
