#pragma once

#include "people/PreviousDentist.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;

namespace kest::shell { struct Services; }

namespace kest::people {

// "frmPrevDentist": the dentists patients were with before. Choosing one in
// the list links it to the patient (and the patient's claim forms).
class PreviousDentistWindow : public QDialog {
    Q_OBJECT
public:
    PreviousDentistWindow(shell::Services &services, int patientId, QWidget *parent = nullptr);

    void chooseDentist(int payrollId);
    void newDentist();
    void save();
    void deleteDentist();

private:
    void fillList(int selectedId);
    void showDentist(const PreviousDentist &dentist);
    PreviousDentist dentistFromBoxes() const;
    void showLinked();

    shell::Services &m_services;
    int m_patientId;
    int m_shownId = 0;
    QListWidget *m_list;
    QLabel *m_linked;
    QLineEdit *m_title;
    QLineEdit *m_forenames;
    QLineEdit *m_surname;
    QLineEdit *m_fullName;
    QLineEdit *m_address1;
    QLineEdit *m_address2;
    QLineEdit *m_address3;
    QLineEdit *m_town;
    QLineEdit *m_county;
    QLineEdit *m_postCode;
    QLineEdit *m_telephone;
};

} // namespace kest::people
