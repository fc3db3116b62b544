#pragma once

#include "people/PreviousDentist.h"

#include <QDialog>
#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;

namespace kest::practice { struct Services; }

namespace kest::people {

// "frmPrevDentist": the dentists patients were with before. Choosing one in
// the list links it to the patient (and the patient's claim forms).
class AddressBoxes;

class PreviousDentistWindow : public QDialog {
    Q_OBJECT
public:
    PreviousDentistWindow(practice::Services &services, int patientId, QWidget *parent = nullptr);
    ~PreviousDentistWindow() override;

    void chooseDentist(int payrollId);
    void newDentist();
    void save();
    void deleteDentist();

private:
    void fillList(int selectedId);
    void showDentist(const PreviousDentist &dentist);
    PreviousDentist dentistFromBoxes() const;
    void showLinked();

    practice::Services &m_services;
    int m_patientId;
    int m_shownId = 0;
    QListWidget *m_list;
    QLabel *m_linked;
    QLineEdit *m_title;
    QLineEdit *m_forenames;
    QLineEdit *m_surname;
    QLineEdit *m_fullName;
    std::unique_ptr<AddressBoxes> m_address;
    QLineEdit *m_telephone;
};

} // namespace kest::people
