#pragma once

#include <QDialog>

class QLineEdit;

namespace kest::practice { struct Services; }

namespace kest::shell {


// "frmChangePassword": the logged-in user changes their own password.
class ChangePasswordWindow : public QDialog {
    Q_OBJECT
public:
    explicit ChangePasswordWindow(practice::Services &services, QWidget *parent = nullptr);
    void save();

private:
    practice::Services &m_services;
    QLineEdit *m_current;
    QLineEdit *m_new;
    QLineEdit *m_confirmation;
};

} // namespace kest::shell
