#pragma once

#include "claims/ClaimForm.h"

#include <QDialog>
#include <optional>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace kest::people { class PatientPickList; }
namespace kest::practice { struct Services; }

namespace kest::claims {

class FormBinding;

// "Patient_Information": the patient details of the claim form. The user
// chooses the patient here (or enters a new one) and keeps the name, address,
// birth date, numbers and contact details of the patient's claim form. Closing
// runs the age checks of the form and saves it.
class PatientInformationWindow : public QDialog {
    Q_OBJECT
public:
    // `form`: the claim form being worked on; none to choose a patient first.
    PatientInformationWindow(practice::Services &services, std::optional<ClaimForm> form, QWidget *parent = nullptr);

    // The patient's form as saved on closing.
    const std::optional<ClaimForm> &form() const { return m_form; }

    void choosePatient(int payrollId);
    void startNewPatient();
    // Closing: the age checks, then the save (a new patient is added first). False when it cannot close yet.
    bool closeAndSave();

    // Escape closes the way the Close button does.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QGroupBox *patientGroup();
    QGroupBox *addressGroup();
    QGroupBox *contactGroup();
    QGroupBox *historyGroup();
    void showForm();
    bool settlePendingChanges();
    // Entries that cannot be saved as they stand are told, naming the field; false then.
    bool entriesFit();
    // Takes what was typed (a new patient is added first); false when it cannot be taken yet.
    bool saveDetails();

    practice::Services &m_services;
    std::optional<ClaimForm> m_form;
    ClaimForm m_editing;       // what the boxes show and change
    bool m_newPatient = false;
    bool m_closing = false;
    FormBinding *m_binding;
    people::PatientPickList *m_pick;
    QLabel *m_heading;
    QRadioButton *m_male;
    QRadioButton *m_female;
    std::vector<QWidget *> m_groups;
};

} // namespace kest::claims
