#pragma once

#include "db/DiagnosticLog.h"
#include "platform/Prompter.h"

namespace kest::platform {

// Passes messages and questions on to the user until the session ends (the
// computer shutting down, the user logging out). From then on nothing is shown
// and nothing waits: each message and question goes to the log, and each
// question gets the answer Esc gives (No, Cancel, nothing typed).
class SessionPrompter final : public Prompter {
public:
    SessionPrompter(Prompter &user, db::DiagnosticLog log);

    void endSession() { m_ended = true; }
    bool sessionEnded() const { return m_ended; }

    void inform(const QString &text, const QString &title, PromptIcon icon) override;
    bool askYesNo(const QString &text, const QString &title, PromptIcon icon) override;
    bool askBeforeRemoving(const QString &text, const QString &title) override;
    Answer askYesNoCancel(const QString &text, const QString &title, PromptIcon icon) override;
    std::optional<QString> askText(const QString &prompt, const QString &title, const QString &initial) override;
    std::optional<QString> askPassword(const QString &prompt, const QString &title) override;

private:
    Prompter &m_user;
    db::DiagnosticLog m_log;
    bool m_ended = false;
};

} // namespace kest::platform
