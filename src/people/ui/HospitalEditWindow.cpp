/*
 * Shows a patient's name, date of birth, e-mail and mobile as read-only labels above four editable
 * recall values (frequency, level, last visit, last mail), and writes the four values back on
 * Save. The constructor builds the form, then loads the patient details and the contact details
 * inside one tryAction, so a database failure is reported under "recall details". save commits the
 * two date boxes first and only then reads all four boxes into saveRecallDetails.
 */
#include "people/ui/HospitalEditWindow.h"

#include "core/DateText.h"
#include "people/ContactDetails.h"
#include "people/People.h"
#include "people/ui/FormBoxes.h"
#include "practice/Services.h"
#include "practice/ui/DatabaseErrors.h"
#include "practice/ui/FormWidgets.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

namespace kest::people {

HospitalEditWindow::HospitalEditWindow(practice::Services &services, int patientId, QWidget *parent)
    : QDialog(parent), m_services(services), m_patientId(patientId), m_recallLevel(new NumberBox(this)),
      m_recallFrequency(new NumberBox(this)), m_lastMail(dateBox(services, QStringLiteral("LastMail"), this)),
      m_lastVisit(dateBox(services, QStringLiteral("LastVisit"), this))
{
    setObjectName(QStringLiteral("frmHospitalEdit"));
    setWindowTitle(QStringLiteral("Hospital/Contact Details"));
    m_recallLevel->setObjectName(QStringLiteral("RecallLevel"));
    m_recallFrequency->setObjectName(QStringLiteral("RecallFrequency"));

    auto *name = new QLabel(this);
    auto *born = new QLabel(this);
    auto *email = new QLabel(this);
    auto *mobile = new QLabel(this);
    name->setObjectName(QStringLiteral("PatientName"));
    born->setObjectName(QStringLiteral("DateOfBirth"));
    email->setObjectName(QStringLiteral("EMail"));
    mobile->setObjectName(QStringLiteral("Mobile"));
    // Only the three detail labels become selectable by mouse; the bold name label is left as it
    // is.
    for (QLabel *label : {born, email, mobile})
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Date of birth:"), born);
    form->addRow(QStringLiteral("E-mail:"), email);
    form->addRow(QStringLiteral("Mobile:"), mobile);
    form->addRow(QStringLiteral("Recall &frequency"), m_recallFrequency);
    form->addRow(QStringLiteral("Recall &level"), m_recallLevel);
    form->addRow(QStringLiteral("Last &visit"), m_lastVisit);
    form->addRow(QStringLiteral("Last &mail"), m_lastMail);

    auto *save = practice::namedButton(QStringLiteral("&Save"), QStringLiteral("Save"), this);
    auto *close = practice::namedButton(QStringLiteral("&Close"), QStringLiteral("Close"), this);
    save->setDefault(true);
    connect(save, &QPushButton::clicked, this, &HospitalEditWindow::save);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(name);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // The lambda captures the local labels by reference, so it must run before the constructor
    // returns.
    practice::tryAction(m_services, QStringLiteral("recall details"), [&] {
        // When no patient details come back, the name and detail labels stay empty, but the recall
        // boxes below are still filled from contactDetailsOf.
        if (const std::optional<PatientDetails> patient = patientDetails(m_services.db, m_patientId)) {
            // The name is HTML-escaped before it is wrapped in bold, because the label then shows
            // the text as rich text.
            name->setText(QStringLiteral("<b>%1</b>").arg(personName(m_services.db, m_patientId).toHtmlEscaped()));
            born->setText(toDisplayDate(patient->dateOfBirth));
            email->setText(patient->email);
            mobile->setText(patient->mobile);
        }
        const ContactDetails details = contactDetailsOf(m_services.db, m_patientId);
        m_recallLevel->setNumber(details.recallLevel);
        m_recallFrequency->setNumber(details.recallFrequency);
        m_lastMail->setDate(details.lastMail);
        m_lastVisit->setDate(details.lastVisit);
    });
}

void HospitalEditWindow::save()
{
    // If the typed text of either date box cannot be committed, nothing is saved and the window
    // stays open as it is.
    if (!practice::commitDates({m_lastMail, m_lastVisit}))
        return;
    practice::tryAction(m_services, QStringLiteral("save recall details"), [this] {
        // The braced values go in the order recall level, recall frequency, last mail, last visit,
        // which must match the fields that saveRecallDetails takes.
        saveRecallDetails(m_services, m_patientId,
                          {m_recallLevel->number(), m_recallFrequency->number(), m_lastMail->date(),
                           m_lastVisit->date()});
    });
}

} // namespace kest::people
