#pragma once

#include "people/ContactDetails.h"

#include <QWidget>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kest::practice {
class DateBox;
struct Services;
}

namespace kest::people {

class NumberBox;
class PatientPickList;

// "frmContacts" (Patient Communication Details): a patient's name, address
// and numbers, and the communication and recall details the practice keeps
// for them. Patients are chosen from the pick list or by the surname letter
// filter; the previous address, previous dentist and recall windows open from
// here for the patient shown.
class ContactsWindow : public QWidget {
    Q_OBJECT
public:
    explicit ContactsWindow(practice::Services &services, int patientId = 0, QWidget *parent = nullptr);

    int patientId() const { return m_patientId; }
    void showPatient(int payrollId);
    // Lists everyone whose surname starts with the prefix, with their count.
    void filterSurnames(const QString &prefix);
    void save();
    void deleteDetails();

private:
    QWidget *buildFilter();
    QGroupBox *buildPatientBox();
    QGroupBox *buildCommunicationBox();
    QLayout *buildButtons();
    void showContactDetails();
    ContactDetails detailsFromBoxes() const;
    template <typename Window> void openForPatient();

    practice::Services &m_services;
    int m_patientId = 0;

    PatientPickList *m_pick;
    QButtonGroup *m_letters;
    QLineEdit *m_prefix;
    QLabel *m_count;
    QListWidget *m_surnames;

    QLabel *m_name;
    QLabel *m_born;
    QLabel *m_address;
    QLabel *m_telephone;
    QLabel *m_mobile;
    QLabel *m_business;
    QLabel *m_fax;
    QLabel *m_email;
    QLabel *m_dentist;

    QGroupBox *m_communication;
    QLineEdit *m_accountNo;
    QLineEdit *m_mailDay;
    QLineEdit *m_day;
    QComboBox *m_department;
    QComboBox *m_organisation;
    QComboBox *m_category;
    QComboBox *m_position;
    QLineEdit *m_directLine;
    QLineEdit *m_directFax;
    practice::DateBox *m_lastMail;
    NumberBox *m_campaign;
    NumberBox *m_recallLevel;
    NumberBox *m_recallFrequency;
    practice::DateBox *m_lastVisit;
    QList<QPushButton *> m_patientButtons;
};

} // namespace kest::people
