#pragma once

#include <QDialog>

class QLineEdit;

namespace kest::shell { struct Services; }

namespace kest::people {

// "frmPrevAddr": the address a patient lived at before, kept in a row of its
// own that the patient's record points to.
class PreviousAddressWindow : public QDialog {
    Q_OBJECT
public:
    PreviousAddressWindow(shell::Services &services, int patientId, QWidget *parent = nullptr);

    void newAddress();
    void save();
    void deleteAddress();

private:
    void clearBoxes();

    shell::Services &m_services;
    int m_patientId;
    QLineEdit *m_address1;
    QLineEdit *m_address2;
    QLineEdit *m_address3;
    QLineEdit *m_town;
    QLineEdit *m_county;
    QLineEdit *m_postCode;
    QLineEdit *m_addressId;
};

} // namespace kest::people
