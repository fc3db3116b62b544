#pragma once

#include "accounts/PrePayment.h"

#include <QWidget>
#include <vector>

class QComboBox;
class QLineEdit;
class QTreeWidget;

namespace kest::people { class PatientPickList; }
namespace kest::practice { struct Services; }

namespace kest::accounts {

// "frmPrePaid" ("Pre Pay"): a payment made towards one of the patient's
// courses before the course is charged. Process posts it to the account.
class PrePaidWindow : public QWidget {
    Q_OBJECT
public:
    PrePaidWindow(practice::Services &services, int patient, QWidget *parent = nullptr);

    void showPatient(int patient);
    void process();

private:
    void fillLists();

    practice::Services &m_services;
    int m_patient = 0;
    std::vector<PrePayCourse> m_courseRows;
    people::PatientPickList *m_pick;
    QTreeWidget *m_courses;
    QComboBox *m_costPool;
    QComboBox *m_method;
    QLineEdit *m_paid;
    QLineEdit *m_dentistShare;
    QLineEdit *m_notes;
};

} // namespace kest::accounts
