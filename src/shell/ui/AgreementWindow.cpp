/*
 * Shows the licence text read-only in its own top-level window with an accept and a decline
 * button. Accepting sets m_answered and emits accepted(). Declining, Esc or closing the window all
 * go through closeEvent, which emits declined() only while nothing has been answered yet.
 */
#include "shell/ui/AgreementWindow.h"

#include "platform/ui/WindowConventions.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace kest::shell {

AgreementWindow::AgreementWindow(const QString &agreement, QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Front_Page"));
    setWindowTitle(QStringLiteral("Licencing Agreement"));
    auto *heading = new QLabel(QStringLiteral("Please read the following Licencing Agreement"), this);
    QFont font = heading->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.15);
    heading->setFont(font);
    auto *note = new QPlainTextEdit(agreement, this);
    note->setObjectName(QStringLiteral("Note"));
    note->setReadOnly(true);
    auto *buttons = new QDialogButtonBox(this);
    // The ampersands give the buttons Alt+A and Alt+D as keyboard shortcuts.
    QPushButton *accept = buttons->addButton(QStringLiteral("I &Accept"), QDialogButtonBox::AcceptRole);
    accept->setObjectName(QStringLiteral("Accept"));
    QPushButton *decline = buttons->addButton(QStringLiteral("I &Don't Accept"), QDialogButtonBox::RejectRole);
    decline->setObjectName(QStringLiteral("Decline"));
    // The flag is set before the signal, so a receiver that closes the window
    // (StartUpFlow::acceptAgreement does) does not also bring on declined().
    connect(accept, &QPushButton::clicked, this, [this] {
        m_answered = true;
        emit accepted();
    });
    connect(decline, &QPushButton::clicked, this, &QWidget::close);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->setSpacing(12);
    layout->addWidget(heading);
    layout->addWidget(note, 1);
    layout->addWidget(buttons);
    resize(620, 460);
    // The first focus goes to the accept button, not to the read-only text.
    accept->setFocus();
    platform::closeOnEscape(this);
}

void AgreementWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    // std::exchange sets m_answered to true and returns its old value. A close after accepting
    // finds true and emits nothing, and a second close emits nothing either, so declined() comes
    // at most once.
    if (!std::exchange(m_answered, true))
        emit declined();
}

} // namespace kest::shell
