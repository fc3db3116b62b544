/*
 * Edits the patient details held on a claim form, and can add a new patient. m_editing is the
 * working copy: the FormBinding writes each box's edits into it and refresh() shows it. m_form
 * holds the form last saved, and its presence decides whether the dialog ends as accepted.
 * Choosing another patient, starting a new one or closing first settles the working copy: the
 * entries are checked, age checks run and the form is saved; for a new patient, the user is asked
 * instead. m_newPatient marks a blank form not yet added, and m_closing lets a close that already
 * saved pass closeEvent.
 */
#include "claims/ui/PatientInformationWindow.h"

#include "claims/AgeChecks.h"
#include "claims/NewPatient.h"
#include "claims/ui/FormBinding.h"
#include "db/Database.h"
#include "people/NhsNumber.h"
#include "people/People.h"
#include "people/ui/PatientPickList.h"
#include "platform/Clock.h"
#include "platform/Prompter.h"
#include "practice/PracticeSettings.h"
#include "practice/Services.h"
#include "practice/Session.h"
#include "practice/ui/DatabaseErrors.h"
#include "practice/ui/FormWidgets.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kest::claims {

namespace {

const QString Title = QStringLiteral("Patient Details");

// The list starts with an empty entry standing for none; every other entry stores the same text it
// shows.
std::vector<std::pair<QString, QString>> listEntries(db::Database &db, const QString &item)
{
    std::vector<std::pair<QString, QString>> entries{{QString(), QString()}};
    for (const practice::GlobalListEntry &e : practice::getGlobalList(db, item))
        entries.emplace_back(e.text, e.text);
    return entries;
}

// Each entry shows the group's caption but stores its code, so the form holds the code.
std::vector<std::pair<QString, QString>> ethnicGroups(db::Database &db)
{
    std::vector<std::pair<QString, QString>> entries{{QString(), QString()}};
    for (const people::EthnicGroup &group : people::ethnicGroups(db))
        entries.emplace_back(group.caption, group.code);
    return entries;
}

QString patientHeading(const ClaimForm &form)
{
    return QStringLiteral("Patient %1: %2").arg(form.patientNo()).arg(patientName(form));
}

} // namespace

