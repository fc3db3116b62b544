#pragma once

#include <QString>
#include <optional>

namespace kest::platform {

enum class PromptIcon { None, Information, Question, Warning, Critical };
enum class Answer { Yes, No, Cancel };

// How the domain asks the user something: the exact texts and titles of the
// system, shown by message boxes in the program and scripted in tests.
class Prompter {
public:
    virtual ~Prompter() = default;
    virtual void inform(const QString &text, const QString &title = {},
                        PromptIcon icon = PromptIcon::Information) = 0;
    virtual bool askYesNo(const QString &text, const QString &title = {},
                          PromptIcon icon = PromptIcon::Question) = 0;
    // A Yes/No question before something is removed: Enter (the default
    // button) and Esc both answer No, so only a deliberate Yes removes.
    virtual bool askBeforeRemoving(const QString &text, const QString &title = {}) = 0;
    virtual Answer askYesNoCancel(const QString &text, const QString &title = {},
                                  PromptIcon icon = PromptIcon::Question) = 0;
    // nullopt when the user cancels.
    virtual std::optional<QString> askText(const QString &prompt, const QString &title = {},
                                           const QString &initial = {}) = 0;
    virtual std::optional<QString> askPassword(const QString &prompt, const QString &title = {}) = 0;
};

} // namespace kest::platform
