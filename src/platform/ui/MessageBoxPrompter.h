/*
 * Declares the message-box prompter, which overrides all six Prompter methods and holds no state.
 * The overrides declare no default arguments, so the title and icon defaults apply only when
 * called through a Prompter reference.
 */
#pragma once

#include "platform/Prompter.h"

class QWidget;

namespace kest::platform {

// The program's prompter: modal message and input boxes over the active window.
class MessageBoxPrompter final : public Prompter {
public:
    void inform(const QString &text, const QString &title, PromptIcon icon) override;
    bool askYesNo(const QString &text, const QString &title, PromptIcon icon) override;
    bool askBeforeRemoving(const QString &text, const QString &title) override;
    Answer askYesNoCancel(const QString &text, const QString &title, PromptIcon icon) override;
    std::optional<QString> askText(const QString &prompt, const QString &title, const QString &initial) override;
    std::optional<QString> askPassword(const QString &prompt, const QString &title) override;
};

} // namespace kest::platform
