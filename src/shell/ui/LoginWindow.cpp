/*
 * A top-level login window with three fields: an employee choice filled from staffList with
 * payroll ids as item data, a login name limited by the Person table, and a masked password.
 * Choosing an employee fills in the name from their account. Log In, or Enter in either text
 * field, calls shell::logIn and emits loggedIn() on success. Construction calls logOut first, so
 * the previous login on this workstation is gone as soon as the window exists.
 */
#include "shell/ui/LoginWindow.h"

#include "platform/ui/WindowConventions.h"
#include "practice/Passwords.h"
#include "practice/Services.h"
#include "practice/ui/ColumnLimits.h"
#include "practice/ui/DatabaseErrors.h"
#include "shell/Login.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kest::shell {

LoginWindow::LoginWindow(practice::Services &services, QWidget *parent)
    : QWidget(parent, Qt::Window), m_services(services), m_employee(new QComboBox(this)),
      m_name(new QLineEdit(this)), m_password(new QLineEdit(this))
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Kest"));

    auto *heading = new QLabel(QStringLiteral("Login"), this);
    QFont font = heading->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.6);
    heading->setFont(font);

    m_employee->setObjectName(QStringLiteral("EmployeeIndex"));
    m_employee->setPlaceholderText(QStringLiteral("Choose your name"));
    m_employee->setMinimumWidth(240);
    m_name->setObjectName(QStringLiteral("LoginName"));
    m_password->setObjectName(QStringLiteral("Password"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setMaxLength(practice::LongestPassword);
    // The Name column of the Person table sets the limit on the login name box.
    practice::ColumnLimits(services.db, QStringLiteral("Person")).limit(m_name, QStringLiteral("Name"));
    platform::closeOnEscape(this);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Employee"), m_employee);
    form->addRow(QStringLiteral("Login &Name"), m_name);
    form->addRow(QStringLiteral("&Password"), m_password);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *logInButton = buttons->addButton(QStringLiteral("&Log In"), QDialogButtonBox::AcceptRole);
    logInButton->setObjectName(QStringLiteral("LogIn"));
    logInButton->setDefault(true);
    QPushButton *cancelButton = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancelButton->setObjectName(QStringLiteral("Cancel"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->setSpacing(14);
    layout->addWidget(heading);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // activated fires only on a user's choice, not on the setCurrentIndex calls made in code.
    connect(m_employee, &QComboBox::activated, this, &LoginWindow::chooseEmployee);
    connect(m_name, &QLineEdit::returnPressed, this, &LoginWindow::logIn);
    connect(m_password, &QLineEdit::returnPressed, this, &LoginWindow::logIn);
    connect(logInButton, &QPushButton::clicked, this, &LoginWindow::logIn);
    connect(cancelButton, &QPushButton::clicked, this, &QWidget::close);

    // The staff list is read outside tryAction. A database error here reaches whoever builds the
    // window; StartUpFlow builds it inside its own tryAction.
    for (const StaffMember &member : staffList(services.db))
        m_employee->addItem(member.fullName, member.payrollId);
    // Index -1 shows the placeholder, so nobody is chosen until the user picks a name.
    m_employee->setCurrentIndex(-1);
    logOut(services);
    m_employee->setFocus();
}

void LoginWindow::closeEvent(QCloseEvent *event)
{
    // Every close is accepted and reported as cancelled(). hide(), which StartUpFlow uses once the
    // menu opens, sends no close event and so no cancelled().
    event->accept();
    emit cancelled();
}

void LoginWindow::chooseEmployee(int index)
{
    m_employee->setCurrentIndex(index);
    // An employee without an account leaves the name box as it was typed.
    const std::optional<Account> account = accountOfEmployee(m_services.db, m_employee->itemData(index).toInt());
    if (!account)
        return;
    m_name->setText(account->name);
    m_password->setFocus();
}

void LoginWindow::logIn()
{
    // With no employee chosen, 0 is passed as the payroll id.
    const int payrollId = m_employee->currentIndex() < 0 ? 0 : m_employee->currentData().toInt();
    // The result starts as NotFound, so a database failure caught by tryAction counts as a failed
    // login.
    LoginResult result = LoginResult::NotFound;
    practice::tryAction(m_services, QStringLiteral("login"),
                        [&] { result = shell::logIn(m_services, payrollId, m_name->text(), m_password->text()); });
    if (result == LoginResult::LoggedIn) {
        // The password is cleared before the window is hidden, so it does not stay in the hidden
        // window.
        m_password->clear();
        emit loggedIn();
        return;
    }
    // Any outcome other than LoggedIn keeps the window and selects the password so it can be
    // retyped.
    m_password->selectAll();
    m_password->setFocus();
}

} // namespace kest::shell
