#pragma once

#include "accounts/Ledger.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace kest::practice { struct Services; }

namespace kest::accounts {

// "frmManAdj" ("Manual Adjustment"): a correction to a posting of the
// account, posted as a new posting of its own against the same course and
// record. Accept posts it and closes the window.
class ManualAdjustmentWindow : public QDialog {
    Q_OBJECT
public:
    ManualAdjustmentWindow(practice::Services &services, Posting chosen, QWidget *parent = nullptr);

    void acceptAdjustment();

private:
    practice::Services &m_services;
    Posting m_chosen;
    QLineEdit *m_patientAmount;
    QLineEdit *m_dentistAmount;
    QComboBox *m_method;
    QLineEdit *m_notes;
};

} // namespace kest::accounts
