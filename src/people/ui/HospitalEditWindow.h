#pragma once

#include <QDialog>

namespace kest::practice {
class DateBox;
struct Services;
}

namespace kest::people {

class NumberBox;

// "frmHospitalEdit": the recall part of a patient's communication details,
// beside the patient's date of birth, e-mail and mobile number.
class HospitalEditWindow : public QDialog {
    Q_OBJECT
public:
    HospitalEditWindow(practice::Services &services, int patientId, QWidget *parent = nullptr);

    void save();

private:
    practice::Services &m_services;
    int m_patientId;
    NumberBox *m_recallLevel;
    NumberBox *m_recallFrequency;
    practice::DateBox *m_lastMail;
    practice::DateBox *m_lastVisit;
};

} // namespace kest::people
