/*
 * Declares the practitioner dialog. Its public slots are connected to the list and the record
 * buttons. The private helpers fill the list, copy a GeneralPractitioner into and out of the
 * boxes, and refresh the linked-doctor label.
 */
#pragma once

#include "medical/GeneralPractitioners.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace kest::practice { struct Services; }

namespace kest::medical {

// "frmMedicalHistoryDoctorInfo": the patients' general medical practitioners.
// Choosing one in the list links it to the patient.
class DoctorInfoWindow : public QDialog {
    Q_OBJECT
public:
    DoctorInfoWindow(practice::Services &services, int patient, QWidget *parent = nullptr);

    void chooseDoctor(int payrollId);
    void newDoctor();
    void save();
    void deleteDoctor();

private:
    void fillList(int selectedId);
    void showDoctor(const GeneralPractitioner &doctor);
    GeneralPractitioner doctorFromBoxes() const;
    void showLinked();

    practice::Services &m_services;
    int m_patient;
    // Payroll id of the doctor shown in the boxes. It starts at 0, and only showDoctor changes it.
    int m_shownId = 0;
    QComboBox *m_order;
    QListWidget *m_list;
    QLabel *m_linked;
    QLineEdit *m_surgery;
    QLineEdit *m_name;
    QLineEdit *m_address1;
    QLineEdit *m_address2;
    QLineEdit *m_address3;
    QLineEdit *m_telephone;
};

} // namespace kest::medical
