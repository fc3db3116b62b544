#pragma once

#include "transmission/ClaimsTransmit.h"

#include <QDialog>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;

namespace kest::practice {
struct Services;
class ModuleRegistry;
}

namespace kest::transmission {

// "Claims": the dentist whose claims are sent or received, the PIN that
// guards sending and receiving, and the claims windows of that dentist.
class ClaimsWindow : public QDialog {
    Q_OBJECT
public:
    ClaimsWindow(practice::Services &services, const practice::ModuleRegistry &modules, QWidget *parent = nullptr);

    void transmitClaims();
    void receiveClaims();

private:
    const ClaimDentist *dentist() const;
    void showContract();
    // Opens a claims window of the system for the dentist chosen.
    void openForDentist(const QString &window);
    bool pinChecked();

    practice::Services &m_services;
    const practice::ModuleRegistry &m_modules;
    std::vector<ClaimDentist> m_dentists;
    QComboBox *m_dentist;
    QLineEdit *m_pin;
    QLabel *m_contract;
    QLabel *m_healthServiceNumber;
};

} // namespace kest::transmission
