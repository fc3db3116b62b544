/*
 * Shows each prompt as a modal Qt box over the active window. Message questions go through one
 * helper that builds a QMessageBox with the mapped icon, a non-empty title, the given buttons and
 * an optional default, and returns the clicked button. Text and password prompts use QInputDialog
 * and turn a cancelled dialog into nullopt.
 */
#include "platform/ui/MessageBoxPrompter.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace kest::platform {

namespace {

QMessageBox::Icon toIcon(PromptIcon icon)
{
    switch (icon) {
    case PromptIcon::None: return QMessageBox::NoIcon;
    case PromptIcon::Information: return QMessageBox::Information;
    case PromptIcon::Question: return QMessageBox::Question;
    case PromptIcon::Warning: return QMessageBox::Warning;
    case PromptIcon::Critical: return QMessageBox::Critical;
    }
    // Reached only for an icon value outside the enum; no icon is shown then.
    return QMessageBox::NoIcon;
}

QString titleOrProgram(const QString &title)
{
    // An empty title bar reads as a broken window; the program's name stands in.
    return title.isEmpty() ? QStringLiteral("Kest Dental") : title;
}

int run(const QString &text, const QString &title, PromptIcon icon, QMessageBox::StandardButtons buttons,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton)
{
    QMessageBox box(toIcon(icon), titleOrProgram(title), text, buttons, QApplication::activeWindow());
    box.setDefaultButton(defaultButton);
    return box.exec();
}

} // namespace

void MessageBoxPrompter::inform(const QString &text, const QString &title, PromptIcon icon)
{
    run(text, title, icon, QMessageBox::Ok);
}

bool MessageBoxPrompter::askYesNo(const QString &text, const QString &title, PromptIcon icon)
{
    return run(text, title, icon, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool MessageBoxPrompter::askBeforeRemoving(const QString &text, const QString &title)
{
    // No is passed as the default, so Enter answers No; anything but Yes, Esc included, gives
    // false.
    return run(text, title, PromptIcon::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

Answer MessageBoxPrompter::askYesNoCancel(const QString &text, const QString &title, PromptIcon icon)
{
    switch (run(text, title, icon, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    // Any result other than Yes or No, such as Esc, becomes Cancel.
    default: return Answer::Cancel;
    }
}

std::optional<QString> MessageBoxPrompter::askText(const QString &prompt, const QString &title, const QString &initial)
{
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), titleOrProgram(title), prompt,
                                               QLineEdit::Normal, initial, &ok);
    // ok is false only when the dialog is cancelled, so an accepted empty text comes back as an
    // empty string, not nullopt.
    return ok ? std::optional<QString>(text) : std::nullopt;
}

std::optional<QString> MessageBoxPrompter::askPassword(const QString &prompt, const QString &title)
{
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), titleOrProgram(title), prompt,
                                               QLineEdit::Password, {}, &ok);
    return ok ? std::optional<QString>(text) : std::nullopt;
}

} // namespace kest::platform
