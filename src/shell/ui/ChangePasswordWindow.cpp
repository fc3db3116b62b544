/*
 * A dialog of three masked fields below the logged-in login name. OK runs save, which passes the
 * three texts to changeOwnPassword and turns each PasswordChange outcome into a message. Only
 * Changed closes the dialog. Every other outcome leaves it open, and most of them focus the field
 * to correct.
 */
#include "shell/ui/ChangePasswordWindow.h"

#include "platform/Prompter.h"
#include "shell/Login.h"
#include "practice/Passwords.h"
#include "practice/Services.h"
#include "practice/Session.h"
#include "practice/ui/DatabaseErrors.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kest::shell {

namespace {

// Each box hides what is typed and takes at most practice::LongestPassword characters.
QLineEdit *passwordBox(const QString &name, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setEchoMode(QLineEdit::Password);
    box->setMaxLength(practice::LongestPassword);
    box->setMinimumWidth(220);
    return box;
}

} // namespace

ChangePasswordWindow::ChangePasswordWindow(practice::Services &services, QWidget *parent)
    : QDialog(parent), m_services(services), m_current(passwordBox(QStringLiteral("CurrentPassword"), this)),
      m_new(passwordBox(QStringLiteral("NewPassword"), this)),
      m_confirmation(passwordBox(QStringLiteral("ConfirmPassword"), this))
{
    setObjectName(QStringLiteral("frmChangePassword"));
    setWindowTitle(QStringLiteral("Change Password"));
    // The name is HTML-escaped because the label renders it as rich text inside bold tags.
    auto *who = new QLabel(QStringLiteral("Login name: <b>%1</b>").arg(services.session.loginName.toHtmlEscaped()), this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Current password"), m_current);
    form->addRow(QStringLiteral("&New password"), m_new);
    form->addRow(QStringLiteral("C&onfirm new password"), m_confirmation);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("Save"));
    // OK goes to save rather than accept, so the dialog stays open until a change succeeds.
    connect(buttons, &QDialogButtonBox::accepted, this, &ChangePasswordWindow::save);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(12);
    layout->addWidget(who);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void ChangePasswordWindow::save()
{
    // The result stays empty when tryAction catches a database failure. save then returns with the
    // dialog still open, after tryAction has reported the failure.
    std::optional<PasswordChange> result;
    practice::tryAction(m_services, QStringLiteral("change password"), [&] {
        result = changeOwnPassword(m_services, m_current->text(), m_new->text(), m_confirmation->text());
    });
    const QString title = QStringLiteral("Change Password");
    platform::Prompter &prompter = m_services.prompter;
    if (!result)
        return;
    switch (*result) {
    case PasswordChange::Changed:
        prompter.inform(QStringLiteral("Your password has been changed."), title);
        accept();
        return;
    // Selecting the wrong text lets the next keystrokes replace it.
    case PasswordChange::WrongCurrentPassword:
        prompter.inform(QStringLiteral("The current password is not correct."), title);
        m_current->selectAll();
        m_current->setFocus();
        return;
    case PasswordChange::EmptyNewPassword:
        prompter.inform(QStringLiteral("Please enter a new password."), title);
        m_new->setFocus();
        return;
    case PasswordChange::NewPasswordsDiffer:
        prompter.inform(QStringLiteral("The new password and its confirmation differ."), title);
        m_confirmation->selectAll();
        m_confirmation->setFocus();
        return;
    // With no login account, no field is focused and the dialog stays open.
    case PasswordChange::NoAccount:
        prompter.inform(QStringLiteral("Nobody is logged in with a login account on this workstation."), title);
        return;
    }
}

} // namespace kest::shell
