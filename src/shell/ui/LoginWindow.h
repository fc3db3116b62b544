#pragma once

#include <QWidget>

class QComboBox;
class QLineEdit;

namespace kest::practice { struct Services; }

namespace kest::shell {

// "frmLogin": who is at this workstation. Opening it forgets the previous
// login here; a successful login records the user and emits loggedIn().
// Closing it, or Esc, is its Cancel.
class LoginWindow : public QWidget {
    Q_OBJECT
public:
    explicit LoginWindow(practice::Services &services, QWidget *parent = nullptr);

    void chooseEmployee(int index);
    void logIn();

signals:
    void loggedIn();
    void cancelled();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    practice::Services &m_services;
    QComboBox *m_employee;
    QLineEdit *m_name;
    QLineEdit *m_password;
};

} // namespace kest::shell