PatientInformationWindow::PatientInformationWindow(practice::Services &services, std::optional<ClaimForm> form,
                                                   QWidget *parent)
    : QDialog(parent), m_services(services), m_form(std::move(form)), m_editing(m_form.value_or(ClaimForm())),
      m_binding(new FormBinding(services, m_editing, this)),
      m_pick(new people::PatientPickList(services.db, people::PatientListModel::Order::ByNumber, this)),
      m_heading(new QLabel(this)), m_male(new QRadioButton(QStringLiteral("&Male"), this)),
      m_female(new QRadioButton(QStringLiteral("&Female"), this))
{
    setObjectName(QStringLiteral("Patient_Information"));
    m_male->setObjectName(QStringLiteral("Male"));
    m_female->setObjectName(QStringLiteral("Female"));
    setWindowTitle(Title);
    m_pick->setObjectName(QStringLiteral("PatientPick"));
    m_pick->setMinimumWidth(460);
    connect(m_pick, &people::PatientPickList::patientChosen, this, &PatientInformationWindow::choosePatient);

    auto *newPatient = practice::namedButton(QStringLiteral("&New patient"), QStringLiteral("NewPatient"), this);
    newPatient->setAutoDefault(false); // Enter in a box must not start a new patient
    connect(newPatient, &QPushButton::clicked, this, &PatientInformationWindow::startNewPatient);
    auto *pickLabel = new QLabel(QStringLiteral("&Patient"), this);
    pickLabel->setBuddy(m_pick);
    auto *chooser = new QHBoxLayout;
    chooser->addWidget(pickLabel);
    chooser->addWidget(m_pick, 1);
    chooser->addWidget(newPatient);

    QFont headingFont = m_heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.15);
    m_heading->setFont(headingFont);
    m_heading->setObjectName(QStringLiteral("PatientHeading"));

    auto *columns = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    auto *right = new QVBoxLayout;
    left->addWidget(patientGroup());
    left->addWidget(addressGroup());
    left->addStretch();
    right->addWidget(contactGroup());
    right->addWidget(historyGroup());
    right->addStretch();
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setObjectName(QStringLiteral("Close"));
    buttons->button(QDialogButtonBox::Close)->setAutoDefault(false);
    // Close goes through close(), so closeEvent decides whether the window may go.
    connect(buttons, &QDialogButtonBox::rejected, this, [this] { close(); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(10);
    layout->addLayout(chooser);
    layout->addWidget(m_heading);
    layout->addLayout(columns);
    layout->addWidget(buttons);

    // The sex buttons are bound by hand: a click stores "M" or "F" in PSex.
    connect(m_male, &QRadioButton::clicked, this, [this] { m_editing.setText(QStringLiteral("PSex"), QStringLiteral("M")); });
    connect(m_female, &QRadioButton::clicked, this, [this] { m_editing.setText(QStringLiteral("PSex"), QStringLiteral("F")); });
    m_binding->alsoOnRefresh([this] {
        const QString sex = m_editing.text(QStringLiteral("PSex"));
        // Auto-exclusivity is lifted while the buttons are set, because an exclusive button cannot
        // be unchecked directly; this lets both show unchecked when PSex is neither "M" nor "F".
        m_male->setAutoExclusive(false);
        m_female->setAutoExclusive(false);
        m_male->setChecked(sex == QLatin1String("M"));
        m_female->setChecked(sex == QLatin1String("F"));
        m_male->setAutoExclusive(true);
        m_female->setAutoExclusive(true);
    });
    // With a form given, the pick list starts on that patient; with none, the groups stay disabled
    // until a patient is picked or started.
    if (m_form)
        m_pick->setPayrollId(m_form->patientNo());
    showForm();
}

QGroupBox *PatientInformationWindow::patientGroup()
{
    auto *group = new QGroupBox(QStringLiteral("Patient"), this);
    auto *form = new QFormLayout(group);
    form->addRow(QStringLiteral("Title"), m_binding->text(QStringLiteral("PTitle"), group));
    form->addRow(QStringLiteral("Surname"), m_binding->text(QStringLiteral("PSurname"), group));
    form->addRow(QStringLiteral("Forename"), m_binding->text(QStringLiteral("PFirst Forename"), group));
    form->addRow(QStringLiteral("Previous surname"), m_binding->text(QStringLiteral("PPreviousSurname"), group));
    practice::DateBox *born = m_binding->date(QStringLiteral("PDOB"), group, YearDigits::Four);
    // A date of birth typed with a two-digit year is read so that it does not fall after today.
    born->setTwoDigitYears(TwoDigitYears::NotAfterToday);
    form->addRow(QStringLiteral("Date of birth"), born);
    auto *sex = new QHBoxLayout;
    sex->addWidget(m_male);
    sex->addWidget(m_female);
    sex->addStretch();
    form->addRow(QStringLiteral("Sex"), sex);
    form->addRow(QStringLiteral("NHS number"), m_binding->text(QStringLiteral("PNHS Number"), group));
    form->addRow(QStringLiteral("NI number"), m_binding->text(QStringLiteral("nino"), group));
    form->addRow(QStringLiteral("Ethnic group"),
                 m_binding->choice(QStringLiteral("EthnicGroup"), ethnicGroups(m_services.db), group));
    // Each group is kept so showForm can enable or disable them all together.
    m_groups.push_back(group);
    return group;
}

QGroupBox *PatientInformationWindow::addressGroup()
{
    auto *group = new QGroupBox(QStringLiteral("Address"), this);
    auto *form = new QFormLayout(group);
    form->addRow(QStringLiteral("Address"), m_binding->text(QStringLiteral("PAddress 1"), group));
    form->addRow(QString(), m_binding->text(QStringLiteral("PAddress 2"), group));
    form->addRow(QString(), m_binding->text(QStringLiteral("PAddress 3"), group));
    form->addRow(QStringLiteral("Town"), m_binding->text(QStringLiteral("PTown"), group));
    form->addRow(QStringLiteral("County"), m_binding->text(QStringLiteral("PCounty"), group));
    form->addRow(QStringLiteral("Postcode"), m_binding->text(QStringLiteral("PPostcode"), group));
    m_groups.push_back(group);
    return group;
}

QGroupBox *PatientInformationWindow::contactGroup()
{
    auto *group = new QGroupBox(QStringLiteral("Contact"), this);
    auto *form = new QFormLayout(group);
    form->addRow(QStringLiteral("Telephone"), m_binding->text(QStringLiteral("connuml"), group));
    form->addRow(QStringLiteral("Mobile"), m_binding->text(QStringLiteral("connumm"), group));
    form->addRow(QStringLiteral("E-mail"), m_binding->text(QStringLiteral("email"), group));
    form->addRow(QStringLiteral("Parent/guardian surname"), m_binding->text(QStringLiteral("parguasur"), group));
    form->addRow(QStringLiteral("Parent/guardian forename"), m_binding->text(QStringLiteral("parguafn"), group));
    form->addRow(QStringLiteral("Doctor"), m_binding->text(QStringLiteral("gpnam"), group));
    form->addRow(QStringLiteral("Doctor's telephone"), m_binding->text(QStringLiteral("gpconnuml"), group));
    m_groups.push_back(group);
    return group;
}

QGroupBox *PatientInformationWindow::historyGroup()
{
    auto *group = new QGroupBox(QStringLiteral("Previous address and history"), this);
    auto *form = new QFormLayout(group);
    form->addRow(QStringLiteral("Previous address"), m_binding->text(QStringLiteral("prevadrln1"), group));
    for (const char *line : {"prevadrln2", "prevadrln3", "prevadrln4", "prevadrln5"})
        form->addRow(QString(), m_binding->text(QString::fromLatin1(line), group));
    form->addRow(QStringLiteral("Previous postcode"), m_binding->text(QStringLiteral("prevpc"), group));
    form->addRow(QStringLiteral("Use of English"),
                 m_binding->choice(QStringLiteral("usofeng"), listEntries(m_services.db, QStringLiteral("usofeng")), group));
    form->addRow(QStringLiteral("Time since last visit"),
                 m_binding->choice(QStringLiteral("tiprevis"), listEntries(m_services.db, QStringLiteral("tiprevis")),
                                   group));
    m_groups.push_back(group);
    return group;
}

void PatientInformationWindow::showForm()
{
    m_binding->refresh();
    // A patient number of 0 means no patient is loaded.
    const bool hasPatient = m_editing.patientNo() != 0;
    m_heading->setText(m_newPatient ? QStringLiteral("New patient")
                       : hasPatient ? patientHeading(m_editing)
                                    : QStringLiteral("Choose a patient, or enter a new one"));
    // The boxes can be edited only when there is a loaded patient or a new one being entered.
    for (QWidget *group : m_groups)
        group->setEnabled(hasPatient || m_newPatient);
}

bool PatientInformationWindow::settlePendingChanges()
{
    // For a new patient nothing is saved here: yes drops the entries, and no keeps the window on
    // them.
    if (m_newPatient)
        return m_services.prompter.askYesNo(QStringLiteral("Leave the new patient without adding them?"), Title);
    // Nothing needs saving when no patient is loaded or no column has changed.
    if (m_editing.patientNo() == 0 || m_editing.changedColumns().isEmpty())
        return true;
    // A failed check has already told the user and placed the focus, so the caller stays where it
    // is.
    if (!entriesFit())
        return false;
    // The age checks run on the working copy just before it is saved.
    runPatientAgeChecks(m_editing, m_services.session.region, m_services.clock.today());
    saveClaimForm(m_services.db, m_editing);
    return true;
}

bool PatientInformationWindow::entriesFit()
{
    if (!m_binding->commitDates())
        return false;
    const QString column = QStringLiteral("PNHS Number");
    const QString number = m_editing.text(column).trimmed();
    // An empty NHS number is accepted; any other text must pass isNhsNumber.
    if (number.isEmpty() || people::isNhsNumber(number))
        return true;
    m_services.prompter.inform(QStringLiteral("NHS number: \"%1\" is not an NHS number. An NHS number has ten digits, "
                                              "the last a check digit, as in 943 476 5919.")
                                   .arg(number),
                               Title, platform::PromptIcon::Warning);
    // The box is found by its object name, which FormBinding::text set to the column name.
    auto *box = findChild<QLineEdit *>(column);
    box->setFocus();
    box->selectAll();
    return false;
}

void PatientInformationWindow::choosePatient(int payrollId)
{
    practice::tryAction(m_services, QStringLiteral("patient details"), [&] {
        // Picking the patient already shown does nothing, unless a new patient is being entered,
        // where the pick means leaving it.
        if (!m_newPatient && payrollId == m_editing.patientNo())
            return;
        if (!settlePendingChanges()) {
            // When the user keeps the unsaved work, the pick list goes back to the patient still
            // being edited, so list and form agree.
            m_pick->setPayrollId(m_editing.patientNo());
            return;
        }
        std::optional<ClaimForm> form = openClaimForm(m_services.db, payrollId, m_services.clock.today());
        if (!form) {
            // By this point any pending changes were saved, and m_editing stays on the previous
            // patient.
            m_services.prompter.inform(QStringLiteral("Patient not found"));
            return;
        }
        m_editing = *form;
        m_newPatient = false;
        // The session's current patient follows the patient chosen here.
        m_services.session.currentPatient = payrollId;
        showForm();
    });
}

void PatientInformationWindow::startNewPatient()
{
    practice::tryAction(m_services, QStringLiteral("patient details"), [&] {
        // A second press while a new patient is being entered does nothing.
        if (m_newPatient || !settlePendingChanges())
            return;
        ClaimForm blank;
        // The blank form keeps only the previous form's dentist. That one change is how
        // saveDetails recognises a new form with nothing typed: its changed columns are exactly
        // {"Dentist Name"}.
        blank.setNumber(QStringLiteral("Dentist Name"), m_editing.number(QStringLiteral("Dentist Name")));
        m_editing = blank;
        m_newPatient = true;
        // Setting the pick list to 0, the number that means no patient, clears it.
        m_pick->setPayrollId(0);
        showForm();
        // The focus goes to Title, the first box of the patient group.
        findChild<QLineEdit *>(QStringLiteral("PTitle"))->setFocus();
    });
}

bool PatientInformationWindow::saveDetails()
{
    if (!entriesFit())
        return false;
    if (m_newPatient && m_editing.changedColumns() == QStringList{QStringLiteral("Dentist Name")})
        return true; // nothing typed for the new patient: the form stays as it was
    if (m_newPatient) {
        // If adding fails, false keeps the window open with m_newPatient still set and the entries
        // kept.
        std::optional<ClaimForm> added = addPatientFromDetails(m_services, m_editing);
        if (!added)
            return false;
        m_editing = *added;
        m_newPatient = false;
    }
    // After an add, the patient number is set, so the new form is age-checked and saved like an
    // existing one. With no patient at all, nothing is saved, but the window may still close.
    if (m_editing.patientNo() != 0) {
        runPatientAgeChecks(m_editing, m_services.session.region, m_services.clock.today());
        saveClaimForm(m_services.db, m_editing);
        // m_form is replaced only after a save, so it always holds a saved form.
        m_form = m_editing;
        m_services.session.currentPatient = m_editing.patientNo();
    }
    return true;
}

bool PatientInformationWindow::closeAndSave()
{
    bool closed = false;
    // If the action does not complete, closed stays false and the window stays open.
    practice::tryAction(m_services, QStringLiteral("patient details"), [&] { closed = saveDetails(); });
    if (closed) {
        // m_closing lets any later close event pass without saving a second time.
        m_closing = true;
        // The dialog ends as accepted only when it holds a saved form; opened without one and
        // closed with no patient chosen, it ends as rejected.
        done(m_form ? QDialog::Accepted : QDialog::Rejected);
    }
    return closed;
}

void PatientInformationWindow::reject()
{
    // Escape goes through close() as well, so closeEvent saves before the window goes.
    close();
}

void PatientInformationWindow::closeEvent(QCloseEvent *event)
{
    // Closing is allowed only when a save already ran or succeeds now; otherwise the event is
    // ignored and the window stays with its entries.
    if (m_closing || closeAndSave())
        event->accept();
    else
        event->ignore();
}

} // namespace kest::claims
