/*
 * Passes messages and questions to another prompter until endSession sets the flag; after that,
 * messages are only logged and each question returns its Esc answer. Every question goes through
 * one helper that checks the flag before asking and again after the user's box returns. So a
 * session that ends while a box is open also gets the Esc answer, and the answer the user gave is
 * discarded.
 */
#include "platform/SessionPrompter.h"

namespace kest::platform {

namespace {

// The place name written with every log entry this prompter makes.
const QString LogPlace = QStringLiteral("session end");

// The user's answer; when the session has ended before the question or while
// it was open (its box closed as the program ends), the Esc answer, logged.
template <typename Result, typename Ask>
Result userOrEscAnswer(const bool &ended, const db::DiagnosticLog &log, const QString &question, Ask ask,
                       Result escAnswer, const char *escName)
{
    if (!ended) {
        Result given = ask();
        // The flag is read through a reference to m_ended, so an endSession that runs while the
        // box above is still open is seen here.
        if (!ended)
            return given;
    }
    log.write(LogPlace, QStringLiteral("answered %1: %2").arg(QLatin1String(escName), question));
    return escAnswer;
}

} // namespace

SessionPrompter::SessionPrompter(Prompter &user, db::DiagnosticLog log) : m_user(user), m_log(std::move(log))
{
}

void SessionPrompter::inform(const QString &text, const QString &title, PromptIcon icon)
{
    // Once the session has ended only the text is logged; the title and icon are dropped.
    if (m_ended)
        m_log.write(LogPlace, QStringLiteral("not shown: ") + text);
    else
        m_user.inform(text, title, icon);
}

bool SessionPrompter::askYesNo(const QString &text, const QString &title, PromptIcon icon)
{
    return userOrEscAnswer(m_ended, m_log, text, [&] { return m_user.askYesNo(text, title, icon); }, false, "No");
}

bool SessionPrompter::askBeforeRemoving(const QString &text, const QString &title)
{
    return userOrEscAnswer(m_ended, m_log, text, [&] { return m_user.askBeforeRemoving(text, title); }, false, "No");
}

Answer SessionPrompter::askYesNoCancel(const QString &text, const QString &title, PromptIcon icon)
{
    return userOrEscAnswer(m_ended, m_log, text, [&] { return m_user.askYesNoCancel(text, title, icon); },
                           Answer::Cancel, "Cancel");
}

std::optional<QString> SessionPrompter::askText(const QString &prompt, const QString &title, const QString &initial)
{
    return userOrEscAnswer(m_ended, m_log, prompt, [&] { return m_user.askText(prompt, title, initial); },
                           std::optional<QString>(), "Cancel");
}

std::optional<QString> SessionPrompter::askPassword(const QString &prompt, const QString &title)
{
    return userOrEscAnswer(m_ended, m_log, prompt, [&] { return m_user.askPassword(prompt, title); },
                           std::optional<QString>(), "Cancel");
}

} // namespace kest::platform
