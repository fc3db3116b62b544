#pragma once

#include <QDialog>
#include <memory>

class QLineEdit;

namespace kest::practice { struct Services; }

namespace kest::people {

class AddressBoxes;

// "frmPrevAddr": the address a patient lived at before, kept in a row of its
// own that the patient's record points to.
class PreviousAddressWindow : public QDialog {
    Q_OBJECT
public:
    PreviousAddressWindow(practice::Services &services, int patientId, QWidget *parent = nullptr);
    ~PreviousAddressWindow() override;

    void newAddress();
    void save();
    void deleteAddress();

private:
    void clearBoxes();

    practice::Services &m_services;
    int m_patientId;
    std::unique_ptr<AddressBoxes> m_address;
    QLineEdit *m_addressId;
};

} // namespace kest::people
